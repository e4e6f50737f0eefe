// Running the application as a service: the service manager starts it, the run flow runs on
// the service's thread, and stop or shutdown requests call the main class's static stop().
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/launcher_state.h"
#include "platform/service_manager.h"

namespace zemra {

// The run of the application, which the service's thread takes; its result is the run's.
using RunStep = int (*)(LauncherState& state);

struct ServiceHost {
  LauncherState* launcherState = nullptr;
  RunStep runStep = nullptr;
  std::string serviceName;  // the executable's file name
  // The status last reported. The control handler and the service's thread both report;
  // the mutex keeps each change and its report together, in order.
  platform::ServiceStatus serviceStatus;
  std::mutex statusMutex;
  // One per stop request; joined before the JVM is destroyed, which must not happen under
  // a thread that is about to attach to it.
  std::vector<std::thread> stopThreads;
  std::atomic<int> runResult{-1};  // the result of the run, -1 until it has ended
};

// The service callbacks get no context of their own: they find the host here.
void publishServiceHost(ServiceHost* host);

// Attaches the state and the run step and works out the service name; false when the
// executable's path cannot be obtained.
bool prepareService(LauncherState& state, RunStep runStep, ServiceHost& host);

// Hands the main thread to the service manager until the service has stopped. The exit
// code: the run's result where the manager reads it (POSIX), else 0 (Windows, also for a
// start from a console, where no service runs).
int runServiceDispatcher(ServiceHost& host);

}  // namespace zemra
