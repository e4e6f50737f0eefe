#include "platform/profile.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/ini_text.h"

namespace zemra::platform {
namespace {

bool readWholeFile(const std::string& path, std::string& content) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  bool closeNow() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, const std::string& content) {
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = write(fd, content.data() + written, content.size() - written);
    if (n < 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the new content beside the file and renames it over the file, so that a reader
// sees either the old file or the new one, never half of it.
bool replaceFileAtomically(const std::string& path, const std::string& content) {
  std::string temporary = path + ".XXXXXX";
  FileDescriptor file(mkstemp(temporary.data()));
  if (file.get() < 0) return false;
  struct stat existing;
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
  const bool written = fchmod(file.get(), mode) == 0 && writeAll(file.get(), content) &&
                       fsync(file.get()) == 0 && file.closeNow();
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string readProfileString(const std::string& path, const std::string& section,
                              const std::string& key) {
  std::string content;
  if (!readWholeFile(path, content)) return {};
  return findIniValue(content, section, key);
}

bool writeProfileString(const std::string& path, const std::string& section,
                        const std::string& key, const std::string& value) {
  std::string content;
  readWholeFile(path, content);  // a missing file is written anew
  return replaceFileAtomically(path, withIniValue(content, section, key, value));
}

}  // namespace zemra::platform
