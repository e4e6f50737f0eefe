/*
 * Starts a program in the background with its standard output and error sent to files, then lets a
 * test ask whether it runs, count its threads, wait for its exit code or kill it. The constructor
 * does the whole start: it opens both files as inheritable handles, passes them through
 * STARTUPINFO and closes its own copies once the child holds them. The process handle lives in
 * Handle and is closed by Handle's destructor. BackgroundProcess's destructor kills a child that
 * still runs, so a failed test leaves no process behind.
 */
#include "e2e/instance_process.h"

#include <windows.h>
// After <windows.h>, which it needs.
#include <tlhelp32.h>

#include "support/win32/command_line.h"

namespace zemra::test {
namespace {

// Inheritable, because CreateProcessA is called with handle inheritance on and the child must
// write to these handles. CREATE_ALWAYS empties a file left from an earlier run, and the sharing
// flags let the test read the file while the child still writes it.
HANDLE inheritableFile(const std::filesystem::path& path) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA(path.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

struct BackgroundProcess::Handle {
  HANDLE process = nullptr;
  DWORD startError = 0;
  ~Handle() {
    if (process != nullptr) CloseHandle(process);
  }
};

BackgroundProcess::BackgroundProcess(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::filesystem::path& output,
                                     const std::filesystem::path& errors)
    : handle_(std::make_unique<Handle>()) {
  std::string commandLine = commandLineOf(program, arguments);
  HANDLE out = inheritableFile(output);
  HANDLE err = inheritableFile(errors);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  // Standard input is not redirected: the child gets the test's own.
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  // Wine's process creation once failed at once on a loaded CI machine, before the launcher
  // ran a single instruction: a start that fails is tried once more, and the error of the
  // last try is kept.
  for (int attempt = 0; attempt < 2 && !started(); ++attempt) {
    if (attempt > 0) Sleep(200);
    PROCESS_INFORMATION process{};
    if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process)) {
      // Only the process handle is kept; the thread handle is closed at once so that it does not
      // leak.
      CloseHandle(process.hThread);
      handle_->process = process.hProcess;
      handle_->startError = 0;
    } else {
      handle_->startError = GetLastError();
    }
  }
  // The child holds inherited copies of both handles, so closing the parent's copies does not cut
  // off its output.
  CloseHandle(out);
  CloseHandle(err);
}

BackgroundProcess::~BackgroundProcess() {
  if (started() && running()) kill();
}

bool BackgroundProcess::started() const { return handle_->process != nullptr; }

int BackgroundProcess::startError() const { return static_cast<int>(handle_->startError); }

int BackgroundProcess::processId() const {
  return static_cast<int>(GetProcessId(handle_->process));
}

// A wait with zero timeout does not block: WAIT_TIMEOUT means the process has not ended yet.
bool BackgroundProcess::running() {
  return WaitForSingleObject(handle_->process, 0) == WAIT_TIMEOUT;
}

// Takes a snapshot of every thread in the system and counts those owned by this process. It
// returns 0 if the snapshot cannot be taken.
int BackgroundProcess::threadCount() const {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  const DWORD processId = GetProcessId(handle_->process);
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == processId) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

// Blocks until the process ends, so a test that calls this on a child that never exits hangs.
int BackgroundProcess::exitCode() {
  WaitForSingleObject(handle_->process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(handle_->process, &code);
  return static_cast<int>(code);
}

void BackgroundProcess::kill() {
  // Exit code 9 marks a killed process. The wait makes sure the process is gone before kill()
  // returns.
  TerminateProcess(handle_->process, 9);
  WaitForSingleObject(handle_->process, INFINITE);
}

}  // namespace zemra::test
