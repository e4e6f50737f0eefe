#include "platform/process.h"

#include <windows.h>

#include <string_view>

#include "platform/text.h"

namespace zemra::platform {
namespace {

std::u16string utf16FromAnsi(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  return std::u16string(wide.begin(), wide.end());
}

// A character the code page lacks becomes "?", or the close letter the code page's own
// table names for it ("\u0100" becomes "A" in code page 1252).
std::string ansiFromUtf16(std::u16string_view text) {
  if (text.empty()) return {};
  const std::wstring wide(text.begin(), text.end());
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, ansi.data(), length, nullptr, nullptr);
  return ansi;
}

}  // namespace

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
  return ansiFromUtf16(utf16FromUtf8(argument));
}

std::string argumentOfNativeText(const std::string& nativeText) {
  return utf8FromUtf16(utf16FromAnsi(nativeText));
}

void useSystemDefaultLocale() { SetThreadLocale(GetSystemDefaultLCID()); }

}  // namespace zemra::platform
