// The launcher as a foreground service on Linux, with the test playing the service manager:
// it owns the notification socket, starts the launcher, sends stop signals and reads the exit
// status.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "e2e/instance_process.h"
#include "support/test_support.h"

namespace zemra::test {

enum class NotifyAddress { None, File, Abstract };

// The manager's end of NOTIFY_SOCKET.
class NotifyListener {
 public:
  NotifyListener(NotifyAddress kind, const TempFolder& folder);
  ~NotifyListener();
  NotifyListener(const NotifyListener&) = delete;
  NotifyListener& operator=(const NotifyListener&) = delete;

  bool active() const { return socket_ >= 0; }
  // The value of NOTIFY_SOCKET; none without a socket.
  std::optional<std::string> name() const;

  // The next message, or "(nothing)".
  std::string next() const;
  // Whatever came and is still unread, or "(nothing)".
  std::string pending() const;

 private:
  std::string name_;
  int socket_ = -1;
};

// What the trace of a service stopped by a signal while main runs holds, in this order: each
// a whole line or the beginning of one.
std::vector<std::string> stopTrace(const std::string& mainClass);

// The first of `lines` that is not found in `text` after the ones before it; empty when all
// are there in that order.
std::string firstMissingInOrder(const std::string& text, const std::vector<std::string>& lines);

// One service application in a folder of the test's own: the launcher as "app" with its INI
// file, run with the argument "a1", its standard output and its trace kept in files.
class ServiceUnderManager : public testing::Test {
 protected:
  // Writes the INI file of a service whose main class, runtime home, class path and JVM
  // options are given.
  void install(const std::string& mainClass, const std::string& jrePath,
               const std::string& classPath, const std::string& vmParameters = {});

  // Starts the launcher with the manager's environment and the trace on; a manager that
  // listens hears READY=1 first. The Java fixtures find their record file in
  // ZEMRA_SERVICE_RECORD and the file whose existence ends NoStopApp in ZEMRA_SERVICE_RELEASE.
  // The command line's arguments are `arguments`.
  void start(const NotifyListener& manager, const std::vector<std::string>& arguments = {"a1"});

  void stopSignal(int number) const;

  // Stops the service with the signal and waits for its end: a manager that listens hears
  // STOPPING=1 and nothing after it. The exit status, as exitCode() gives it.
  int stopAndWait(const NotifyListener& manager, int number);

  // The exit status once the process has ended by itself; a process that does not end is
  // killed (-1009).
  int exitCode();
  // The same for a process that should end at once: one that has not ended within
  // `patience` is killed.
  int exitCodeWithin(std::chrono::milliseconds patience);

  // The lines the Java fixtures recorded.
  std::vector<std::string> record() const;
  bool recorded(const std::string& line) const;
  std::string trace() const;
  bool traced(const std::string& text) const;
  std::string output() const;

  TempFolder folder_;
  std::optional<BackgroundProcess> process_;
};

}  // namespace zemra::test
