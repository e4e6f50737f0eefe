// Running the application as a service: the service manager starts it, the run flow runs on
// the service's thread, and stop or shutdown requests call the main class's static stop().
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "jvm/java_session.h"
#include "platform/service_manager.h"

namespace zemra {

// The run of the application, which the service's thread takes with the service manager's
// arguments (to follow the command line's); its result is the run's.
using RunStep = std::function<int(const std::vector<std::string>& serviceArguments)>;

// What the stop thread shares with the service's end. While the thread is attached to the
// JVM, or about to be, a destruction of the JVM that ends meanwhile may hold it for good:
// nobody may wait for it then. It is let go instead, and a thread let go never touches the
// host again, which is gone by the time such a JVM lets the thread return, if ever.
struct StopThreadLease {
  std::mutex mutex;
  bool inJvm = false;
  bool letGo = false;
};

struct ServiceHost {
  JavaSession* session = nullptr;  // the JVM that stop requests call into
  RunStep runStep;
  std::string serviceName;  // the executable's file name
  // The status last reported. The control handler and the service's thread both report;
  // the mutex keeps each change and its report together, in order.
  platform::ServiceStatus serviceStatus;
  std::mutex statusMutex;
  std::condition_variable statusChanged;  // told when the service is reported stopped
  // One thread serves the stop requests, one at a time, from the first request until the JVM
  // has been destroyed (after main, the application's other threads may keep it for long: a
  // server's). The requests that come while it serves one are served once after it. Guarded
  // by the status mutex:
  std::thread stopThread;
  std::condition_variable stopRequestArrived;  // also told when the JVM is gone
  bool stopRequested = false;                  // a request waits for the stop thread
  bool jvmGone = false;                        // destroyed, or never created: nothing to stop
  // Shared with the stop thread, which may outlive the host (see StopThreadLease).
  std::shared_ptr<StopThreadLease> stopThreadLease;
  int stopEndStatus = 0;  // the status with which a request that ends the JVM ends it
  // The stop thread's own: stop() threw, later requests end the JVM instead.
  bool stopFailed = false;
  // Guarded by the status mutex: stop() has been called.
  bool stopCalled = false;
  // Set when the run has ended (main has returned): a stop request then ends the JVM.
  std::atomic<bool> runEnded{false};
  // Advances the check point from the first stop request until the service has stopped.
  std::thread stopProgressThread;
  std::atomic<int> runResult{-1};  // the result of the run, -1 until it has ended
};

// The service callbacks get no context of their own: they find the host here.
void publishServiceHost(ServiceHost* host);

// Attaches the session and the run step and names the service.
void prepareService(JavaSession& session, RunStep runStep, std::string serviceName,
                    ServiceHost& host);

// Hands the main thread to the service manager until the service has stopped. The exit
// code: the run's result where the manager reads it (POSIX), else 0 (Windows, also for a
// start from a console, where no service runs).
int runServiceDispatcher(ServiceHost& host);

}  // namespace zemra
