#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/posix/descriptor_io.h"
#include "platform/posix/unique_fd.h"
#include "platform/trace.h"

extern char** environ;

namespace zemra::platform {
namespace {

// The current folder; empty when it cannot be learnt (it was removed).
std::string currentFolder() {
  char* folder = getcwd(nullptr, 0);
  if (folder == nullptr) return {};
  std::string path(folder);
  std::free(folder);
  return path;
}

// The texts as the vector of pointers, closed by a null, that exec takes.
std::vector<char*> execVector(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Every descriptor from 3 on, as the JVM or a library may have opened one without the flag.
bool closeEachOnExec(SystemError& error) {
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return true;
  // A kernel before 5.11: each one open, as the process's descriptor folder lists them.
  DIR* listing = opendir("/proc/self/fd");
  if (listing == nullptr) {
    error = withContext("the open descriptors cannot be listed", lastSystemError());
    return false;
  }
  while (const dirent* entry = readdir(listing)) {
    const int descriptor = std::atoi(entry->d_name);
    if (descriptor > 2 && descriptor != dirfd(listing)) fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  }
  closedir(listing);
  return true;
}

// The niceness of a detached program: below every interactive start.
constexpr int kDetachedNiceness = 10;

// The standard streams of a detached program, opened before the fork.
struct DetachedStreams {
  UniqueFd input;
  UniqueFd output;
};

bool openDetachedStreams(const std::string& log, DetachedStreams& streams, SystemError& error) {
  streams.input.reset(open("/dev/null", O_RDONLY | O_CLOEXEC | O_NOCTTY));
  // A link at the log's place would make this process write a file elsewhere.
  streams.output.reset(log.empty() ? open("/dev/null", O_WRONLY | O_CLOEXEC | O_NOCTTY)
                                   : open(log.c_str(),
                                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK |
                                              O_CLOEXEC | O_NOCTTY,
                                          0600));
  if (!streams.input.valid() || !streams.output.valid()) {
    error = withContext((log.empty() ? std::string("/dev/null") : log) + " cannot be opened",
                        lastSystemError());
    return false;
  }
  return true;
}

// In the grandchild, which only makes system calls until it runs the program: its streams, its
// priority, the descriptors it keeps. Returns only when the program cannot be run, with errno.
void runDetached(const DetachedStreams& streams, FileHandle heldLock, char* const* arguments) {
  sigset_t none;
  sigemptyset(&none);
  pthread_sigmask(SIG_SETMASK, &none, nullptr);
  setpriority(PRIO_PROCESS, 0, kDetachedNiceness);
  if (dup2(streams.input.get(), 0) < 0 || dup2(streams.output.get(), 1) < 0 ||
      dup2(streams.output.get(), 2) < 0) {
    return;
  }
  SystemError ignored;
  if (!closeEachOnExec(ignored)) return;
  // The lock goes with the program: the open file it belongs to stays open, and locked, as long
  // as one of the two processes has it.
  if (heldLock != kNoFileHandle && fcntl(heldLock, F_SETFD, 0) != 0) return;
  execv(arguments[0], arguments);
}

}  // namespace

bool startDetached(const DetachedProgram& program, SystemError& error) {
  DetachedStreams streams;
  if (!openDetachedStreams(program.log, streams, error)) return false;
  std::vector<std::string> words{program.executable};
  words.insert(words.end(), program.arguments.begin(), program.arguments.end());
  const std::vector<char*> arguments = execVector(words);
  // The grandchild's errno when it cannot run the program; closed without a word when it runs.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = withContext("a pipe cannot be made", lastSystemError());
    return false;
  }
  UniqueFd reading(report[0]);
  UniqueFd writing(report[1]);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    error = withContext(program.executable + " cannot be started", lastSystemError());
    return false;
  }
  if (child == 0) {
    // The child leaves the session and ends at once; its child, which nobody waits for, is the
    // init process's to collect.
    if (setsid() < 0) _exit(1);
    const pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    runDetached(streams, program.heldLock, arguments.data());
    const int failure = errno;
    (void)!write(writing.get(), &failure, sizeof failure);
    _exit(127);
  }
  writing.reset();
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = withContext(program.executable + " cannot be started in a session of its own",
                        systemError(EAGAIN));
    return false;
  }
  int failure = 0;
  if (readExactly(reading.get(), &failure, sizeof failure)) {
    error = withContext(program.executable + " cannot be started", systemError(failure));
    return false;
  }
  return true;
}

struct OriginalStart::Native {
  std::string executable;
  std::vector<std::string> arguments;
  std::string folder;
  std::vector<std::string> environment;  // "NAME=value" each
  sigset_t blockedSignals;
};

bool executablePath(std::string& path, SystemError& error) {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
    error = length < 0 ? lastSystemError() : systemError(ENAMETOOLONG);
    return false;
  }
  path.assign(buffer, static_cast<std::size_t>(length));
  return true;
}

bool wholeCommandLine(std::u16string&) { return false; }

std::string nativeTextOfArgument(const std::string& argument) { return argument; }

std::string argumentOfNativeText(const std::string& nativeText) { return nativeText; }

void useSystemDefaultLocale() {}

bool nameApplicationForTaskbar(const std::string& id, SystemError&) {
  trace("App User Model ID \"%s\" ignored: this system's taskbars take no such name", id.c_str());
  return true;
}

OriginalStart OriginalStart::capture(int argc, char** argv, const std::string& ownVariable) {
  auto native = std::make_shared<Native>();
  SystemError error;
  // Without its path (a removed executable) the start cannot be made again.
  if (!executablePath(native->executable, error)) native->executable.clear();
  native->arguments.assign(argv, argv + argc);
  native->folder = currentFolder();
  OriginalStart start;
  const std::string prefix = ownVariable + "=";
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::strncmp(*variable, prefix.c_str(), prefix.size()) == 0) {
      start.ownValue_ = *variable + prefix.size();
    } else {
      native->environment.emplace_back(*variable);
    }
  }
  unsetenv(ownVariable.c_str());
  pthread_sigmask(SIG_BLOCK, nullptr, &native->blockedSignals);
  start.native_ = std::move(native);
  start.ownVariable_ = ownVariable;
  return start;
}

bool OriginalStart::startAgain(const std::string& value, SystemError& error) const {
  std::vector<std::string> arguments = native_->arguments;
  std::vector<std::string> environment = native_->environment;
  environment.push_back(ownVariable_ + "=" + value);
  if (!native_->folder.empty() && chdir(native_->folder.c_str()) != 0) {
    error = withContext(native_->folder + " cannot be entered", lastSystemError());
    return false;
  }
  if (!closeEachOnExec(error)) return false;
  pthread_sigmask(SIG_SETMASK, &native_->blockedSignals, nullptr);
  // What the launcher has written so far must not be lost with the process image.
  std::fflush(nullptr);
  execve(native_->executable.c_str(), execVector(arguments).data(), execVector(environment).data());
  error = withContext(native_->executable + " cannot be started", lastSystemError());
  return false;
}

}  // namespace zemra::platform
