// Paths of any length for the calls that open or look at files: a classic Windows path ends
// at 260 characters, and the ANSI calls refuse anything longer.
#pragma once

#include <string>

namespace zemra::platform {

// A path of MAX_PATH - 12 characters or more as the wide calls take it beyond that limit: made
// absolute and given the "\\?\" prefix ("\\?\UNC\" for a share). Empty when the path is
// shorter (the ANSI calls take it as it is) or cannot be converted.
std::wstring longPathForm(const std::string& path);

}  // namespace zemra::platform
