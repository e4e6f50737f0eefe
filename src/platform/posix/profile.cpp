#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/file_replacement.h"
#include "platform/posix/descriptor_io.h"
#include "platform/posix/ini_text.h"
#include "platform/posix/regular_file.h"
#include "platform/posix/unique_fd.h"

namespace zemra::platform {
namespace {

SystemError tooLarge(std::uint64_t largest) {
  return {EFBIG, "larger than " + std::to_string(largest) + " bytes"};
}

// The file `source` takes at `path`, opened; false with the reason when it is refused (a file
// that grows beyond the limit while it is read is caught by the reader).
bool openProfile(const std::string& path, const ProfileSource& source, UniqueFd& file,
                 struct stat& info, SystemError& error) {
  if (!openRegularFile(path, source.origin, file, info, error)) return false;
  if (static_cast<std::uint64_t>(info.st_size) > source.largest) {
    error = tooLarge(source.largest);
    return false;
  }
  return true;
}

}  // namespace

bool readProfileValues(const std::string& path, std::span<const ProfileKey> keys,
                       const ProfileSource& source, std::vector<std::string>& values,
                       SystemError& error) {
  values.assign(keys.size(), std::string());
  UniqueFd file;
  struct stat info;
  if (!openProfile(path, source, file, info, error)) return isMissingFile(error);
  IniKeyScanner scanner(keys);
  // A piece at a time through one small buffer: a file of many megabytes costs its reading,
  // not a copy of it in memory.
  constexpr std::size_t kPiece = std::size_t{64} * 1024;
  std::string piece;
  std::string partLine;  // the start of a line that the next piece goes on with
  for (std::uint64_t done = 0;; done += piece.size()) {
    if (!readUpTo(file.get(), kPiece, piece)) {
      error = lastSystemError();
      return false;
    }
    if (piece.empty()) break;
    if (done + piece.size() > source.largest) {
      error = tooLarge(source.largest);
      return false;
    }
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
  values = scanner.takeValues();
  return true;
}

std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, const ProfileSource& source) {
  const ProfileKey wanted{section, key};
  std::vector<std::string> values;
  SystemError ignored;
  readProfileValues(path, std::span(&wanted, 1), source, values, ignored);
  return values.front();
}

bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value, SystemError& error, const ProfileSource& source) {
  std::string content;  // a missing file is written anew
  UniqueFd file;
  struct stat info;
  if (openProfile(path, source, file, info, error)) {
    // One byte beyond the limit tells a file that grew from one that just fits.
    if (!readUpTo(file.get(), source.largest + 1, content)) {
      error = withContext(path + " cannot be read", lastSystemError());
      return false;
    }
    if (content.size() > source.largest) {
      error = withContext(path, tooLarge(source.largest));
      return false;
    }
  } else if (!isMissingFile(error)) {
    error = withContext(path, error);
    return false;
  }
  return replaceFileContent(path, withIniValue(content, section, key, value), error);
}

}  // namespace zemra::platform
