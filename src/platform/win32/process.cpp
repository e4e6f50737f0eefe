#include "platform/process.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/text.h"
#include "platform/trace.h"
#include "platform/win32/long_path.h"
#include "platform/win32/wide_text.h"

namespace zemra::platform {
namespace {

// The executable's path as the system holds it: UTF-16, of any length.
bool moduleFileName(std::wstring& path, SystemError& error) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0) {
      error = lastSystemError();
      return false;
    }
    // A path that filled the buffer may have been cut.
    if (length < size) {
      buffer.resize(length);
      path = std::move(buffer);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

// Read in UTF-16, since its folder may be named beyond the ANSI code page (a user's profile
// folder), and handed on in the form that the ANSI calls and the JVM's options take.
bool executablePath(std::string& path, SystemError& error) {
  std::wstring wide;
  if (!moduleFileName(wide, error)) return false;
  switch (ansiPathOf(wide, path)) {
    case AnsiPathForm::Long:
      break;
    case AnsiPathForm::ShortFolderNames:
      trace("executable: %s (folders named outside the ANSI code page by their short names)",
            path.c_str());
      break;
    case AnsiPathForm::Lost:
      trace(
          "executable: %s: its path holds characters outside the ANSI code page that no short "
          "name stands for: the files beside it cannot be found",
          path.c_str());
      break;
  }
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
