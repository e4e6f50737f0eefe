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

// One argument in a command line, as the runtime's parser splits it again: in double quotes
// when it is empty or holds a blank or a quote.
std::wstring commandLineArgument(std::wstring_view argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring_view::npos) {
    return std::wstring(argument);
  }
  return inDoubleQuotes(argument);
}

// The handles a detached program inherits, and nothing else: the system's list of them.
class InheritedHandles {
 public:
  explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
      list_ = nullptr;
      return;
    }
    if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                   handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      DeleteProcThreadAttributeList(list_);
      list_ = nullptr;
    }
  }
  InheritedHandles(const InheritedHandles&) = delete;
  InheritedHandles& operator=(const InheritedHandles&) = delete;
  ~InheritedHandles() {
    if (list_ != nullptr) DeleteProcThreadAttributeList(list_);
  }
  LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

 private:
  std::vector<HANDLE> handles_;
  std::vector<char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// A handle that a started process may inherit (only those listed are).
UniqueHandle openInheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inheritable, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  return UniqueHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

}  // namespace

bool startDetached(const DetachedProgram& program, SystemError& error) {
  const std::wstring executable = wideFromAnsi(program.executable);
  std::wstring commandLine = commandLineArgument(executable);
  for (const std::string& argument : program.arguments) {
    commandLine += L' ' + commandLineArgument(wideFromAnsi(argument));
  }
  UniqueHandle input = openInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  UniqueHandle output = program.log.empty() ? openInheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING)
                                            : openInheritable(wideFromAnsi(program.log),
                                                              GENERIC_WRITE, CREATE_ALWAYS);
  if (!input.valid() || !output.valid()) {
    error =
        withContext((program.log.empty() ? std::string("NUL") : program.log) + " cannot be opened",
                    lastSystemError());
    return false;
  }
  std::vector<HANDLE> inherited{input.get(), output.get()};
  // The lock goes with the program: the file stays open, and so locked, as long as one of the
  // two processes has it.
  const HANDLE lock = program.heldLock;
  if (program.heldLock != kNoFileHandle) {
    if (!SetHandleInformation(lock, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
      error = withContext("the lock cannot be handed on", lastSystemError());
      return false;
    }
    inherited.push_back(lock);
  }
  const InheritedHandles handles(std::move(inherited));
  if (handles.list() == nullptr) {
    error = withContext("the handles to hand on cannot be listed", lastSystemError());
    return false;
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = output.get();
  startup.StartupInfo.hStdError = output.get();
  startup.lpAttributeList = handles.list();
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                     DETACHED_PROCESS | CREATE_NO_WINDOW | BELOW_NORMAL_PRIORITY_CLASS |
                         EXTENDED_STARTUPINFO_PRESENT,
                     nullptr, nullptr, &startup.StartupInfo, &process);
  if (program.heldLock != kNoFileHandle) SetHandleInformation(lock, HANDLE_FLAG_INHERIT, 0);
  if (!started) {
    error = withContext(program.executable + " cannot be started", lastSystemError());
    return false;
  }
  UniqueHandle processHandle(process.hProcess);
  UniqueHandle threadHandle(process.hThread);
  return true;
}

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
