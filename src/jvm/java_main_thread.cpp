// The Java main thread: it creates the JVM and calls the main class.
#include <cstddef>

#include "jvm/java_session.h"
#include "jvm/jni_calls.h"
#include "jvm/main_method.h"
#include "jvm/uncaught_exception.h"
#include "platform/thread.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// The smallest stack the Java main thread gets. The JVM is created on this thread and only
// then checks "-Xss": on a stack below what the runtime requires of a Java thread (136 KiB
// on 64-bit HotSpot, less on 32-bit) its creation overflows the stack before it can refuse
// the value. 256 KiB is almost twice that minimum, enough for the runtime's start on this
// thread, and still below the small sizes chosen on purpose (512 KiB and up), which the
// thread keeps as given.
constexpr std::size_t kMainThreadStackFloor = std::size_t{256} * 1024;

MainResult failedWith(Failure failure) {
  return MainResult{JavaMainOutcome::Failed, std::move(failure)};
}

// The main class, or the failure that says why there is none (after the JVM's description).
// A main jar's class is only loaded, as `java -jar` loads it: it is initialised once the
// manifest's Add-Opens and Add-Exports hold and its Launcher-Agent-Class has started.
jclass findMainClass(JNIEnv* env, const JavaStrings& strings, const MainCall& call,
                     Failure& failure) {
  const std::string& name = call.mainClass;
  std::string javaName;
  jclass mainClass =
      findClassByNativeName(env, strings, name, javaName,
                            call.startsAsJar ? ClassState::Loaded : ClassState::Initialised);
  if (mainClass != nullptr) return mainClass;
  if (javaName.empty()) {
    failure = failureOf({kMsgMainClassNotLoaded, {name}});
    return nullptr;
  }
  describePendingException(env);
  // Said in native text, as every text of the line (the Java name's bytes are UTF-8).
  failure = failureOf({kMsgMainClassNotFound, {name}});
  return nullptr;
}

// Calls the main method of the main class as `java` finds it; Failed when the class, the
// method or the argument array cannot be had (with the line, or after the JVM's description,
// that says why).
MainResult callMainMethod(JNIEnv* env, const JavaStrings& strings, const MainCall& call,
                          bool failureCheck) {
  Failure failure;
  jclass mainClass = findMainClass(env, strings, call, failure);
  if (mainClass == nullptr) return failedWith(std::move(failure));
  const Expected<MainEntryPoint> entry = prepareMainMethod(env, strings, call, mainClass);
  if (!entry) return failedWith(entry.failure());
  jobjectArray arguments = strings.newArgumentArray(env, call.arguments);
  if (arguments == nullptr) {
    describePendingException(env);
    return failedWith(silentFailure());
  }
  callMainEntryPoint(env, *entry, arguments);
  jthrowable exception = env->ExceptionOccurred();
  if (exception == nullptr) return MainResult{JavaMainOutcome::Returned, {}};
  trace("Java main thread: main ended with an uncaught exception");
  MainResult threw{JavaMainOutcome::Threw, silentFailure()};
  threw.failure.saidOnErrorStream = handleUncaughtException(env, exception, failureCheck);
  return threw;
}

}  // namespace

struct JavaSession::MainThreadWork {
  JavaSession& session;
  const JavaLaunch& launch;
  std::vector<JvmOption>& options;
  MainResult result;
};

int JavaSession::javaMainThread(void* parameter) {
  MainThreadWork& work = *static_cast<MainThreadWork*>(parameter);
  JNIEnv* env = nullptr;
  if (std::optional<Failure> failure = work.session.createVm(work.launch, work.options, env)) {
    work.result = failedWith(std::move(*failure));
    return 0;
  }
  work.result = callMainMethod(env, work.session.strings_, work.launch.main,
                               work.launch.settings.failureCheck);
  // Threads that main started go on; this one leaves the JVM to them.
  if (work.session.vm()->DetachCurrentThread() != JNI_OK) {
    work.result = failedWith(silentFailure());
  }
  return 0;
}

MainResult JavaSession::runMain(const JavaLaunch& launch, std::vector<JvmOption> options,
                                std::int32_t stackSize) {
  const char* source = "-Xss";
  if (stackSize == 0) {
    stackSize = defaultStackSize();
    source = stackSize != 0 ? "the JVM library's default" : "the platform's default";
  }
  trace("Java main thread: stack size %ld bytes (%s)", static_cast<long>(stackSize), source);
  std::size_t threadStack = static_cast<std::size_t>(stackSize);
  if (threadStack != 0 && threadStack < kMainThreadStackFloor) {
    // The JVM sees the option as given and judges it itself.
    threadStack = kMainThreadStackFloor;
    trace("Java main thread: made with %ld bytes, the least the JVM is created on",
          static_cast<long>(threadStack));
  }
  MainThreadWork work{*this, launch, options, {}};
  platform::Thread thread;
  platform::SystemError error;
  if (thread.start(threadStack, javaMainThread, &work, error)) {
    thread.join();
    return std::move(work.result);
  }
  // No thread: the JVM is created and main runs on the calling thread's own stack.
  trace(
      "Java main thread: none could be made with %ld bytes (error %d: %s); the JVM is "
      "created and main runs on the launcher's own thread and stack",
      static_cast<long>(threadStack), error.code, error.text.c_str());
  javaMainThread(&work);
  return std::move(work.result);
}

}  // namespace zemra
