/*
 * Loads a library and looks up its exported functions. A failure returns false or null and puts
 * the system's last error in `error`.
 */
#include "platform/dynamic_library.h"

#include <windows.h>

#include "platform/win32/long_path.h"

namespace zemra::platform {

bool PermanentLibrary::load(const std::string& path, SystemError& error) {
  const std::wstring longPath = longPathForm(path);
  // When longPathForm gives an empty result, the path goes unchanged to the ANSI call; otherwise
  // the wide call gets the long form.
  handle_ = longPath.empty() ? LoadLibraryA(path.c_str()) : LoadLibraryW(longPath.c_str());
  if (handle_ != nullptr) return true;
  error = lastSystemError();
  return false;
}

void* PermanentLibrary::exportedAddress(const char* name, SystemError& error) const {
  FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
  if (address == nullptr) {
    error = lastSystemError();
    return nullptr;
  }
  return reinterpret_cast<void*>(address);
}

}  // namespace zemra::platform
