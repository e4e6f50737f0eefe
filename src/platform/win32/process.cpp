#include "platform/process.h"

#include <windows.h>

namespace zemra::platform {

bool executablePath(std::string& path, SystemError& error) {
  char buffer[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  if (length == 0) {
    error = lastSystemError();
    return false;
  }
  path.assign(buffer, length);
  return true;
}

bool wholeCommandLine(std::string& line) {
  line = GetCommandLineA();
  return true;
}

void useSystemDefaultLocale() { SetThreadLocale(GetSystemDefaultLCID()); }

}  // namespace zemra::platform
