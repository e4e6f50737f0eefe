#include "platform/service_manager.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/environment.h"
#include "platform/posix/service_notify.h"

namespace zemra::platform {
namespace {

// The manager's words for the states it wants to hear of; it learns of the end from the
// process's exit status.
const char* notificationOfState(std::uint32_t state) {
  switch (state) {
    case kServiceRunning:
      return "READY=1";
    case kServiceStopPending:
      return "STOPPING=1";
    default:
      return nullptr;
  }
}

sigset_t stopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGHUP);
  return signals;
}

// What the dispatcher shares with the service's callbacks while the service runs.
class ServiceDispatch {
 public:
  explicit ServiceDispatch(pthread_t dispatcherThread) : dispatcherThread_(dispatcherThread) {
    std::string name;
    notifying_ = readEnvironmentVariable("NOTIFY_SOCKET", name);
    if (notifying_) notify_.open(name, notifyError_);
  }

  void setHandler(ServiceControlCallback handler) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      handler_ = handler;
    }
    changed_.notify_all();
  }

  void report(const ServiceStatus& status, SystemError& notDelivered) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      acceptsStop_ = status.currentState != kServiceStopped &&
                     (status.controlsAccepted & kServiceAcceptStop) != 0;
    }
    changed_.notify_all();
    notDelivered = SystemError{};
    const char* message = notificationOfState(status.currentState);
    if (!notifying_ || message == nullptr) return;
    if (notifyError_.code != 0) {
      notDelivered = notifyError_;
    } else {
      notify_.send(message, notDelivered);
    }
  }

  bool ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
  }

  // Wakes the dispatcher thread with a stop signal of this process aimed at that thread.
  void serviceEnded() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
    // Not an end for that thread: it waits for this signal in sigwaitinfo.
    pthread_kill(dispatcherThread_, SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  }

  // A stop request that comes before the service takes stop requests waits for it, as the
  // Windows manager holds it back; null when the service ended first.
  ServiceControlCallback waitForStopHandler() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return (acceptsStop_ && handler_ != nullptr) || ended_; });
    return ended_ ? nullptr : handler_;
  }

 private:
  const pthread_t dispatcherThread_;
  bool notifying_ = false;
  SystemError notifyError_;
  NotifySocket notify_;
  std::mutex mutex_;
  std::condition_variable changed_;
  ServiceControlCallback handler_ = nullptr;
  bool acceptsStop_ = false;
  bool ended_ = false;
};

// The service's callbacks find the dispatcher here while it runs.
ServiceDispatch* activeDispatch = nullptr;

}  // namespace

bool runServiceDispatcher(const std::string& serviceName, ServiceMainCallback serviceMain,
                          SystemError& error) {
  // Blocked before the service thread exists, so that it and every thread it starts inherit
  // the block: the signals stay pending until this thread waits for them, and the kernel
  // hands a signal to the main thread first while it waits. The JVM unblocks them again in
  // its own threads and installs its handlers; those see a stop signal only if it comes
  // while this thread is busy with the one before. The block is never lifted: a signal after
  // the service has ended finds nothing to stop.
  const sigset_t signals = stopSignals();
  if (const int code = pthread_sigmask(SIG_BLOCK, &signals, nullptr); code != 0) {
    error = systemError(code);
    return false;
  }

  ServiceDispatch dispatch(pthread_self());
  activeDispatch = &dispatch;
  std::thread service;
  try {
    service = std::thread([&] {
      serviceMain({serviceName});
      dispatch.serviceEnded();
    });
  } catch (const std::system_error& failure) {
    activeDispatch = nullptr;
    error = systemError(failure.code().value());
    return false;
  }
  for (;;) {
    siginfo_t info{};
    if (sigwaitinfo(&signals, &info) < 0) continue;  // interrupted: wait again
    // The manager's and a user's signals come from other processes.
    if (info.si_pid == getpid() && dispatch.ended()) break;
    if (ServiceControlCallback handler = dispatch.waitForStopHandler()) {
      handler(kServiceControlStop);
    }
  }
  service.join();
  activeDispatch = nullptr;
  return true;
}

bool registerServiceControlHandler(const std::string&, ServiceControlCallback handler,
                                   SystemError&) {
  activeDispatch->setHandler(handler);
  return true;
}

bool reportServiceStatus(const ServiceStatus& status, SystemError& notDelivered) {
  activeDispatch->report(status, notDelivered);
  return true;
}

bool managerReadsExitCode() { return true; }

}  // namespace zemra::platform
