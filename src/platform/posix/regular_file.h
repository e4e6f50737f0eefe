// The one opener of the files the launcher reads on POSIX, for readers that go through a file
// a piece at a time.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/file_system.h"
#include "platform/posix/unique_fd.h"
#include "platform/system_error.h"

namespace zemra::platform {

// Opens the regular file at `path` for reading without waiting on a device or a pipe, and
// describes it in `info`. Refused, with the reason: anything but a regular file; under
// FileOrigin::UsersOwn also a link at the path's last part and a file of another user's.
bool openRegularFile(const std::string& path, FileOrigin origin, UniqueFd& file, struct stat& info,
                     SystemError& error);

// True when `error` says that there is no file at the path (nor the folder it would be in).
bool isMissingFile(const SystemError& error);

}  // namespace zemra::platform
