// The window launcher's error display: a message box, and standard output as well when a
// caller has redirected it into a file or a pipe (a script still reads the line there).
#include <windows.h>

#include "platform/error_display.h"

namespace zemra::platform {
namespace {

// False for a service's window station: nobody sees a box there, and it would wait for an
// answer that never comes.
bool userCanSeeWindows() {
  USEROBJECTFLAGS flags{};
  const HWINSTA station = GetProcessWindowStation();
  if (station == nullptr ||
      !GetUserObjectInformationA(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) {
    return true;
  }
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace

bool errorLineGoesToStandardOutput() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(output);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

void showErrorWindow(const std::string& text, const std::string& caption) {
  if (!userCanSeeWindows()) return;
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_ICONERROR | MB_OK);
}

}  // namespace zemra::platform
