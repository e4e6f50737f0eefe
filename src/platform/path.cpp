// Portable: the separator is the platform's convention.
#include "platform/path.h"

#include "platform/conventions.h"
#include "platform/text.h"

namespace zemra {

using platform::kPathSeparator;

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += kPathSeparator;
  path += name;
  return path;
}

std::string withFinalPathSeparator(std::string path) {
  // The last byte alone may be the trail byte of a double-byte character.
  if (path.empty() || findLastCharacter(path, kPathSeparator) != path.size() - 1) {
    path += kPathSeparator;
  }
  return path;
}

bool isAbsolutePath(std::string_view path) {
  if (path.empty()) return false;
  if (kPathSeparator == '/') return path.front() == '/';
  // Neither a separator in front nor ":" is ever the trail byte of a double-byte character.
  return path.front() == '\\' || path.front() == '/' || (path.size() >= 2 && path[1] == ':');
}

std::string withoutFinalPathSeparator(std::string path) {
  const std::size_t separator = findLastCharacter(path, kPathSeparator);
  if (separator != kNotFound && separator + 1 == path.size()) path.resize(separator);
  return path;
}

std::string_view fileNameOf(std::string_view path) {
  const std::size_t separator = findLastCharacter(path, kPathSeparator);
  return separator == kNotFound ? path : path.substr(separator + 1);
}

std::string_view folderOf(std::string_view path) {
  const std::size_t separator = findLastCharacter(path, kPathSeparator);
  return separator == kNotFound ? std::string_view() : path.substr(0, separator);
}

std::string_view folderWithSeparatorOf(std::string_view path) {
  const std::size_t separator = findLastCharacter(path, kPathSeparator);
  return separator == kNotFound ? std::string_view() : path.substr(0, separator + 1);
}

std::string_view withoutExtension(std::string_view fileName) {
  const std::size_t dot = findLastCharacter(fileName, '.');
  return dot == kNotFound ? fileName : fileName.substr(0, dot);
}

}  // namespace zemra
