/*
 * Starts a program in a forked child with standard output and error written to two files, and lets
 * the parent poll it, count its threads, wait for it or kill it. The Handle keeps the pid, fork's
 * errno and the first status that waitpid reports. Once a status is stored, running and exitCode
 * reuse it instead of waiting again, so the child is reaped once.
 */
#include "e2e/instance_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>

namespace zemra::test {

struct BackgroundProcess::Handle {
  pid_t pid = -1;
  std::optional<int> status;
  int startError = 0;
};

BackgroundProcess::BackgroundProcess(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::filesystem::path& output,
                                     const std::filesystem::path& errors)
    : handle_(std::make_unique<Handle>()) {
  handle_->pid = fork();
  if (handle_->pid < 0) handle_->startError = errno;
  // The parent returns here after a successful fork and also when fork failed with pid -1; only
  // the child, with pid 0, goes on.
  if (handle_->pid != 0) return;
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // _exit skips atexit handlers and stdio flushing in the child; 127 marks any failure to redirect
  // or exec.
  if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

BackgroundProcess::~BackgroundProcess() {
  if (started() && running()) kill();
}

bool BackgroundProcess::started() const { return handle_->pid > 0; }

int BackgroundProcess::startError() const { return handle_->startError; }

int BackgroundProcess::processId() const { return static_cast<int>(handle_->pid); }

bool BackgroundProcess::running() {
  int status = 0;
  if (handle_->status) return false;
  // WNOHANG gives 0 while the child still runs; any other result stores the status.
  if (waitpid(handle_->pid, &status, WNOHANG) == 0) return true;
  handle_->status = status;
  return false;
}

int BackgroundProcess::threadCount() const {
  std::error_code error;
  int count = 0;
  // Each entry under /proc/<pid>/task is one thread; if the folder cannot be read, the count is 0.
  for (std::filesystem::directory_iterator task("/proc/" + std::to_string(handle_->pid) + "/task",
                                                error);
       !error && task != std::filesystem::directory_iterator(); task.increment(error)) {
    ++count;
  }
  return count;
}

int BackgroundProcess::exitCode() {
  if (!handle_->status) {
    int status = 0;
    waitpid(handle_->pid, &status, 0);
    handle_->status = status;
  }
  const int status = *handle_->status;
  // Exit 3 gives 3; death by SIGKILL (signal 9) gives -1000 - 9 = -1009.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
}

void BackgroundProcess::kill() {
  ::kill(handle_->pid, SIGKILL);
  // Waits for the killed child, so that its status is stored.
  exitCode();
}

}  // namespace zemra::test
