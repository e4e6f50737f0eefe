// The running process: its executable, its command line, its locale.
#pragma once

#include <string>

#include "platform/system_error.h"

namespace zemra::platform {

// The executable's full path; false with the system's error.
bool executablePath(std::string& path, SystemError& error);

// The whole command line as one UTF-16 text, program name included, where the system hands
// it over that way (Windows). False where the system hands over a vector (POSIX).
bool wholeCommandLine(std::u16string& line);

// Between an argument as the launcher holds it and native text, the process's narrow texts
// (a JVM option, a service's start parameter). On Windows arguments are UTF-8 and native text
// is in the ANSI code page, where a character it lacks becomes "?" (or a close letter the
// code page names for it); on POSIX both are the same bytes.
std::string nativeTextOfArgument(const std::string& argument);
std::string argumentOfNativeText(const std::string& nativeText);

// Makes the calling thread use the system's default locale for its texts.
void useSystemDefaultLocale();

}  // namespace zemra::platform
