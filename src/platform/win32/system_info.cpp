#include "platform/system_info.h"

#include <windows.h>

namespace zemra::platform {
namespace {

// Read into a fixed buffer; an unset or overlong variable gives an empty folder.
std::string folderVariable(const char* name) {
  char buffer[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA(name, buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(buffer, length);
}

}  // namespace

std::string userDataFolder() { return folderVariable("APPDATA"); }

std::string userCacheFolder() { return folderVariable("LOCALAPPDATA"); }

}  // namespace zemra::platform
