// Launchers started in the background, for the single-instance tests: a first instance keeps
// running while later starts come and go.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zemra::test {

// Waits that should end at once get this long before a test gives up on them.
inline constexpr std::chrono::seconds kInstancePatience{60};

// Polls the condition until it holds (true) or the patience has run out (false).
bool eventually(const std::function<bool()>& condition);

// The name of the single-instance channel of the executable at `path`: the path with each
// separator, "/" or "\", as "_".
std::string channelNameOf(const std::string& path);

// A process started with its standard output and standard error in files; a process that
// still runs when the object goes is killed.
class BackgroundProcess {
 public:
  BackgroundProcess(const std::string& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& output, const std::filesystem::path& errors);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool started() const;
  // The system's error number of a start that failed (errno, GetLastError); 0 once started.
  int startError() const;
  // The system's id of the process, for requests that name it (a signal, for one).
  int processId() const;
  bool running();
  // How many threads it has now; 0 once it has ended.
  int threadCount() const;
  // Waits for the end: the exit status as runProcess reports it.
  int exitCode();
  // Ends it at once, as kill -9 or TerminateProcess does.
  void kill();

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace zemra::test
