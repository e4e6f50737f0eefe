// Where a service's own messages go: nobody sees its window or its terminal.
//
// Windows: the event log, as an error event whose source is the service's name.
// POSIX: standard error, which the service manager keeps (systemd's journal).
#pragma once

#include <string>

#include "platform/system_error.h"

namespace zemra::platform {

// Writes `text` as one entry; false, with the system's error, when it could not be written.
bool writeServiceLog(const std::string& serviceName, const std::string& text, SystemError& error);

}  // namespace zemra::platform
