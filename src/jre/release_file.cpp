// Portable: the file is read through the file-system header.
#include "jre/release_file.h"

#include "platform/file_system.h"

namespace zemra {

bool readReleaseFile(const std::string& path, std::string& content, platform::SystemError& error) {
  return platform::readWholeFile(path, kLargestReleaseFile, content, error);
}

std::string javaVersionOfRelease(std::string_view content) {
  constexpr std::string_view kKey = "JAVA_VERSION=";
  while (!content.empty()) {
    // A line ends at LF, CR LF or a CR alone: a value never runs into the next line.
    const std::size_t lineEnd = content.find_first_of("\r\n");
    std::string_view line = content.substr(0, lineEnd);
    content = lineEnd == std::string_view::npos ? std::string_view() : content.substr(lineEnd + 1);
    if (!line.starts_with(kKey)) continue;
    std::string_view value = line.substr(kKey.size());
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return {};
}

std::string releaseJavaVersion(const std::string& home) {
  std::string content;
  platform::SystemError error;
  if (!readReleaseFile(home + "release", content, error)) return {};
  return javaVersionOfRelease(content);
}

}  // namespace zemra
