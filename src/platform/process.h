// The running process: its executable, its command line, its locale.
#pragma once

#include <string>

namespace zemra::platform {

// The executable's full path; on failure `errorCode` holds the system's error number.
bool executablePath(std::string& path, int& errorCode);

// The whole command line as one text, program name included, where the system hands it
// over that way (Windows). False where the system hands over a vector (POSIX).
bool wholeCommandLine(std::string& line);

// Makes the calling thread use the system's default locale for its texts.
void useSystemDefaultLocale();

}  // namespace zemra::platform
