#include "platform/process.h"

#include <windows.h>

#include <string_view>

#include "platform/text.h"
#include "platform/win32/wide_text.h"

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

bool wholeCommandLine(std::u16string& line) {
  const std::wstring_view wide = GetCommandLineW();
  line.assign(wide.begin(), wide.end());
  return true;
}

std::string nativeTextOfArgument(const std::string& argument) {
  const std::u16string utf16 = utf16FromUtf8(argument);
  return ansiFromWide(std::wstring(utf16.begin(), utf16.end()));
}

std::string argumentOfNativeText(const std::string& nativeText) {
  const std::wstring wide = wideFromAnsi(nativeText);
  return utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

void useSystemDefaultLocale() { SetThreadLocale(GetSystemDefaultLCID()); }

}  // namespace zemra::platform
