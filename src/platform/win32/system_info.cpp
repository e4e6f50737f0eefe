#include "platform/system_info.h"

#include <windows.h>

#include <string>

#include "platform/trace.h"
#include "platform/win32/long_path.h"

namespace zemra::platform {
namespace {

// Read in UTF-16: the folder lies below the user's profile folder, whose name (the user's)
// may hold characters outside the ANSI code page. Handed on as the ANSI calls take it, each
// folder named outside the code page by its short name. Unset, too long for those calls, or
// without such a form (no short names on the volume): no folder, as if unset.
std::string folderVariable(const std::string& name) {
  wchar_t buffer[MAX_PATH];
  DWORD length =
      GetEnvironmentVariableW(std::wstring(name.begin(), name.end()).c_str(), buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  while (length > 1 && buffer[length - 1] == L'\\') --length;
  std::string folder;
  // With a final separator, every name in the path is a folder's, the last one's included.
  if (ansiPathOf(std::wstring(buffer, length) + L'\\', folder) == AnsiPathForm::Lost) {
    trace("%s: %s: characters outside the ANSI code page that no short name stands for",
          name.c_str(), folder.c_str());
    return {};
  }
  folder.pop_back();
  if (folder.size() >= MAX_PATH) return {};
  return folder;
}

}  // namespace

std::string userDataFolder() { return folderVariable("APPDATA"); }

std::string userCacheFolder() { return folderVariable("LOCALAPPDATA"); }

}  // namespace zemra::platform
