#include <windows.h>

#include "support/platform_support.h"
#include "support/test_support.h"

namespace zemra::test {

const int kFailureExitCode = -1;

int processId() { return static_cast<int>(GetCurrentProcessId()); }

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
  SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
}

std::string narrow(const std::string& utf8) {
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), wideLength);
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, text.data(), length, nullptr, nullptr);
  return text;
}

namespace {

// One argument quoted so that the child's own splitting gives it back.
std::string quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  return "\"" + argument + "\"";
}

struct OwnedHandle {
  HANDLE handle = nullptr;
  ~OwnedHandle() {
    if (handle != nullptr) CloseHandle(handle);
  }
};

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  OwnedHandle readEnd, writeEnd;
  if (!CreatePipe(&readEnd.handle, &writeEnd.handle, &inheritable, 0)) return {-1000, {}};
  SetHandleInformation(readEnd.handle, HANDLE_FLAG_INHERIT, 0);

  std::string commandLine = "\"" + program + "\"";
  for (const std::string& argument : arguments) commandLine += " " + quoted(argument);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd.handle;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup,
                      &process)) {
    return {-1000 - static_cast<int>(GetLastError()), {}};
  }
  CloseHandle(writeEnd.handle);
  writeEnd.handle = nullptr;
  OwnedHandle processHandle{process.hProcess}, threadHandle{process.hThread};

  ProcessResult result;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(readEnd.handle, buffer, sizeof buffer, &n, nullptr) && n > 0) {
    for (DWORD i = 0; i < n; ++i) {
      if (buffer[i] != '\r') result.output += buffer[i];
    }
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  result.exitCode = static_cast<int>(exitCode);
  return result;
}

}  // namespace zemra::test
