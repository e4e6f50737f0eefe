// What the POSIX readers of the launcher's files tell from the error of an opening.
#pragma once

#include "platform/system_error.h"

namespace zemra::platform {

// True when `error` says that there is no file at the path (nor the folder it would be in).
bool isMissingFile(const SystemError& error);

}  // namespace zemra::platform
