// Where a service's failures go beside the standard streams: nobody sees its window or its
// terminal.
//
// Windows: a service's standard streams lead nowhere, so each failure is also written to the
// event log, as an error event whose source is the service's name and whose one text is the
// failure's (the launcher's message table shows it alone, once the launcher is registered as
// the source's message file).
// POSIX: the service manager keeps the service's standard output and error (systemd's
// journal, under the service's name), where the failure already is: nothing more is written.
#pragma once

#include <string>

#include "platform/system_error.h"

namespace zemra::platform {

// Writes `text` (native text; lines end with "\n") as one entry; false, with the system's
// error, when it could not be written.
bool writeServiceLog(const std::string& serviceName, const std::string& text, SystemError& error);

}  // namespace zemra::platform
