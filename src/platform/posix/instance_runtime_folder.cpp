#include "platform/posix/instance_runtime_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/environment.h"

namespace zemra::platform {
namespace {

std::string runtimeFolderPath() {
  std::string path;
  if (readEnvironmentVariable("XDG_RUNTIME_DIR", path) && !path.empty()) return path;
  if (!readEnvironmentVariable("TMPDIR", path) || path.empty()) path = "/tmp";
  return path + "/zemra-" + std::to_string(geteuid());
}

}  // namespace

bool openInstanceRuntimeFolder(UniqueFd& folder, std::string& path, SystemError& error) {
  path = runtimeFolderPath();
  // Created with 0700 from the start, so that it is never open to others, not even briefly.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    error = withContext("runtime folder " + path + " cannot be created", lastSystemError());
    return false;
  }
  folder.reset(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.valid()) {
    error = withContext("runtime folder " + path + " cannot be opened", lastSystemError());
    return false;
  }
  struct stat info;
  if (fstat(folder.get(), &info) != 0) {
    error = withContext("runtime folder " + path, lastSystemError());
    return false;
  }
  if (info.st_uid != geteuid()) {
    error = {0, "runtime folder " + path + " belongs to user " + std::to_string(info.st_uid)};
    return false;
  }
  if ((info.st_mode & 077) != 0 && fchmod(folder.get(), 0700) != 0) {
    error = withContext("runtime folder " + path + " is open to others and cannot be closed",
                        lastSystemError());
    return false;
  }
  return true;
}

}  // namespace zemra::platform
