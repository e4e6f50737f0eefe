#include "platform/service_manager.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/environment.h"
#include "platform/mutex.h"
#include "platform/posix/service_notify.h"
#include "platform/thread_safety.h"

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

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
// A program that a signal ends exits with this plus the signal's number, as the shells report
// it and as the runtime's own launcher ends.
constexpr int kSignalEndBase = 128;

sigset_t stopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int number : kStopSignals) sigaddset(&signals, number);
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

  void setHandler(ServiceControlCallback handler) EXCLUDES(mutex_) {
    {
      MutexLock lock(mutex_);
      handler_ = handler;
    }
    changed_.notifyAll();
  }

  void report(const ServiceStatus& status, SystemError& notDelivered) EXCLUDES(mutex_) {
    {
      MutexLock lock(mutex_);
      acceptsStop_ = status.currentState != kServiceStopped &&
                     (status.controlsAccepted & kServiceAcceptStop) != 0;
    }
    changed_.notifyAll();
    notDelivered = SystemError{};
    // A state is told once: the manager knows no check points, and a repeated STOPPING=1
    // says nothing new.
    const bool newState = status.currentState != notifiedState_;
    notifiedState_ = status.currentState;
    const char* message = notificationOfState(status.currentState);
    if (!notifying_ || message == nullptr || !newState) return;
    if (notifyError_.code != 0) {
      notDelivered = notifyError_;
    } else {
      notify_.send(message, notDelivered);
    }
  }

  bool ended() EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    return ended_;
  }

  // Wakes the dispatcher thread with a stop signal of this process aimed at that thread.
  void serviceEnded() EXCLUDES(mutex_) {
    {
      MutexLock lock(mutex_);
      ended_ = true;
    }
    changed_.notifyAll();
    // Not an end for that thread: it waits for this signal in sigwaitinfo.
    pthread_kill(dispatcherThread_, SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  }

  // A stop request that comes before the service takes stop requests waits for it, as the
  // Windows manager holds it back; null when the service ended first.
  ServiceControlCallback waitForStopHandler() EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    changed_.wait(mutex_, [this]() REQUIRES(mutex_) {
      return (acceptsStop_ && handler_ != nullptr) || ended_;
    });
    return ended_ ? nullptr : handler_;
  }

 private:
  const pthread_t dispatcherThread_;
  bool notifying_ = false;
  SystemError notifyError_;
  NotifySocket notify_;
  Mutex mutex_;
  ConditionVariable changed_;
  ServiceControlCallback handler_ GUARDED_BY(mutex_) = nullptr;
  std::uint32_t notifiedState_ = 0;  // reported from one thread at a time (the host's lock)
  bool acceptsStop_ GUARDED_BY(mutex_) = false;
  bool ended_ GUARDED_BY(mutex_) = false;
};

// The service's callbacks find the dispatcher here while it runs.
ServiceDispatch* activeDispatch = nullptr;

// Whether the signal's action is to ignore it.
bool isIgnored(int number) {
  struct sigaction current {};
  return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Sets the signal's action to ignore it, or back to the default.
bool setIgnored(int number, bool ignored) {
  struct sigaction action {};
  action.sa_handler = ignored ? SIG_IGN : SIG_DFL;
  return sigaction(number, &action, nullptr) == 0;
}

// The stop signals are this process's own, not the JVM's. Blocked before the service thread
// exists, they stay blocked in it and in every thread it starts, and they stay pending until
// the dispatcher thread takes them with sigwaitinfo. Ignored as well, before the JVM is
// created: the JVM installs no handler for a signal that is ignored when it starts and does
// not unblock it in its own threads (it would, for one that is only blocked, and a storm of
// stop signals then ends the process through the JVM's handlers, without stop()). Linux keeps
// a signal that comes while it is blocked pending even while it is ignored; but setting the
// action to ignore discards one that is already pending, so the action is set only where it
// is not ignored already (the early hold has set it before any signal could be held). Unlike
// -Xrs, this leaves the JVM every other signal: SIGQUIT still prints thread dumps and starts
// the attach listener.
bool takeStopSignals(const sigset_t& signals, SystemError& error) {
  if (const int code = pthread_sigmask(SIG_BLOCK, &signals, nullptr); code != 0) {
    error = systemError(code);
    return false;
  }
  for (const int number : kStopSignals) {
    if (!isIgnored(number) && !setIgnored(number, true)) {
      error = systemError(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

bool runServiceDispatcher(const std::string& serviceName, ServiceMainCallback serviceMain,
                          SystemError& error) {
  // The block is never lifted: a signal after the service has ended finds nothing to stop.
  const sigset_t signals = stopSignals();
  if (!takeStopSignals(signals, error)) return false;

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
      handler(kServiceControlStop, kSignalEndBase + info.si_signo);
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

bool serviceOfThisProcess(std::string&) { return false; }

bool managerReadsExitCode() { return true; }

// Blocked, a stop signal that comes stays pending; ignored as well, from before it can come,
// so that the service's dispatcher, which needs them ignored, has no pending signal to discard.
EarlyStopHold::EarlyStopHold() {
  sigset_t before;
  const sigset_t signals = stopSignals();
  if (pthread_sigmask(SIG_BLOCK, &signals, &before) != 0) return;
  unsigned bit = 1;
  for (const int number : kStopSignals) {
    if (sigismember(&before, number) == 0) blocked_ |= bit;
    if (!isIgnored(number) && setIgnored(number, true)) ignored_ |= bit;
    bit <<= 1;
  }
}

// The actions come back before the signals are unblocked: a pending one then acts as it
// would have.
void EarlyStopHold::release() {
  sigset_t signals;
  sigemptyset(&signals);
  unsigned bit = 1;
  for (const int number : kStopSignals) {
    if ((ignored_ & bit) != 0) setIgnored(number, false);
    if ((blocked_ & bit) != 0) sigaddset(&signals, number);
    bit <<= 1;
  }
  blocked_ = 0;
  ignored_ = 0;
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

void EarlyStopHold::handOverToService() {
  blocked_ = 0;
  ignored_ = 0;
}

}  // namespace zemra::platform
