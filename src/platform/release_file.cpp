// Portable: the file is read through the file-system header.
#include "platform/release_file.h"

#include "platform/file_system.h"

namespace zemra::platform {

// Walks the text line by line, and the first line that starts with JAVA_VERSION= decides, even
// when its value is empty. For example, JAVA_VERSION="21.0.1" followed by CRLF gives 21.0.1: the
// trailing CR and blanks go, then the quotes.
std::string javaVersionInRelease(std::string_view text) {
  constexpr std::string_view kKey = "JAVA_VERSION=";
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.starts_with(kKey)) continue;
    std::string_view value = line.substr(kKey.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.remove_suffix(1);
    // Only a matching pair is removed; a value that is a single quote stays as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return {};
}

std::string releaseJavaVersion(const std::string& home) {
  std::string text;
  SystemError error;
  // A missing, refused or unreadable file gives the empty text, as does a file that names no
  // version.
  if (!readFileStart(home + "release", kReleaseFileLimit, text, error)) return {};
  return javaVersionInRelease(text);
}

}  // namespace zemra::platform
