#include "jvm/java_main_thread.h"

#include <cstddef>

#include "jvm/java_strings.h"
#include "jvm/java_vm.h"
#include "jvm/jdk11_init_args.h"
#include "jvm/jni_calls.h"
#include "jvm/uncaught_exception.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "platform/trace.h"
#include "ui/messages.h"

namespace zemra {
namespace {

// The smallest stack the Java main thread gets. The JVM is created on this thread and only
// then checks "-Xss": on a stack below what the runtime requires of a Java thread (136 KiB
// on 64-bit HotSpot, less on 32-bit) its creation overflows the stack before it can refuse
// the value. 256 KiB is almost twice that minimum, enough for the runtime's start on this
// thread, and still below the small sizes chosen on purpose (512 KiB and up), which the
// thread keeps as given.
constexpr std::size_t kMainThreadStackFloor = std::size_t{256} * 1024;

int javaMainThread(void* parameter) {
  LauncherState& state = *static_cast<LauncherState*>(parameter);
  const JavaMainOutcome outcome =
      createJavaVm(state) ? invokeMainClass(state) : JavaMainOutcome::Failed;
  return static_cast<int>(outcome);
}

// The main class; null after the line or the description that says why.
jclass findMainClass(const LauncherState& state) {
  JNIEnv* env = state.jniEnv;
  std::string javaName;
  jclass mainClass = findClassByNativeName(env, state.javaStrings, state.mainClass, javaName);
  if (mainClass != nullptr) return mainClass;
  if (javaName.empty()) {
    reportError(
        formatMessage(loadMessage(kMsgMainClassNotLoaded).c_str(), state.mainClass.c_str()));
    return nullptr;
  }
  describePendingException(env);
  reportError(formatMessage(loadMessage(kMsgMainClassNotFound).c_str(), javaName.c_str()));
  return nullptr;
}

// Calls main(String[]) of the main class; Failed when the class, the method or the argument
// array cannot be had (with the line or description that says why).
JavaMainOutcome callMainMethod(LauncherState& state) {
  JNIEnv* env = state.jniEnv;
  jclass mainClass = findMainClass(state);
  if (mainClass == nullptr) return JavaMainOutcome::Failed;
  jmethodID mainMethod = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
  if (mainMethod == nullptr) {
    if (!describePendingException(env)) reportError(loadMessage(kMsgMainMethodNotFound));
    return JavaMainOutcome::Failed;
  }
  jobjectArray arguments = state.javaStrings.newArgumentArray(env, state.arguments);
  if (arguments == nullptr) {
    describePendingException(env);
    return JavaMainOutcome::Failed;
  }
  env->CallStaticVoidMethod(mainClass, mainMethod, arguments);
  jthrowable exception = env->ExceptionOccurred();
  if (exception == nullptr) return JavaMainOutcome::Returned;
  trace("Java main thread: main ended with an uncaught exception");
  handleUncaughtException(state, exception);
  return JavaMainOutcome::Threw;
}

}  // namespace

std::int32_t defaultJavaStackSize(const LauncherState& state) {
  Jdk11InitArgs arguments{};
  arguments.version = JNI_VERSION_1_1;
  state.defaultInitArgsEntry(&arguments);  // its result says nothing about the stack size
  return arguments.javaStackSize > 0 ? static_cast<std::int32_t>(arguments.javaStackSize) : 0;
}

JavaMainOutcome invokeMainClass(LauncherState& state) {
  const JavaMainOutcome outcome = callMainMethod(state);
  // Threads that main started go on; this one leaves the JVM to them.
  const bool detached = state.javaVm.get()->DetachCurrentThread() == JNI_OK;
  return detached ? outcome : JavaMainOutcome::Failed;
}

JavaMainOutcome runJavaMainThread(LauncherState& state) {
  const char* source = "-Xss";
  if (state.mainThreadStackSize == 0) {
    state.mainThreadStackSize = defaultJavaStackSize(state);
    source =
        state.mainThreadStackSize != 0 ? "the JVM library's default" : "the platform's default";
  }
  trace("Java main thread: stack size %ld bytes (%s)", static_cast<long>(state.mainThreadStackSize),
        source);
  std::size_t stackSize = static_cast<std::size_t>(state.mainThreadStackSize);
  if (stackSize != 0 && stackSize < kMainThreadStackFloor) {
    // The JVM sees the option as given and judges it itself.
    stackSize = kMainThreadStackFloor;
    trace("Java main thread: made with %ld bytes, the least the JVM is created on",
          static_cast<long>(stackSize));
  }
  platform::Thread thread;
  platform::SystemError error;
  if (thread.start(stackSize, javaMainThread, &state, error)) {
    return static_cast<JavaMainOutcome>(thread.join());
  }
  // No thread: the JVM is created and main runs on the calling thread's own stack.
  trace(
      "Java main thread: none could be made with %ld bytes (error %d: %s); the JVM is "
      "created and main runs on the launcher's own thread and stack",
      static_cast<long>(stackSize), error.code, error.text.c_str());
  return static_cast<JavaMainOutcome>(javaMainThread(&state));
}

}  // namespace zemra
