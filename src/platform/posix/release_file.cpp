#include "platform/posix/release_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/unique_fd.h"

namespace zemra::platform {
namespace {

bool isRegularFile(const struct stat& status, SystemError& error) {
  if (S_ISREG(status.st_mode)) return true;
  error = SystemError{0, "not a regular file"};
  return false;
}

}  // namespace

bool readReleaseFile(const std::string& path, std::string& content, SystemError& error) {
  // Looked at before it is opened: opening a device can have effects of its own.
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    error = lastSystemError();
    return false;
  }
  if (!isRegularFile(status, error)) return false;
  // Non-blocking, should it have been replaced by a FIFO since.
  UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid() || fstat(file.get(), &status) != 0) {
    error = lastSystemError();
    return false;
  }
  if (!isRegularFile(status, error)) return false;
  // One byte beyond the limit tells a file that is too large from one that just fits.
  std::string buffer(kLargestReleaseFile + 1, '\0');
  std::size_t length = 0;
  while (length < buffer.size()) {
    const ssize_t count = read(file.get(), buffer.data() + length, buffer.size() - length);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = lastSystemError();
      return false;
    }
    if (count == 0) break;
    length += static_cast<std::size_t>(count);
  }
  if (length > kLargestReleaseFile) {
    error = SystemError{0, "larger than " + std::to_string(kLargestReleaseFile) + " bytes"};
    return false;
  }
  buffer.resize(length);
  content = std::move(buffer);
  return true;
}

std::string javaVersionOfRelease(std::string_view content) {
  constexpr std::string_view kKey = "JAVA_VERSION=";
  while (!content.empty()) {
    const std::size_t lineEnd = content.find('\n');
    std::string_view line = content.substr(0, lineEnd);
    content = lineEnd == std::string_view::npos ? std::string_view() : content.substr(lineEnd + 1);
    if (line.substr(0, kKey.size()) != kKey) continue;
    std::string_view value = line.substr(kKey.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.remove_suffix(1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return {};
}

}  // namespace zemra::platform
