// The running process: its executable, its command line, its locale.
#pragma once

#include <string>

#include "platform/system_error.h"

namespace zemra::platform {

// The executable's full path; false with the system's error.
bool executablePath(std::string& path, SystemError& error);

// The whole command line as one text, program name included, where the system hands it
// over that way (Windows). False where the system hands over a vector (POSIX).
bool wholeCommandLine(std::string& line);

// Makes the calling thread use the system's default locale for its texts.
void useSystemDefaultLocale();

}  // namespace zemra::platform
