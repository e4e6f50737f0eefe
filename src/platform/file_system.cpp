// Portable: how a file is read once it is open, the same on every system; opening it and each
// single read are the halves' (posix/, win32/).
#include "platform/file_system.h"

#include <algorithm>

namespace zemra::platform {

ReadOnlyFile::~ReadOnlyFile() { close(); }

void ReadOnlyFile::close() {
  if (handle_ != kNoHandle) closeHandle(handle_);
  handle_ = kNoHandle;
  size_ = 0;
}

bool ReadOnlyFile::open(const std::string& path, SystemError& error, FileOrigin origin) {
  close();
  return openHandle(path, origin, handle_, size_, error);
}

bool ReadOnlyFile::isOpen(SystemError& error) const {
  if (handle_ != kNoHandle) return true;
  error = {0, "no file open"};
  return false;
}

bool ReadOnlyFile::readAt(std::uint64_t offset, std::size_t length, std::string& bytes,
                          SystemError& error) const {
  bytes.clear();
  if (!isOpen(error)) return false;
  // Never more than the file held when it was opened: a file that grows meanwhile gives no
  // more, and the buffer is never larger than that.
  if (offset >= size_) return true;
  bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - offset)));
  std::size_t got = 0;
  while (got < bytes.size()) {
    std::size_t read = 0;
    if (!readSomeAt(offset + got, bytes.data() + got, bytes.size() - got, read, error)) {
      bytes.clear();
      return false;
    }
    if (read == 0) break;  // cut short since it was opened
    got += read;
  }
  bytes.resize(got);
  return true;
}

bool ReadOnlyFile::readStart(std::size_t limit, std::string& bytes, SystemError& error) const {
  bytes.clear();
  if (!isOpen(error)) return false;
  // Through a buffer of its own: a string made as long as the limit first would be filled
  // with zeros, also for a file of a few bytes.
  char piece[8192];
  while (bytes.size() < limit) {
    std::size_t got = 0;
    if (!readSomeAt(bytes.size(), piece, std::min(sizeof piece, limit - bytes.size()), got,
                    error)) {
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    bytes.append(piece, got);
  }
  return true;
}

bool ReadOnlyFile::readWhole(std::size_t limit, std::string& bytes, SystemError& error) const {
  bytes.clear();
  if (size_ > limit) {
    error = fileTooLarge(limit);
    return false;
  }
  // One byte beyond the limit tells a file that grew past it from one that just fits.
  if (!readStart(limit + 1, bytes, error)) return false;
  if (bytes.size() <= limit) return true;
  bytes.clear();
  error = fileTooLarge(limit);
  return false;
}

bool readFileStart(const std::string& path, std::size_t limit, std::string& bytes,
                   SystemError& error, FileOrigin origin) {
  bytes.clear();
  ReadOnlyFile file;
  return file.open(path, error, origin) && file.readStart(limit, bytes, error);
}

bool readWholeFile(const std::string& path, std::size_t limit, std::string& bytes,
                   SystemError& error, FileOrigin origin) {
  bytes.clear();
  ReadOnlyFile file;
  return file.open(path, error, origin) && file.readWhole(limit, bytes, error);
}

bool readFileInPieces(const std::string& path, std::size_t pieceSize,
                      const std::function<void(std::string_view)>& take, SystemError& error,
                      FileOrigin origin) {
  ReadOnlyFile file;
  if (!file.open(path, error, origin)) return false;
  std::string piece;
  for (std::uint64_t done = 0; done < file.size(); done += piece.size()) {
    if (!file.readAt(done, pieceSize, piece, error)) return false;
    if (piece.empty()) break;  // cut short since it was opened
    take(piece);
  }
  return true;
}

}  // namespace zemra::platform
