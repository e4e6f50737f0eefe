#include "platform/process.h"

#include <windows.h>
#include <shobjidl.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "platform/trace.h"
#include "platform/win32/long_path.h"
#include "platform/win32/unique_handle.h"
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

// The current folder; empty when it cannot be learnt.
std::wstring currentFolder() {
  std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
  const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
  if (length == 0 || length >= folder.size()) return {};
  folder.resize(length);
  return folder;
}

// The name of an environment entry "NAME=value"; a name may begin with "=" (a drive's
// current folder, "=C:=C:\\work").
std::wstring_view nameOf(std::wstring_view entry) { return entry.substr(0, entry.find(L'=', 1)); }

bool sameName(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The block that CreateProcessW takes: the entries in the order of their names, regardless of
// case, as the system keeps them, each closed by a NUL, and the block by one more.
std::wstring environmentBlock(std::vector<std::wstring> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    const std::wstring_view left = nameOf(a);
    const std::wstring_view right = nameOf(b);
    return CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(),
                                static_cast<int>(right.size()), TRUE) == CSTR_LESS_THAN;
  });
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  return block + L'\0';
}

}  // namespace

struct OriginalStart::Native {
  std::wstring executable;
  std::wstring commandLine;
  std::wstring folder;
  std::vector<std::wstring> environment;  // "NAME=value" each
};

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

bool nameApplicationForTaskbar(const std::string& id, SystemError& error) {
  const std::u16string wide = utf16FromUtf8(id);
  const HRESULT result =
      SetCurrentProcessExplicitAppUserModelID(reinterpret_cast<PCWSTR>(wide.c_str()));
  if (SUCCEEDED(result)) {
    trace("App User Model ID set: %s", id.c_str());
    return true;
  }
  error = systemError(static_cast<int>(result));
  return false;
}

OriginalStart OriginalStart::capture(int, char**, const std::string& ownVariable) {
  auto native = std::make_shared<Native>();
  SystemError error;
  // Without its path the start cannot be made again.
  if (!moduleFileName(native->executable, error)) native->executable.clear();
  native->commandLine = GetCommandLineW();
  native->folder = currentFolder();
  OriginalStart start;
  const std::wstring own = wideFromAnsi(ownVariable);
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry != L'\0';
         entry += std::wstring_view(entry).size() + 1) {
      const std::wstring_view text(entry);
      if (sameName(nameOf(text), own)) {
        start.ownValue_ = ansiFromWide(text.substr(own.size() + 1));
      } else {
        native->environment.emplace_back(text);
      }
    }
    FreeEnvironmentStringsW(block);
  }
  SetEnvironmentVariableW(own.c_str(), nullptr);
  start.native_ = std::move(native);
  start.ownVariable_ = ownVariable;
  return start;
}

bool OriginalStart::startAgain(const std::string& value, SystemError& error) const {
  std::vector<std::wstring> entries = native_->environment;
  entries.push_back(wideFromAnsi(ownVariable_ + "=" + value));
  std::wstring environment = environmentBlock(std::move(entries));
  std::wstring commandLine = native_->commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Nothing of this process is inherited; a console launcher's successor shares its console.
  if (!CreateProcessW(native_->executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, environment.data(),
                      native_->folder.empty() ? nullptr : native_->folder.c_str(), &startup,
                      &process)) {
    error =
        withContext(ansiFromWide(native_->executable) + " cannot be started", lastSystemError());
    return false;
  }
  UniqueHandle processHandle(process.hProcess);
  UniqueHandle threadHandle(process.hThread);
  return true;
}

}  // namespace zemra::platform
