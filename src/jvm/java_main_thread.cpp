#include "jvm/java_main_thread.h"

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

int javaMainThread(void* parameter) {
  LauncherState& state = *static_cast<LauncherState*>(parameter);
  if (!createJavaVm(state)) return 1;
  return invokeMainClass(state) ? 0 : 1;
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

// Calls main(String[]) of the main class; false when the class, the method or the argument
// array cannot be had (with the line or description that says why).
bool callMainMethod(LauncherState& state) {
  JNIEnv* env = state.jniEnv;
  jclass mainClass = findMainClass(state);
  if (mainClass == nullptr) return false;
  jmethodID mainMethod = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
  if (mainMethod == nullptr) {
    if (!describePendingException(env)) reportError(loadMessage(kMsgMainMethodNotFound));
    return false;
  }
  jobjectArray arguments = state.javaStrings.newStringArray(env, state.arguments);
  if (arguments == nullptr) {
    describePendingException(env);
    return false;
  }
  env->CallStaticVoidMethod(mainClass, mainMethod, arguments);
  if (jthrowable exception = env->ExceptionOccurred()) handleUncaughtException(state, exception);
  return true;
}

}  // namespace

std::int32_t defaultJavaStackSize(const LauncherState& state) {
  Jdk11InitArgs arguments{};
  arguments.version = JNI_VERSION_1_1;
  state.defaultInitArgsEntry(&arguments);  // its result says nothing about the stack size
  return arguments.javaStackSize > 0 ? static_cast<std::int32_t>(arguments.javaStackSize) : 0;
}

bool invokeMainClass(LauncherState& state) {
  const bool called = callMainMethod(state);
  // Threads that main started go on; this one leaves the JVM to them.
  const bool detached = state.javaVm.get()->DetachCurrentThread() == JNI_OK;
  return called && detached;
}

int runJavaMainThread(LauncherState& state) {
  const char* source = "-Xss";
  if (state.mainThreadStackSize == 0) {
    state.mainThreadStackSize = defaultJavaStackSize(state);
    source =
        state.mainThreadStackSize != 0 ? "the JVM library's default" : "the platform's default";
  }
  trace("Java main thread: stack size %ld bytes (%s)", static_cast<long>(state.mainThreadStackSize),
        source);
  platform::Thread thread;
  platform::SystemError error;
  if (thread.start(static_cast<std::size_t>(state.mainThreadStackSize), javaMainThread, &state,
                   error)) {
    return thread.join();
  }
  // No thread: the JVM is created and main runs on the calling thread's own stack.
  trace("Java main thread: none could be made (%s); running on the calling thread",
        error.text.c_str());
  return javaMainThread(&state);
}

}  // namespace zemra
