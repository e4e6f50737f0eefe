#include "service/service_host.h"

#include <jni.h>

#include <chrono>
#include <system_error>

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

// Reports `host.serviceStatus`; the caller holds the status mutex.
bool reportStatus(const ServiceHost& host) {
  const ServiceStatus& status = host.serviceStatus;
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

// Calls stop(), or, when the main class has none or its stop() has thrown, ends the JVM as the
// runtime ends on a stop signal: System.exit runs the shutdown hooks and ends the process with
// `endStatus`.
void serveStopRequest(ServiceHost& host, JNIEnv* env, int endStatus) {
  const std::string& mainClass = host.session->mainClass();
  jclass mainClassObject = nullptr;
  jmethodID stop = host.stopFailed ? nullptr : findStop(env, *host.session, mainClassObject);
  if (stop == nullptr) {
    trace(host.stopFailed ? "service: %s.stop() has thrown: ending the JVM with %d"
                          : "service: %s has no static stop(): ending the JVM with %d",
          mainClass.c_str(), endStatus);
    exitThroughSystemExit(env, endStatus);
    return;
  }
  trace("service: calling %s.stop()", mainClass.c_str());
  {
    std::lock_guard<std::mutex> lock(host.statusMutex);
    host.stopCalled = true;
  }
  env->CallStaticVoidMethodA(mainClassObject, stop, nullptr);
  // Described once: a later request ends the JVM instead of calling it again.
  host.stopFailed = describePendingException(env);
}

// A request that comes before the JVM exists waits for it. Once main has returned, the JVM
// lives on while the application's other non-daemon threads run (a server's workers): a
// request then ends it as `java` ends on the signal. False when the thread is to end at once,
// without touching the host again: the service's end may have let it go.
bool serveWhenAttached(ServiceHost& host, StopThreadLease& lease, int endStatus) {
  JavaSession& session = *host.session;
  if (session.vm() == nullptr) trace("service: the stop request waits for the JVM");
  JavaVM* vm = session.waitForVm();
  bool afterMain = false;
  {
    std::lock_guard<std::mutex> lock(host.statusMutex);
    if (vm == nullptr || host.jvmGone) {
      trace("service: the JVM has ended: the stop request is not served");
      return true;
    }
    afterMain = host.runEnded;
    // A main that returned on stop() is the stop asked for: the JVM is ending as it should.
    if (afterMain && host.stopCalled) {
      trace("service: main has returned on stop(): the request is not served");
      return true;
    }
    const std::lock_guard<std::mutex> leaseLock(lease.mutex);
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
    serveStopRequest(host, thread.env(), endStatus);
  }
  // Out of the JVM only once detached: stop() may have let main return, and a destruction
  // that ends while this thread detaches holds it for good.
  const std::lock_guard<std::mutex> leaseLock(lease.mutex);
  lease.inJvm = false;
  return !lease.letGo;
}

// Waits for the next request and takes it, with the status it ends the JVM with; false once
// the JVM is gone with no request waiting.
bool takeStopRequest(ServiceHost& host, int& endStatus) {
  std::unique_lock<std::mutex> lock(host.statusMutex);
  host.stopRequestArrived.wait(lock, [&host] { return host.stopRequested || host.jvmGone; });
  if (!host.stopRequested) return false;
  host.stopRequested = false;
  endStatus = host.stopEndStatus;
  return true;
}

// `lease` is the thread's own copy, kept by std::thread until this returns: it outlives the
// host when the thread is let go.
void serveStopRequests(ServiceHost& host, const std::shared_ptr<StopThreadLease>& lease) {
  int endStatus = 0;
  while (takeStopRequest(host, endStatus)) {
    if (!serveWhenAttached(host, *lease, endStatus)) return;
  }
}

// A burst of requests while stop() runs leaves one waiting, not a thread each. The caller
// holds the status mutex.
void requestStop(ServiceHost& host, int endStatus) {
  host.stopRequested = true;
  host.stopEndStatus = endStatus;
  host.stopRequestArrived.notify_one();
  if (host.stopThread.joinable()) return;
  try {
    auto lease = std::make_shared<StopThreadLease>();
    host.stopThread = std::thread(serveStopRequests, std::ref(host), lease);
    host.stopThreadLease = std::move(lease);
  } catch (const std::system_error& failure) {
    trace("service: no stop thread (%s)", failure.what());
  }
}

// Until the service is reported stopped, the check point advances: the stop may take long
// (stop() itself, the rest of main, shutdown hooks, the application's last threads).
void reportStopProgress(ServiceHost& host) {
  std::unique_lock<std::mutex> lock(host.statusMutex);
  while (!host.statusChanged.wait_for(lock, kCheckPointInterval, [&host] {
    return host.serviceStatus.currentState == kServiceStopped;
  })) {
    ++host.serviceStatus.checkPoint;
    reportStatus(host);
  }
}

// The caller holds the status mutex.
void startStopProgress(ServiceHost& host) {
  if (host.stopProgressThread.joinable()) return;
  try {
    host.stopProgressThread = std::thread(reportStopProgress, std::ref(host));
  } catch (const std::system_error& failure) {
    trace("service: no thread reports the stop's progress (%s)", failure.what());
  }
}

void handleControl(std::uint32_t control, int endStatus) {
  ServiceHost& host = *publishedHost;
  trace("service: control request %u (%s)", control, controlName(control));
  std::lock_guard<std::mutex> lock(host.statusMutex);
  ServiceStatus& status = host.serviceStatus;
  const bool stopRequest = control == kServiceControlStop || control == kServiceControlShutdown;
  if (!stopRequest || status.currentState == kServiceStopped) {
    // Also a stop request once the run has ended: the status stands.
    reportStatus(host);
    return;
  }
  // A further request while the stop is pending keeps the progress made: the check point
  // never goes back.
  if (status.currentState != kServiceStopPending) status.checkPoint = 0;
  status.win32ExitCode = 0;
  status.currentState = kServiceStopPending;
  status.waitHint = kStopWaitHintMilliseconds;
  if (reportStatus(host)) {
    requestStop(host, endStatus);
    startStopProgress(host);
  }
}

// The run's result is what the service manager's recovery actions act on: a failed run
// must not look like a clean stop.
void reportStopped(ServiceHost& host, int runResult) {
  std::lock_guard<std::mutex> lock(host.statusMutex);
  ServiceStatus& status = host.serviceStatus;
  status.currentState = kServiceStopped;
  status.win32ExitCode = runResult == 0 ? 0 : kErrorServiceSpecificError;
  status.serviceSpecificExitCode = static_cast<std::uint32_t>(runResult);
  // No operation is pending any more.
  status.checkPoint = 0;
  status.waitHint = 0;
  reportStatus(host);
  host.statusChanged.notify_all();
}

bool reportRunning(ServiceHost& host) {
  std::lock_guard<std::mutex> lock(host.statusMutex);
  host.serviceStatus = ServiceStatus{};
  host.serviceStatus.currentState = kServiceRunning;
  host.serviceStatus.controlsAccepted = kServiceAcceptStop | kServiceAcceptShutdown;
  return reportStatus(host);
}

// The JVM is gone: the stop thread ends, and one started from now on ends at once. A stop
// thread that attached while the JVM's destruction ended is held by the JVM for good: it is
// let go, and ends with the process.
void endStopThread(ServiceHost& host) {
  std::thread thread;
  bool heldByTheJvm = false;
  {
    std::lock_guard<std::mutex> lock(host.statusMutex);
    host.jvmGone = true;
    host.stopRequestArrived.notify_all();
    thread.swap(host.stopThread);
    if (host.stopThreadLease) {
      const std::lock_guard<std::mutex> leaseLock(host.stopThreadLease->mutex);
      heldByTheJvm = host.stopThreadLease->inJvm;
      host.stopThreadLease->letGo = heldByTheJvm;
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

// The JVM calls this when System.exit ends it, whether the application or a stop request
// called it, once the shutdown hooks have run; the process ends right after. The service is
// reported stopped first, with the status as the run's result: the Windows manager would
// otherwise see a service that vanished.
void JNICALL reportExit(jint status) {
  ServiceHost* host = publishedHost;
  if (host == nullptr) return;
  trace("service: the JVM ends the process with %d", static_cast<int>(status));
  host->runResult = status;
  reportStopped(*host, status);
}

void serviceMain(const std::vector<std::string>& arguments) {
  ServiceHost& host = *publishedHost;
  trace("service: %s starts", host.serviceName.c_str());
  platform::SystemError error;
  if (!platform::registerServiceControlHandler(host.serviceName, handleControl, error)) {
    trace("service: the control handler was refused (error %d: %s)", error.code,
          error.text.c_str());
    return;
  }
  // Running before the JVM exists: there is no start-pending phase.
  if (!reportRunning(host)) return;
  // The service manager hands its arguments over as native text; the command line's are
  // held in the launcher's own form, which these join.
  std::vector<std::string> serviceArguments;
  serviceArguments.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    serviceArguments.push_back(platform::argumentOfNativeText(argument));
  }
  const int result = host.runStep(serviceArguments);
  host.runResult = result;
  trace("service: the run has ended with %d", result);
  host.runEnded = true;
  // The manager may end the process as soon as it hears "stopped": the JVM is destroyed
  // first, so that the shutdown hooks and the application's last non-daemon threads finish.
  // Stop requests are served until then.
  host.session->destroy();
  host.session->finish(result);
  endStopThread(host);
  reportStopped(host, result);
}

void joinStopProgress(ServiceHost& host) {
  std::thread progress;
  {
    std::lock_guard<std::mutex> lock(host.statusMutex);
    progress.swap(host.stopProgressThread);
  }
  if (progress.joinable()) progress.join();
}

}  // namespace

void publishServiceHost(ServiceHost* host) { publishedHost = host; }

void prepareService(JavaSession& session, RunStep runStep, std::string serviceName,
                    ServiceHost& host) {
  host.session = &session;
  session.setExitHook(reportExit);
  host.runStep = std::move(runStep);
  host.serviceName = std::move(serviceName);
}

int runServiceDispatcher(ServiceHost& host) {
  trace("service: handing the main thread to the service manager as %s", host.serviceName.c_str());
  platform::SystemError error;
  if (!platform::runServiceDispatcher(host.serviceName, serviceMain, error)) {
    trace("service: no service manager started this process (error %d: %s)", error.code,
          error.text.c_str());
  }
  endStopThread(host);
  joinStopProgress(host);
  return platform::managerReadsExitCode() ? host.runResult.load() : 0;
}

}  // namespace zemra
