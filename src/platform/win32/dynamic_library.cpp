#include "platform/dynamic_library.h"

#include <windows.h>

namespace zemra::platform {

bool PermanentLibrary::load(const std::string& path, SystemError& error) {
  handle_ = LoadLibraryA(path.c_str());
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
