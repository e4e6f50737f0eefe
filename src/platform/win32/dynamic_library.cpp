#include "platform/dynamic_library.h"

#include <windows.h>

namespace zemra::platform {
namespace {

void describeFailure(LibraryError& error) {
  const DWORD code = GetLastError();
  error.code = static_cast<int>(code);
  char* text = nullptr;
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  error.description = text != nullptr ? text : "";
  LocalFree(text);
  while (!error.description.empty() &&
         (error.description.back() == '\n' || error.description.back() == '\r')) {
    error.description.pop_back();
  }
}

}  // namespace

bool PermanentLibrary::load(const std::string& path, LibraryError& error) {
  handle_ = LoadLibraryA(path.c_str());
  if (handle_ != nullptr) return true;
  describeFailure(error);
  return false;
}

void* PermanentLibrary::exportedAddress(const char* name, LibraryError& error) const {
  FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
  if (address == nullptr) {
    describeFailure(error);
    return nullptr;
  }
  return reinterpret_cast<void*>(address);
}

}  // namespace zemra::platform
