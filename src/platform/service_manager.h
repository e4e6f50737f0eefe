// The service manager of the system: it starts the one service of this process, sends it
// control requests and is told the service's state.
//
// Windows: the service control manager (dispatcher, control handler, service status).
// POSIX: a foreground process under a manager such as systemd or a container runtime. The
// dispatcher runs the service on a thread of its own while the calling thread takes SIGTERM,
// SIGINT and SIGHUP as stop requests; the states "running" and "stop pending" are sent as
// READY=1 and STOPPING=1 to the datagram socket that NOTIFY_SOCKET names, when it is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system_error.h"

namespace zemra::platform {

// The values of the Windows service status record, which both halves speak, each set under
// the field that holds it.
// serviceType: the service runs in a process of its own.
inline constexpr std::uint32_t kServiceWin32OwnProcess = 0x10;
// currentState.
enum ServiceState : std::uint32_t {
  kServiceStopped = 1,
  kServiceStopPending = 3,
  kServiceRunning = 4,
};
// controlsAccepted: the requests that reach the handler, one bit each.
enum ServiceAccepted : std::uint32_t {
  kServiceAcceptStop = 1,
  kServiceAcceptShutdown = 4,
};
// win32ExitCode: the run's end is in serviceSpecificExitCode.
inline constexpr std::uint32_t kErrorServiceSpecificError = 1066;
// What a control request asks of the service.
enum ServiceControl : std::uint32_t {
  kServiceControlStop = 1,
  kServiceControlInterrogate = 4,
  kServiceControlShutdown = 5,
};

// What the service manager is told, field by field as in the Windows record.
struct ServiceStatus {
  std::uint32_t serviceType = kServiceWin32OwnProcess;
  std::uint32_t currentState = 0;
  std::uint32_t controlsAccepted = 0;
  std::uint32_t win32ExitCode = 0;
  std::uint32_t serviceSpecificExitCode = 0;
  std::uint32_t checkPoint = 0;
  std::uint32_t waitHint = 0;
};

// Called on a thread of the dispatcher with the service's arguments as native text, the
// service's name first; the service has ended when it returns.
using ServiceMainCallback = void (*)(const std::vector<std::string>& arguments);
// Called with one control code (kServiceControl*) and the status that the process ends with
// when a stop request ends the JVM outright, as the system's own programs end on the request
// (POSIX: 128 plus the stop signal's number; Windows: 0, a service stopped as asked).
using ServiceControlCallback = void (*)(std::uint32_t control, int endStatus);

// Hands the calling thread to the service manager and returns when the service has
// stopped. False, with the system's error, when the process was not started by a service
// manager (Windows: a start from a console); POSIX always runs the service.
bool runServiceDispatcher(const std::string& serviceName, ServiceMainCallback serviceMain,
                          SystemError& error);

// Called by the service main callback before anything else: control requests go to
// `handler` from now on. False, with the system's error, when the manager refuses.
bool registerServiceControlHandler(const std::string& serviceName, ServiceControlCallback handler,
                                   SystemError& error);

// Tells the manager the service's status; stop requests reach the handler only while the
// last status reported accepts them. On POSIX the notification is advisory, as the protocol
// means it: a NOTIFY_SOCKET that cannot be reached does not keep the application from
// running (the manager falls back on its time-outs), so reporting does not fail there.
// `notDelivered` says why a status did not reach the manager; its code is 0 when it did.
bool reportServiceStatus(const ServiceStatus& status, SystemError& notDelivered);

// The name of the service that the service manager started this process as; false when it
// started none. Windows: the service control manager's list of running services names this
// process (a start from a console, or from any other program, is in no entry); it is known
// from the process's start on, before the dispatcher runs, also to a start whose INI file
// cannot say "Application Type=service". POSIX: always false, since a manager starts a
// service as any other process (systemd, a container runtime) and nothing tells it apart.
bool serviceOfThisProcess(std::string& name);

// Whether the manager learns how the run ended from the process's exit code (POSIX) or
// from the reported status alone (Windows, where a service process ends with 0).
bool managerReadsExitCode();

// Holds the stop requests that come before the process knows whether it runs as a service: a
// manager may stop a service in its first milliseconds, before the dispatcher takes the
// requests. Made first thing in the process. POSIX: the stop signals are blocked and ignored,
// and one that comes stays pending; released, the signals act as they would have (a
// non-service start ends as the signal says); handed over, they stay as they are for the
// service's dispatcher, which takes the pending ones. Windows: nothing to hold, the manager's
// requests reach a service through its dispatcher.
class EarlyStopHold {
 public:
  EarlyStopHold();
  ~EarlyStopHold() { release(); }
  EarlyStopHold(const EarlyStopHold&) = delete;
  EarlyStopHold& operator=(const EarlyStopHold&) = delete;

  // Gives back the signals as they were before the hold; a second call does nothing.
  void release();

  // Leaves the held signals to the service's dispatcher for the rest of the process: nothing
  // is given back, not even at the end, where a late signal would otherwise end the process
  // with it instead of the service's result.
  void handOverToService();

 private:
  // The stop signals that this hold blocked, and those it set to be ignored, one bit each
  // (POSIX only).
  [[maybe_unused]] unsigned blocked_ = 0;
  [[maybe_unused]] unsigned ignored_ = 0;
};

}  // namespace zemra::platform
