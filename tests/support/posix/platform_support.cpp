/*
 * POSIX versions of the test helpers that talk to the system: descriptors opened with
 * close-on-exec, environment changes through setenv and unsetenv, a wait on lock files, and the
 * running of a child program to its end. run forks, points the child's standard output at a pipe
 * and optionally its standard error at a stdio file, then execs the program. The parent drains the
 * pipe before it reaps the child, so a child that writes more than the pipe holds does not block.
 * Captured errors are read back from the file after the child has ended.
 */
#include "support/platform_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "support/test_support.h"

namespace zemra::test {

const int kFailureExitCode = 255;

// The low byte, as waitpid reports it: exit(-1) gives -1 & 0xFF = 255, which is kFailureExitCode.
int statusOf(int exitCode) { return exitCode & 0xFF; }

int processId() { return static_cast<int>(getpid()); }

void waitForLockFiles(const std::string& folder) {
  std::error_code failure;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
    if (entry.path().extension() != ".lock") continue;
    // A lock file that cannot be opened is skipped rather than waited on.
    const int lock = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (lock < 0) continue;
    // A shared lock is granted only once no process holds an exclusive one. Each file is retried
    // every 50 ms, and the two-minute deadline is shared by all files, so later files get only
    // what the earlier ones left.
    while (flock(lock, LOCK_SH | LOCK_NB) != 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    close(lock);
  }
}

bool openPipe(int ends[2]) { return pipe2(ends, O_CLOEXEC) == 0; }

int duplicateDescriptor(int descriptor) { return fcntl(descriptor, F_DUPFD_CLOEXEC, 0); }

// dup2 returns the target descriptor on success and -1 on failure.
bool duplicateOnto(int descriptor, int target) { return dup2(descriptor, target) == target; }

long readDescriptor(int descriptor, char* buffer, unsigned size) {
  for (;;) {
    const ssize_t n = read(descriptor, buffer, size);
    // Only a read interrupted by a signal is retried; 0 at end of input and -1 with any other
    // errno go back to the caller.
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

void closeDescriptor(int descriptor) { close(descriptor); }

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

// The narrow encoding is taken to be UTF-8 here, so the text comes back as given.
std::string narrow(const std::string& utf8) { return utf8; }

namespace {

// Standard error goes to a nameless temporary file when `errors` is given, and is read back
// once the child has ended.
ProcessResult run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory, std::FILE* errors) {
  int pipeEnds[2];
  // -1000 marks a child that never started, below any status a child can report.
  if (pipe(pipeEnds) != 0) return {-1000, {}, {}};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], 1);
    if (errors != nullptr) dup2(fileno(errors), 2);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    // 127 when the folder cannot be entered or the program cannot be executed; _exit leaves the
    // stdio buffers and atexit handlers copied from the parent untouched.
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(127);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent must close its own write end, or read would never see end of file.
  close(pipeEnds[1]);
  ProcessResult result;
  char buffer[4096];
  // The loop ends only when read returns 0; a negative return appends nothing and reads again.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) result.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives -1000 minus the signal number, so SIGKILL (9) gives -1009 and
  // cannot be mistaken for an exit status of 0 to 255.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
  if (errors != nullptr) {
    // The child wrote through the same open file, which leaves its offset at the end, so the
    // stream is rewound before it is read.
    std::rewind(errors);
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, errors)) != 0;) {
      result.errors.append(buffer, n);
    }
  }
  return result;
}

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory) {
  return run(program, arguments, workingDirectory, nullptr);
}

ProcessResult runProcessCapturingErrors(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const std::string& workingDirectory) {
  // tmpfile gives a nameless file that goes away when closed; fclose as the deleter closes it on
  // either return.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> errors(std::tmpfile(), &std::fclose);
  if (!errors) return {-1000, {}, {}};
  return run(program, arguments, workingDirectory, errors.get());
}

}  // namespace zemra::test
