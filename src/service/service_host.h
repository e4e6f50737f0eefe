// Running the application as a service: the service manager starts it, the run flow runs on
// the service's thread, and stop or shutdown requests call the main class's static stop().
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "jvm/java_session.h"
#include "platform/mutex.h"
#include "platform/service_manager.h"
#include "platform/thread_safety.h"

namespace zemra {

// The run of the application, which the service's thread takes with the service manager's
// arguments (to follow the command line's); its result is the run's.
using RunStep = std::function<int(const std::vector<std::string>& serviceArguments)>;

class ServiceHost {
 public:
  ServiceHost() = default;
  ServiceHost(const ServiceHost&) = delete;
  ServiceHost& operator=(const ServiceHost&) = delete;

  // Attaches the session and the run step and names the service.
  void prepare(JavaSession& session, RunStep runStep, std::string serviceName);

  // Hands the main thread to the service manager until the service has stopped. The exit
  // code: the run's result where the manager reads it (POSIX), else 0 (Windows, also for a
  // start from a console, where no service runs).
  int runDispatcher() EXCLUDES(statusMutex_);

 private:
  // What the stop thread shares with the service's end. While the thread is attached to the
  // JVM, or about to be, a destruction of the JVM that ends meanwhile may hold it for good:
  // nobody may wait for it then. It is let go instead, and a thread let go never touches the
  // host again, which is gone by the time such a JVM lets the thread return, if ever.
  struct StopThreadLease {
    Mutex mutex;
    bool inJvm GUARDED_BY(mutex) = false;
    bool letGo GUARDED_BY(mutex) = false;
  };

  // The callbacks of the service manager and of the JVM get no context of their own: they
  // find the published host (publishServiceHost).
  static void serviceMain(const std::vector<std::string>& arguments);
  static void controlHandler(std::uint32_t control, int endStatus);
  static void JNICALL exitHook(jint status);

  void runService(const std::vector<std::string>& arguments) EXCLUDES(statusMutex_);
  void handleControl(std::uint32_t control, int endStatus) EXCLUDES(statusMutex_);
  void reportExit(jint status) EXCLUDES(statusMutex_);

  // Reports `serviceStatus_`.
  bool reportStatus() REQUIRES(statusMutex_);
  bool reportRunning() EXCLUDES(statusMutex_);
  void reportStopped(int runResult) EXCLUDES(statusMutex_);

  void requestStop(int endStatus) REQUIRES(statusMutex_);
  void serveStopRequests(const std::shared_ptr<StopThreadLease>& lease) EXCLUDES(statusMutex_);
  bool takeStopRequest(int& endStatus) EXCLUDES(statusMutex_);
  bool serveWhenAttached(StopThreadLease& lease, int endStatus) EXCLUDES(statusMutex_);
  void serveStopRequest(JNIEnv* env, int endStatus) EXCLUDES(statusMutex_);
  void endStopThread() EXCLUDES(statusMutex_);

  void startStopProgress() REQUIRES(statusMutex_);
  void reportStopProgress() EXCLUDES(statusMutex_);
  void joinStopProgress() EXCLUDES(statusMutex_);

  // Set by `prepare`, before the dispatcher starts the other threads.
  JavaSession* session_ = nullptr;  // the JVM that stop requests call into
  RunStep runStep_;
  std::string serviceName_;  // the executable's file name

  // The control handler and the service's thread both report the status; the mutex keeps
  // each change and its report together, in order.
  Mutex statusMutex_;
  platform::ServiceStatus serviceStatus_ GUARDED_BY(statusMutex_);  // the status last reported
  ConditionVariable statusChanged_;  // told when the service is reported stopped
  // One thread serves the stop requests, one at a time, from the first request until the JVM
  // has been destroyed (after main, the application's other threads may keep it for long: a
  // server's). The requests that come while it serves one are served once after it.
  std::thread stopThread_ GUARDED_BY(statusMutex_);
  ConditionVariable stopRequestArrived_;                 // also told when the JVM is gone
  bool stopRequested_ GUARDED_BY(statusMutex_) = false;  // a request waits for the stop thread
  // Destroyed, or never created: nothing to stop.
  bool jvmGone_ GUARDED_BY(statusMutex_) = false;
  // Shared with the stop thread, which may outlive the host (see StopThreadLease).
  std::shared_ptr<StopThreadLease> stopThreadLease_ GUARDED_BY(statusMutex_);
  // The status with which a request that ends the JVM ends it.
  int stopEndStatus_ GUARDED_BY(statusMutex_) = 0;
  bool stopCalled_ GUARDED_BY(statusMutex_) = false;  // stop() has been called
  // The stop thread's own: stop() threw, later requests end the JVM instead.
  bool stopFailed_ = false;
  // Set when the run has ended (main has returned): a stop request then ends the JVM.
  std::atomic<bool> runEnded_{false};
  // Advances the check point from the first stop request until the service has stopped.
  std::thread stopProgressThread_ GUARDED_BY(statusMutex_);
  std::atomic<int> runResult_{-1};  // the result of the run, -1 until it has ended
};

// The service callbacks get no context of their own: they find the host here.
void publishServiceHost(ServiceHost* host);

}  // namespace zemra
