// The "release" file at the top of a runtime home, whose JAVA_VERSION line names the runtime's
// version: JAVA_VERSION="21.0.1", also "15" or "1.8.0_272". The folders are anyone's: the file
// is read only when it is a regular file of a sensible size, so that a device, a FIFO or a huge
// file can neither block the search nor fill the memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace zemra {

// A real "release" file has a few hundred bytes.
inline constexpr std::size_t kLargestReleaseFile = std::size_t{64} * 1024;

// The whole file; false with the reason when it is missing, not a regular file, larger than
// kLargestReleaseFile or cannot be read.
bool readReleaseFile(const std::string& path, std::string& content, platform::SystemError& error);

// The value of the first JAVA_VERSION line, without its quotes; empty when there is none.
// Lines may end in LF, CR LF or a CR alone.
std::string javaVersionOfRelease(std::string_view content);

// The JAVA_VERSION of the release file in `home` (which ends in the path separator); empty
// when the file cannot be read as above or names none.
std::string releaseJavaVersion(const std::string& home);

}  // namespace zemra
