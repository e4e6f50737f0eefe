#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/descriptor_io.h"
#include "platform/posix/unique_fd.h"

namespace zemra::platform {

bool pathExists(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool createDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool setCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

bool readFileStart(const std::string& path, std::size_t limit, std::string& bytes,
                   SystemError& error) {
  bytes.clear();
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info;
  if (!file.valid() || fstat(file.get(), &info) != 0) {
    error = lastSystemError();
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = {EINVAL, "not a regular file"};
    return false;
  }
  if (!readUpTo(file.get(), limit, bytes)) {
    error = lastSystemError();
    return false;
  }
  return true;
}

}  // namespace zemra::platform
