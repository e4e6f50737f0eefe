// A file's whole content replaced in one step, as a reader sees it.
#pragma once

#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace zemra::platform {

// Writes `content` into a new file beside `path` (made anew under a name of its own, never
// through a link that someone left there) and renames it over `path`, so that a reader sees
// the old file or the new one, never half of one. Nothing is left behind on failure. A file
// that `path` names already keeps its permissions.
bool replaceFileContent(const std::string& path, std::string_view content, SystemError& error);

}  // namespace zemra::platform
