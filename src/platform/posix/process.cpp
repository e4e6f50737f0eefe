#include "platform/process.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

namespace zemra::platform {

bool executablePath(std::string& path, SystemError& error) {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
    error = length < 0 ? lastSystemError() : systemError(ENAMETOOLONG);
    return false;
  }
  path.assign(buffer, static_cast<std::size_t>(length));
  return true;
}

bool wholeCommandLine(std::u16string&) { return false; }

std::string nativeTextOfArgument(const std::string& argument) { return argument; }

std::string argumentOfNativeText(const std::string& nativeText) { return nativeText; }

void useSystemDefaultLocale() {}

}  // namespace zemra::platform
