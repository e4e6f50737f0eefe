#include "service/service_host.h"

#include <jni.h>

#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "jvm/attached_thread.h"
#include "jvm/jni_calls.h"
#include "platform/process.h"
#include "platform/trace.h"

namespace zemra {
namespace {

using platform::kErrorServiceSpecificError;
using platform::kServiceAcceptShutdown;
using platform::kServiceAcceptStop;
using platform::kServiceControlInterrogate;
using platform::kServiceControlShutdown;
using platform::kServiceControlStop;
using platform::kServiceRunning;
using platform::kServiceStopped;
using platform::kServiceStopPending;
using platform::ServiceStatus;

constexpr std::uint32_t kStopWaitHintMilliseconds = 3000;
// While a stop is pending the check point advances this often, well within the wait hint:
// the manager takes a service whose check point stands still past the hint for hung.
constexpr std::chrono::milliseconds kCheckPointInterval{1000};

ServiceHost* publishedHost = nullptr;

const char* stateName(std::uint32_t state) {
  switch (state) {
    case kServiceStopped:
      return "stopped";
    case kServiceStopPending:
      return "stop pending";
    case kServiceRunning:
      return "running";
    default:
      return "unknown";
  }
}

const char* controlName(std::uint32_t control) {
  switch (control) {
    case kServiceControlStop:
      return "stop";
    case kServiceControlShutdown:
      return "shutdown";
    case kServiceControlInterrogate:
      return "interrogate";
    default:
      return "other";
  }
}

// The main class's static stop(), null (with no exception pending) when it has none.
jmethodID findStop(JNIEnv* env, const JavaSession& session, jclass& mainClass) {
  std::string javaName;
  mainClass = findClassByNativeName(env, session.strings(), session.mainClass(), javaName);
  jmethodID stop =
      mainClass == nullptr ? nullptr : env->GetStaticMethodID(mainClass, "stop", "()V");
  // A class without stop() is one way to write a service, not a fault to describe.
  if (stop == nullptr) env->ExceptionClear();
  return stop;
}

}  // namespace

bool ServiceHost::reportStatus() {
  const ServiceStatus& status = serviceStatus_;
  platform::SystemError error;
  if (!platform::reportServiceStatus(status, error)) {
    trace("service: the service manager refused the state %s (error %d: %s)",
          stateName(status.currentState), error.code, error.text.c_str());
    return false;
  }
  if (error.code != 0) {
    trace("service: the service manager was not told of the state %s (error %d: %s)",
          stateName(status.currentState), error.code, error.text.c_str());
  } else {
    trace("service: reported %s (exit code %u, service-specific %u, wait hint %u, check point %u)",
          stateName(status.currentState), status.win32ExitCode, status.serviceSpecificExitCode,
          status.waitHint, status.checkPoint);
  }
  return true;
}

// Calls stop(), or, when the main class has none or its stop() has thrown, ends the JVM as the
// runtime ends on a stop signal: System.exit runs the shutdown hooks and ends the process with
// `endStatus`.
void ServiceHost::serveStopRequest(JNIEnv* env, int endStatus) {
  const std::string& mainClass = session_->mainClass();
  jclass mainClassObject = nullptr;
  jmethodID stop = stopFailed_ ? nullptr : findStop(env, *session_, mainClassObject);
  if (stop == nullptr) {
    trace(stopFailed_ ? "service: %s.stop() has thrown: ending the JVM with %d"
                      : "service: %s has no static stop(): ending the JVM with %d",
          mainClass.c_str(), endStatus);
    exitThroughSystemExit(env, endStatus);
    return;
  }
  trace("service: calling %s.stop()", mainClass.c_str());
  {
    MutexLock lock(statusMutex_);
    stopCalled_ = true;
  }
  env->CallStaticVoidMethodA(mainClassObject, stop, nullptr);
  // Described once: a later request ends the JVM instead of calling it again.
  stopFailed_ = describePendingException(env);
}

// A request that comes before the JVM exists waits for it. Once main has returned, the JVM
// lives on while the application's other non-daemon threads run (a server's workers): a
// request then ends it as `java` ends on the signal. False when the thread is to end at once,
// without touching the host again: the service's end may have let it go.
bool ServiceHost::serveWhenAttached(StopThreadLease& lease, int endStatus) {
  JavaSession& session = *session_;
  if (session.vm() == nullptr) trace("service: the stop request waits for the JVM");
  JavaVM* vm = session.waitForVm();
  bool afterMain = false;
  {
    MutexLock lock(statusMutex_);
    if (vm == nullptr || jvmGone_) {
      trace("service: the JVM has ended: the stop request is not served");
      return true;
    }
    afterMain = runEnded_;
    // A main that returned on stop() is the stop asked for: the JVM is ending as it should.
    if (afterMain && stopCalled_) {
      trace("service: main has returned on stop(): the request is not served");
      return true;
    }
    const MutexLock leaseLock(lease.mutex);
    lease.inJvm = true;
  }
  {
    // Attached for this request alone, as a thread that the JVM's destruction waits for.
    AttachedThread thread(vm);
    if (thread.env() == nullptr) {
      trace("service: the stop thread cannot attach to the JVM");
      return false;
    }
    if (afterMain) {
      trace("service: main has returned and other threads keep the JVM: ending it with %d",
            endStatus);
      exitThroughSystemExit(thread.env(), endStatus);
      return false;
    }
    serveStopRequest(thread.env(), endStatus);
  }
  // Out of the JVM only once detached: stop() may have let main return, and a destruction
  // that ends while this thread detaches holds it for good.
  const MutexLock leaseLock(lease.mutex);
  lease.inJvm = false;
  return !lease.letGo;
}

// Waits for the next request and takes it, with the status it ends the JVM with; false once
// the JVM is gone with no request waiting.
bool ServiceHost::takeStopRequest(int& endStatus) {
  MutexLock lock(statusMutex_);
  stopRequestArrived_.wait(statusMutex_,
                           [this]() REQUIRES(statusMutex_) { return stopRequested_ || jvmGone_; });
  if (!stopRequested_) return false;
  stopRequested_ = false;
  endStatus = stopEndStatus_;
  return true;
}

// `lease` is the thread's own copy, kept by std::thread until this returns: it outlives the
// host when the thread is let go.
void ServiceHost::serveStopRequests(const std::shared_ptr<StopThreadLease>& lease) {
  int endStatus = 0;
  while (takeStopRequest(endStatus)) {
    if (!serveWhenAttached(*lease, endStatus)) return;
  }
}

// A burst of requests while stop() runs leaves one waiting, not a thread each.
void ServiceHost::requestStop(int endStatus) {
  stopRequested_ = true;
  stopEndStatus_ = endStatus;
  stopRequestArrived_.notifyOne();
  if (stopThread_.joinable()) return;
  try {
    auto lease = std::make_shared<StopThreadLease>();
    stopThread_ = std::thread(&ServiceHost::serveStopRequests, this, lease);
    stopThreadLease_ = std::move(lease);
  } catch (const std::system_error& failure) {
    trace("service: no stop thread (%s)", failure.what());
  }
}

// Until the service is reported stopped, the check point advances: the stop may take long
// (stop() itself, the rest of main, shutdown hooks, the application's last threads).
void ServiceHost::reportStopProgress() {
  MutexLock lock(statusMutex_);
  while (!statusChanged_.waitUntil(
      statusMutex_, std::chrono::steady_clock::now() + kCheckPointInterval,
      [this]() REQUIRES(statusMutex_) { return serviceStatus_.currentState == kServiceStopped; })) {
    ++serviceStatus_.checkPoint;
    reportStatus();
  }
}

void ServiceHost::startStopProgress() {
  if (stopProgressThread_.joinable()) return;
  try {
    stopProgressThread_ = std::thread(&ServiceHost::reportStopProgress, this);
  } catch (const std::system_error& failure) {
    trace("service: no thread reports the stop's progress (%s)", failure.what());
  }
}

void ServiceHost::controlHandler(std::uint32_t control, int endStatus) {
  publishedHost->handleControl(control, endStatus);
}

void ServiceHost::handleControl(std::uint32_t control, int endStatus) {
  trace("service: control request %u (%s)", control, controlName(control));
  MutexLock lock(statusMutex_);
  ServiceStatus& status = serviceStatus_;
  const bool stopRequest = control == kServiceControlStop || control == kServiceControlShutdown;
  if (!stopRequest || status.currentState == kServiceStopped) {
    // Also a stop request once the run has ended: the status stands.
    reportStatus();
    return;
  }
  // A further request while the stop is pending keeps the progress made: the check point
  // never goes back.
  if (status.currentState != kServiceStopPending) status.checkPoint = 0;
  status.win32ExitCode = 0;
  status.currentState = kServiceStopPending;
  status.waitHint = kStopWaitHintMilliseconds;
  if (reportStatus()) {
    requestStop(endStatus);
    startStopProgress();
  }
}

// The run's result is what the service manager's recovery actions act on: a failed run
// must not look like a clean stop.
void ServiceHost::reportStopped(int runResult) {
  MutexLock lock(statusMutex_);
  ServiceStatus& status = serviceStatus_;
  status.currentState = kServiceStopped;
  status.win32ExitCode = runResult == 0 ? 0 : kErrorServiceSpecificError;
  status.serviceSpecificExitCode = static_cast<std::uint32_t>(runResult);
  // No operation is pending any more.
  status.checkPoint = 0;
  status.waitHint = 0;
  reportStatus();
  statusChanged_.notifyAll();
}

bool ServiceHost::reportRunning() {
  MutexLock lock(statusMutex_);
  serviceStatus_ = ServiceStatus{};
  serviceStatus_.currentState = kServiceRunning;
  serviceStatus_.controlsAccepted = kServiceAcceptStop | kServiceAcceptShutdown;
  return reportStatus();
}

// The JVM is gone: the stop thread ends, and one started from now on ends at once. A stop
// thread that attached while the JVM's destruction ended is held by the JVM for good: it is
// let go, and ends with the process.
void ServiceHost::endStopThread() {
  std::thread thread;
  bool heldByTheJvm = false;
  {
    MutexLock lock(statusMutex_);
    jvmGone_ = true;
    stopRequestArrived_.notifyAll();
    thread.swap(stopThread_);
    if (stopThreadLease_) {
      StopThreadLease& lease = *stopThreadLease_;
      const MutexLock leaseLock(lease.mutex);
      heldByTheJvm = lease.inJvm;
      lease.letGo = heldByTheJvm;
    }
  }
  if (!thread.joinable()) return;
  if (heldByTheJvm) {
    trace("service: the stop thread came as the JVM ended and is left to the process's end");
    thread.detach();
  } else {
    thread.join();
  }
}

void JNICALL ServiceHost::exitHook(jint status) {
  if (publishedHost != nullptr) publishedHost->reportExit(status);
}

// The JVM calls this when System.exit ends it, whether the application or a stop request
// called it, once the shutdown hooks have run; the process ends right after. The service is
// reported stopped first, with the status as the run's result: the Windows manager would
// otherwise see a service that vanished.
void ServiceHost::reportExit(jint status) {
  trace("service: the JVM ends the process with %d", static_cast<int>(status));
  runResult_ = status;
  reportStopped(status);
}

void ServiceHost::serviceMain(const std::vector<std::string>& arguments) {
  publishedHost->runService(arguments);
}

void ServiceHost::runService(const std::vector<std::string>& arguments) {
  trace("service: %s starts", serviceName_.c_str());
  platform::SystemError error;
  if (!platform::registerServiceControlHandler(serviceName_, controlHandler, error)) {
    trace("service: the control handler was refused (error %d: %s)", error.code,
          error.text.c_str());
    return;
  }
  // Running before the JVM exists: there is no start-pending phase.
  if (!reportRunning()) return;
  // The service manager hands its arguments over as native text; the command line's are
  // held in the launcher's own form, which these join.
  std::vector<std::string> serviceArguments;
  serviceArguments.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    serviceArguments.push_back(platform::argumentOfNativeText(argument));
  }
  const int result = runStep_(serviceArguments);
  runResult_ = result;
  trace("service: the run has ended with %d", result);
  runEnded_ = true;
  // The manager may end the process as soon as it hears "stopped": the JVM is destroyed
  // first, so that the shutdown hooks and the application's last non-daemon threads finish.
  // Stop requests are served until then.
  session_->destroy();
  session_->finish(result);
  endStopThread();
  reportStopped(result);
}

void ServiceHost::joinStopProgress() {
  std::thread progress;
  {
    MutexLock lock(statusMutex_);
    progress.swap(stopProgressThread_);
  }
  if (progress.joinable()) progress.join();
}

void publishServiceHost(ServiceHost* host) { publishedHost = host; }

void ServiceHost::prepare(JavaSession& session, RunStep runStep, std::string serviceName) {
  session_ = &session;
  session.setExitHook(exitHook);
  runStep_ = std::move(runStep);
  serviceName_ = std::move(serviceName);
}

int ServiceHost::runDispatcher() {
  trace("service: handing the main thread to the service manager as %s", serviceName_.c_str());
  platform::SystemError error;
  if (!platform::runServiceDispatcher(serviceName_, serviceMain, error)) {
    trace("service: no service manager started this process (error %d: %s)", error.code,
          error.text.c_str());
  }
  endStopThread();
  joinStopProgress();
  return platform::managerReadsExitCode() ? runResult_.load() : 0;
}

}  // namespace zemra
