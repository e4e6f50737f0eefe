// Any "release" file reads without fault. Its version is the value of one JAVA_VERSION line
// of the file, and a single line. Read from a runtime home, a file up to the size limit gives
// the version of its text, and a file one byte larger gives none.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "jre/release_file.h"
#include "support/test_support.h"

namespace {

using zemra::kLargestReleaseFile;

constexpr std::string_view kKey = "JAVA_VERSION=";

// A runtime home of the target's own, on the memory file system where there is one.
const zemra::test::TempFolder& runtimeHome() {
  static const zemra::test::TempFolder folder(std::filesystem::is_directory("/dev/shm")
                                                  ? std::filesystem::path("/dev/shm")
                                                  : std::filesystem::temp_directory_path());
  return folder;
}

// True when a line of `text` starts with `line`.
bool hasLineStarting(std::string_view text, const std::string& line) {
  for (std::size_t at = text.find(line); at != std::string_view::npos;
       at = text.find(line, at + 1)) {
    if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r') return true;
  }
  return false;
}

void checkVersionOfText(std::string_view text, const std::string& version) {
  if (version.find_first_of("\r\n") != std::string::npos) std::abort();
  if (version.empty()) return;
  const std::string key(kKey);
  if (!hasLineStarting(text, key + version) && !hasLineStarting(text, key + '"' + version + '"')) {
    std::abort();  // a version that no JAVA_VERSION line holds
  }
}

// The version read from the home's "release" file holding `content`.
std::string versionOfFile(const std::string& content) {
  zemra::test::writeFile(runtimeHome().path() / "release", content);
  return zemra::releaseJavaVersion(runtimeHome().path().string() + "/");
}

// `text` behind a comment line that makes it `size` bytes long.
std::string behindComment(std::size_t size, const std::string& text) {
  return "#" + std::string(size - text.size() - 2, '-') + "\n" + text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string version = zemra::javaVersionOfRelease(text);
  checkVersionOfText(text, version);

  // Files cost system calls and page faults: one input in 32 (chosen by its hash, so that a
  // run can be repeated) is read from a runtime home, as it is, then behind a comment line
  // that makes it the largest size that is read, and one byte more.
  if (std::hash<std::string>{}(text) % 32 != 0) return 0;
  if (versionOfFile(text) != (size <= kLargestReleaseFile ? version : std::string())) {
    std::abort();
  }
  if (size + 2 <= kLargestReleaseFile) {
    if (versionOfFile(behindComment(kLargestReleaseFile, text)) != version) std::abort();
    if (!versionOfFile(behindComment(kLargestReleaseFile + 1, text)).empty()) std::abort();
  }
  return 0;
}
