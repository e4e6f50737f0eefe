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

}  // namespace zemra::platform
