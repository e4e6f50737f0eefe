// The folder that holds a user's single-instance channels on POSIX.
#pragma once

#include <string>

#include "platform/posix/unique_fd.h"
#include "platform/system_error.h"

namespace zemra::platform {

// $XDG_RUNTIME_DIR when it is set, else "zemra-<uid>" in the temporary folder ($TMPDIR, else
// /tmp), created with mode 0700 when missing. Only a real folder (not a link) of the user's
// own is used, and a wider mode is narrowed to 0700, so that no other user can reach the
// channels in it. False, with the reason, when the folder is refused or cannot be opened.
bool openInstanceRuntimeFolder(UniqueFd& folder, std::string& path, SystemError& error);

}  // namespace zemra::platform
