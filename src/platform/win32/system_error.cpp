/*
 * Turns a Win32 error code into a SystemError holding the code and the system's message for it.
 * lastSystemError uses the thread's last error, and when no message is known the text stays empty.
 */
#include "platform/system_error.h"

#include <windows.h>

namespace zemra::platform {

SystemError lastSystemError() { return systemError(static_cast<int>(GetLastError())); }

SystemError systemError(int code) {
  SystemError error{code, {}};
  char* text = nullptr;
  FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&text), 0, nullptr);
  if (text != nullptr) error.text = text;
  LocalFree(text);
  // System messages end in CR LF, and stripping them lets the text sit inside a longer line.
  while (!error.text.empty() && (error.text.back() == '\n' || error.text.back() == '\r')) {
    error.text.pop_back();
  }
  return error;
}

}  // namespace zemra::platform
