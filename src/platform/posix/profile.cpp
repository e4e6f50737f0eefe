#include "platform/profile.h"

#include "platform/file_replacement.h"
#include "platform/posix/ini_text.h"
#include "platform/posix/regular_file.h"

namespace zemra::platform {

bool readProfileValues(const std::string& path, std::span<const ProfileKey> keys,
                       const ProfileSource& source, std::vector<std::string>& values,
                       SystemError& error) {
  values.assign(keys.size(), std::string());
  ReadOnlyFile file;
  if (!file.open(path, error, source.origin)) return isMissingFile(error);
  if (file.size() > source.largest) {
    error = fileTooLarge(source.largest);
    return false;
  }
  IniKeyScanner scanner(keys);
  // A piece at a time through one small buffer: a file of many megabytes costs its reading,
  // not a copy of it in memory.
  constexpr std::size_t kPiece = std::size_t{64} * 1024;
  std::string piece;
  std::string partLine;  // the start of a line that the next piece goes on with
  for (std::uint64_t done = 0; done < file.size(); done += piece.size()) {
    if (!file.readAt(done, kPiece, piece, error)) return false;
    if (piece.empty()) break;  // cut short since it was opened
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
  ReadOnlyFile file;
  if (file.open(path, error, source.origin)) {
    if (!file.readWhole(source.largest, content, error)) {
      error = withContext(isFileTooLarge(error) ? path : path + " cannot be read", error);
      return false;
    }
  } else if (!isMissingFile(error)) {
    error = withContext(path, error);
    return false;
  }
  return replaceFileContent(path, withIniValue(content, section, key, value), error);
}

}  // namespace zemra::platform
