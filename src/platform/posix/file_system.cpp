#include "platform/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

namespace zemra::platform {

bool pathExists(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool createDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool setCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

bool sameFile(const std::string& first, const std::string& second) {
  struct stat a;
  struct stat b;
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace zemra::platform
