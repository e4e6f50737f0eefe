#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/posix/descriptor_io.h"
#include "platform/posix/unique_fd.h"

namespace zemra::platform {

bool pathExists(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool createDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool setCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

namespace {

// A regular file opened to be read, with its status; invalid with the error for anything else.
UniqueFd openRegularFile(const std::string& path, struct stat& info, SystemError& error) {
  // Looked at before it is opened: opening a device can have effects of its own.
  if (stat(path.c_str(), &info) != 0) {
    error = lastSystemError();
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    error = {EINVAL, "not a regular file"};
    return {};
  }
  // Non-blocking, should it have been replaced by a FIFO since.
  UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.valid() || fstat(file.get(), &info) != 0) {
    error = lastSystemError();
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    error = {EINVAL, "not a regular file"};
    return {};
  }
  return file;
}

}  // namespace

bool readFileStart(const std::string& path, std::size_t limit, std::string& bytes,
                   SystemError& error) {
  bytes.clear();
  struct stat info;
  const UniqueFd file = openRegularFile(path, info, error);
  if (!file.valid()) return false;
  if (!readUpTo(file.get(), limit, bytes)) {
    error = lastSystemError();
    return false;
  }
  return true;
}

bool readFileInPieces(const std::string& path, std::size_t pieceSize,
                      const std::function<void(std::string_view)>& take, SystemError& error) {
  struct stat info;
  const UniqueFd file = openRegularFile(path, info, error);
  if (!file.valid()) return false;
  std::string piece;
  for (auto left = static_cast<std::size_t>(info.st_size); left > 0; left -= piece.size()) {
    if (!readUpTo(file.get(), std::min(left, pieceSize), piece)) {
      error = lastSystemError();
      return false;
    }
    if (piece.empty()) break;  // cut short since it was opened
    take(piece);
  }
  return true;
}

bool listFolder(const std::string& folder, std::vector<std::string>& names, SystemError& error) {
  names.clear();
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.empty() ? "." : folder.c_str()),
                                                    closedir);
  if (listing == nullptr) {
    error = lastSystemError();
    return false;
  }
  while (true) {
    errno = 0;
    const dirent* entry = readdir(listing.get());
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // readdir ends a listing and fails alike with null; only errno tells them apart.
  if (errno != 0) {
    error = lastSystemError();
    names.clear();
    return false;
  }
  return true;
}

bool sameFile(const std::string& first, const std::string& second) {
  struct stat a;
  struct stat b;
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool regularFileStamp(const std::string& path, FileStamp& stamp) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  stamp.size = static_cast<std::uint64_t>(info.st_size);
  stamp.modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return true;
}

bool replaceFile(const std::string& from, const std::string& to, SystemError& error) {
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  error = lastSystemError();
  return false;
}

bool removeFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool holdLockFileForProcess(const std::string& path, SystemError& error) {
  UniqueFd file(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644));
  if (!file.valid() || flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    error = lastSystemError();
    return false;
  }
  file.release();  // held until the process ends
  return true;
}

}  // namespace zemra::platform
