#include "platform/win32/long_path.h"

#include <windows.h>

#include <string_view>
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

// The short (8.3) name of the last part of `path`, as the system gives it (the long one when
// the volume makes no short names); empty when the system cannot find it.
std::wstring shortNameOf(const std::wstring& path) {
  std::vector<wchar_t> buffer(path.size() + 1);
  for (;;) {
    const DWORD length =
        GetShortPathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      const std::wstring_view shortPath(buffer.data(), length);
      return std::wstring(shortPath.substr(shortPath.find_last_of(L'\\') + 1));
    }
    buffer.resize(length);
  }
}

// The folders of `path` up to `end` (the position of the file name) in names the code page
// holds, each with its separator; false when a folder has no such name.
bool foldersInAnsiNames(const std::wstring& path, std::size_t end, std::wstring& folders) {
  for (std::size_t start = 0; start < end;) {
    const std::size_t separator = path.find(L'\\', start);
    std::wstring name = path.substr(start, separator - start);
    std::string unused;
    if (!exactAnsiFromWide(name, unused)) {
      name = shortNameOf(path.substr(0, separator));
      if (name.empty()) return false;
    }
    folders += name + L'\\';
    start = separator + 1;
  }
  return true;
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

AnsiPathForm ansiPathOf(const std::wstring& path, std::string& ansi) {
  if (exactAnsiFromWide(path, ansi)) return AnsiPathForm::Long;
  const std::size_t fileName = path.find_last_of(L'\\') + 1;
  std::wstring shortened;
  if (foldersInAnsiNames(path, fileName, shortened) &&
      exactAnsiFromWide(shortened + path.substr(fileName), ansi)) {
    return AnsiPathForm::ShortFolderNames;
  }
  ansi = ansiFromWide(path);
  return AnsiPathForm::Lost;
}

}  // namespace zemra::platform
