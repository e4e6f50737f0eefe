// The "release" file at the top of a runtime home, whose JAVA_VERSION line names the runtime's
// version: JAVA_VERSION="21.0.1", also "15" or "1.8.0_272".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zemra::platform {

// More than any runtime's file; a larger one (or /dev/zero) is read only this far.
inline constexpr std::size_t kReleaseFileLimit = 64 * 1024;

// The JAVA_VERSION value of a release file's text, without its quotes; empty when no line
// names one. Lines may end in LF or CRLF.
std::string javaVersionInRelease(std::string_view text);

// The JAVA_VERSION of the release file in `home` (which ends in the path separator); empty
// when there is no readable regular file or it names none.
std::string releaseJavaVersion(const std::string& home);

}  // namespace zemra::platform
