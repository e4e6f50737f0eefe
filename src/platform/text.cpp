// Portable: the searches only ask the platform which bytes lead a double-byte character.
#include "platform/text.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "platform/conventions.h"

namespace zemra {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::size_t findCharacter(std::string_view text, char wanted, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == wanted) return i;
    if (platform::isLeadByte(text[i]) && i + 1 < text.size()) ++i;
  }
  return kNotFound;
}

std::size_t findLastCharacter(std::string_view text, char wanted) {
  std::size_t last = kNotFound;
  for (std::size_t i = findCharacter(text, wanted); i != kNotFound;
       i = findCharacter(text, wanted, i + 1)) {
    last = i;
  }
  return last;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

std::vector<std::string> splitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t found = text.find(separator); !separator.empty() && found != text.npos;
       found = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::string withFinalPathSeparator(std::string path) {
  // The last byte alone may be the trail byte of a double-byte character.
  if (path.empty() || findLastCharacter(path, platform::kPathSeparator) != path.size() - 1) {
    path += platform::kPathSeparator;
  }
  return path;
}

std::string_view fileNameOf(std::string_view path) {
  const std::size_t separator = findLastCharacter(path, platform::kPathSeparator);
  return separator == kNotFound ? path : path.substr(separator + 1);
}

std::string formatMessage(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = formatMessageV(format, arguments);
  va_end(arguments);
  return text;
}

std::string formatMessageV(const char* format, va_list arguments) {
  va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string textHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : text) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016" PRIx64, hash);
  return digits;
}

}  // namespace zemra
