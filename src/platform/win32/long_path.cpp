#include "platform/win32/long_path.h"

#include <windows.h>

#include <vector>

#include "platform/win32/wide_text.h"

namespace zemra::platform {
namespace {

// The absolute form, with "." and ".." resolved: the prefixed form takes the path literally.
std::wstring fullPath(const std::wstring& path) {
  std::vector<wchar_t> buffer(path.size() + MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

}  // namespace

std::wstring longPathForm(const std::string& path) {
  // The ANSI calls that make a folder stop 12 characters earlier (room for a file name).
  if (path.size() < MAX_PATH - 12) return {};
  std::wstring full = fullPath(wideFromAnsi(path));  // not const: returned by moving
  if (full.empty() || full.rfind(L"\\\\?\\", 0) == 0) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace zemra::platform
