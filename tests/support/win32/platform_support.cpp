#include "support/platform_support.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <chrono>
#include <filesystem>

#include "support/test_support.h"
#include "support/win32/command_line.h"

namespace zemra::test {

const int kFailureExitCode = -1;

int statusOf(int exitCode) { return exitCode; }

int processId() { return static_cast<int>(GetCurrentProcessId()); }

// The C runtime's descriptors: binary, so that the text is read as it was written.
bool openPipe(int ends[2]) { return _pipe(ends, 1 << 16, _O_BINARY | _O_NOINHERIT) == 0; }

int duplicateDescriptor(int descriptor) { return _dup(descriptor); }

bool duplicateOnto(int descriptor, int target) { return _dup2(descriptor, target) == 0; }

long readDescriptor(int descriptor, char* buffer, unsigned size) {
  return _read(descriptor, buffer, size);
}

void closeDescriptor(int descriptor) { _close(descriptor); }

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
  SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
}

// The tests' own conversions, straight from the system: text that the tests compare with the
// launcher's must not come from the launcher's conversions.
namespace {

std::wstring wideOf(const std::string& text, UINT codePage) {
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::string narrow(const std::string& utf8) {
  const std::wstring wide = wideOf(utf8, CP_UTF8);
  const int wideLength = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, text.data(), length, nullptr, nullptr);
  return text;
}

namespace {

// One argument quoted so that the launcher's own splitting gives it back: there, only quotes
// group and a backslash has no meaning. Programs that split by the C runtime's rules (reg,
// sc) would read a backslash before the closing quote as an escape: give them none.
std::string quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  return "\"" + argument + "\"";
}

}  // namespace

std::string commandLineOf(const std::string& program, const std::vector<std::string>& arguments) {
  std::string commandLine = "\"" + program + "\"";
  for (const std::string& argument : arguments) commandLine += " " + quoted(argument);
  return commandLine;
}

namespace {

struct OwnedHandle {
  HANDLE handle = nullptr;
  ~OwnedHandle() {
    if (handle != nullptr) CloseHandle(handle);
  }
};

// Text read from a handle to its end, without the CR of CR LF.
std::string readToEnd(HANDLE handle) {
  std::string text;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(handle, buffer, sizeof buffer, &n, nullptr) && n > 0) {
    for (DWORD i = 0; i < n; ++i) {
      if (buffer[i] != '\r') text += buffer[i];
    }
  }
  return text;
}

// A file for a child's standard error that the system deletes once it is closed.
HANDLE openErrorsFile(SECURITY_ATTRIBUTES& inheritable) {
  char folder[MAX_PATH];
  char name[MAX_PATH];
  if (GetTempPathA(MAX_PATH, folder) == 0 || GetTempFileNameA(folder, "zem", 0, name) == 0) {
    return nullptr;
  }
  const HANDLE file = CreateFileA(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

// Runs `program` with a command line of UTF-16, as CreateProcessA would make it of narrow
// text.
ProcessResult run(const std::wstring& program, std::wstring commandLine,
                  const std::wstring& workingDirectory, bool captureErrors) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  OwnedHandle errors;
  if (captureErrors && (errors.handle = openErrorsFile(inheritable)) == nullptr) {
    return {-1000, {}, {}};
  }
  OwnedHandle readEnd, writeEnd;
  if (!CreatePipe(&readEnd.handle, &writeEnd.handle, &inheritable, 0)) return {-1000, {}, {}};
  SetHandleInformation(readEnd.handle, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd.handle;
  startup.hStdError = captureErrors ? errors.handle : GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup,
                      &process)) {
    return {-1000 - static_cast<int>(GetLastError()), {}, {}};
  }
  CloseHandle(writeEnd.handle);
  writeEnd.handle = nullptr;
  OwnedHandle processHandle{process.hProcess}, threadHandle{process.hThread};

  ProcessResult result;
  result.output = readToEnd(readEnd.handle);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  result.exitCode = static_cast<int>(exitCode);
  if (captureErrors) {
    SetFilePointer(errors.handle, 0, nullptr, FILE_BEGIN);
    result.errors = readToEnd(errors.handle);
  }
  return result;
}

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory) {
  return run(wideOf(program, CP_ACP), wideOf(commandLineOf(program, arguments), CP_ACP),
             wideOf(workingDirectory, CP_ACP), false);
}

ProcessResult runProcessCapturingErrors(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const std::string& workingDirectory) {
  return run(wideOf(program, CP_ACP), wideOf(commandLineOf(program, arguments), CP_ACP),
             wideOf(workingDirectory, CP_ACP), true);
}

ProcessResult runProcessWithUnicodeArguments(const std::string& program,
                                             const std::vector<std::string>& utf8Arguments) {
  std::wstring commandLine = wideOf(commandLineOf(program, {}), CP_ACP);
  for (const std::string& argument : utf8Arguments) {
    commandLine += L" " + wideOf(quoted(argument), CP_UTF8);
  }
  return run(wideOf(program, CP_ACP), commandLine, {}, false);
}

ProcessResult runProgramAtUnicodePath(const std::filesystem::path& program) {
  return run(program.native(), L"\"" + program.native() + L"\"", program.parent_path().native(),
             true);
}

void waitForLockFiles(const std::string& folder) {
  std::error_code failure;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
    if (entry.path().extension() != ".lock") continue;
    // Held while a process has it open: the lock is a file opened without sharing.
    for (;;) {
      const HANDLE file = CreateFileW(entry.path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      Sleep(50);
    }
  }
}

}  // namespace zemra::test
