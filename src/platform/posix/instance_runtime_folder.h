// The folder that holds a user's single-instance channels on POSIX, and the names of a
// channel's files in it.
#pragma once

#include <string>

#include "platform/posix/unique_fd.h"
#include "platform/system_error.h"

namespace zemra::platform {

// A folder of the launcher's own, "zemra-<uid>", made with mode 0700 in the user's runtime
// folder: $XDG_RUNTIME_DIR when it is set (an empty or relative one counts as unset), else
// /run/user/<uid> when that is the user's private folder. Without either it lies in the temporary
// folder ($TMPDIR, else /tmp) under a name with a random part, which the user's state folder
// ($XDG_STATE_HOME, else ~/.local/state, the home folder taken from the user database when HOME
// is not set) keeps in "zemra/instance-folder", so that no other user can take the name first;
// without a state folder there is none. The folder it lies in is never changed. Only a real folder
// (not a link) of the user's own that no other user may enter is used. False, with the reason, when
// the folder is refused or cannot be made.
bool openInstanceRuntimeFolder(UniqueFd& folder, std::string& path, SystemError& error);

// The stem of the names of a channel's files: a readable tail of the channel's name and a
// hash of all of it, together at most 48 bytes whatever the name's length, the same in
// every process.
std::string channelFileStem(const std::string& channelName);

// flock on `fd`, taken again after a signal.
bool lockFile(int fd, int operation);

}  // namespace zemra::platform
