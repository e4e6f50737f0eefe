#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/posix/descriptor_io.h"
#include "platform/posix/ini_text.h"
#include "platform/posix/unique_fd.h"

namespace zemra::platform {
namespace {

bool readWholeFile(const std::string& path, std::string& content) {
  const UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  return file.valid() && readToEnd(file.get(), content);
}

// Writes the new content beside the file and renames it over the file, so that a reader
// sees either the old file or the new one, never half of it.
bool replaceFileAtomically(const std::string& path, const std::string& content,
                           SystemError& error) {
  std::string temporary = path + ".XXXXXX";
  UniqueFd file(mkstemp(temporary.data()));
  if (!file.valid()) {
    error = withContext("a file beside " + path + " cannot be made", lastSystemError());
    return false;
  }
  struct stat existing;
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
  const bool written = fchmod(file.get(), mode) == 0 && writeAll(file.get(), content) &&
                       fsync(file.get()) == 0 && file.close();
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    error = withContext(temporary + " cannot be written and renamed", lastSystemError());
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> readProfileValues(const std::string& path,
                                           std::span<const ProfileKey> keys) {
  IniKeyScanner scanner(keys);
  const UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  // A file that cannot be read reads as empty, also one that fails half-way.
  const auto unread = [keys] { return std::vector<std::string>(keys.size()); };
  if (!file.valid()) return unread();
  // A piece at a time through one small buffer: a file of many megabytes costs its reading,
  // not a copy of it in memory.
  constexpr std::size_t kPiece = std::size_t{64} * 1024;
  std::string piece;
  std::string partLine;  // the start of a line that the next piece goes on with
  while (true) {
    if (!readUpTo(file.get(), kPiece, piece)) return unread();
    if (piece.empty()) break;
    std::string_view rest = piece;
    for (std::size_t feed = rest.find('\n'); feed != std::string_view::npos;
         feed = rest.find('\n')) {
      if (partLine.empty()) {
        scanner.scanLine(rest.substr(0, feed));
      } else {
        partLine.append(rest.substr(0, feed));
        scanner.scanLine(partLine);
        partLine.clear();
      }
      rest.remove_prefix(feed + 1);
    }
    partLine.append(rest);
  }
  if (!partLine.empty()) scanner.scanLine(partLine);
  return scanner.takeValues();
}

std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key) {
  const ProfileKey wanted{section, key};
  return readProfileValues(path, std::span(&wanted, 1)).front();
}

bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value, SystemError& error) {
  std::string content;
  readWholeFile(path, content);  // a missing file is written anew
  return replaceFileAtomically(path, withIniValue(content, section, key, value), error);
}

}  // namespace zemra::platform
