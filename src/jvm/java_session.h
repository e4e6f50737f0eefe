// The one JVM of a launcher process: its library, the JVM once created, how it makes Java
// strings, and the main class. The Java main thread creates the JVM; the threads that serve
// later starts and stop requests find it here, may wait for it, or learn that none will come.
#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jvm/java_launch.h"
#include "jvm/java_strings.h"
#include "jvm/jvm_options.h"
#include "jvm/shared_java_vm.h"
#include "jvm/stream_redirection.h"
#include "ui/failure.h"

namespace zemra {

// How the Java main thread ended.
enum class JavaMainOutcome {
  Returned,  // `main` returned and the thread detached cleanly
  Failed,    // no JVM, no `main` to call, or the detach failed
  Threw,     // `main` ended with an uncaught exception; the thread detached cleanly
};

struct MainResult {
  JavaMainOutcome outcome = JavaMainOutcome::Failed;
  // With Failed: what to say (often nothing more: the JVM has said it). With Threw: the first
  // line of the JVM's description, for a service's log.
  Failure failure;
};

class JavaSession {
 public:
  // Called when System.exit ends the process, after the end actions.
  void setExitHook(JvmExitHook hook) { exitHook_ = hook; }
  // The hook that the JVM is to be created with: the session's own, which runs the end
  // actions and the hook set, when there is either; else none.
  JvmExitHook jvmExitHook() const;

  // What must follow the JVM's end, with the run's status: when System.exit ends the
  // process (the JVM's status, before `exitHook`), else when `finish` is called. The actions
  // run in the reverse order of their setting: what was set first, around the whole run
  // (a restart of the launcher), comes last.
  using EndAction = std::function<void(int status)>;
  void whenEnded(EndAction action) { endActions_.push_back(std::move(action)); }
  // After `destroy`, or once the run has failed without a JVM: the end actions with the
  // run's result, once.
  void finish(int status);

  // The files the standard streams rotate through, kept until the session ends, since the
  // JVM writes into them until it is gone.
  void rotateStreamsThrough(RotatingStreams streams) { rotatingStreams_ = std::move(streams); }

  // Loads the JVM library for good and finds its two entry points.
  std::optional<Failure> loadLibrary(const std::string& path);

  // The JVM library's default thread stack size in bytes; 0 when it names none.
  std::int32_t defaultStackSize() const;

  // Starts the Java main thread with a stack of `stackSize` bytes (0: the JVM library's
  // default, else the platform's) and waits for it: it creates the JVM with `options`,
  // redirects its standard streams as the settings say, makes the JVM known to the waiting
  // threads, calls main and detaches.
  MainResult runMain(const JavaLaunch& launch, std::vector<JvmOption> options,
                     std::int32_t stackSize);

  // The JVM once created, else null; never waits.
  JavaVM* vm() const { return vm_.get(); }
  // Waits until the JVM exists (returns it) or until no JVM will come (returns null).
  JavaVM* waitForVm() { return vm_.waitForVm(); }
  // Written before the JVM is made known: safe to read once waitForVm has returned a JVM.
  const JavaStrings& strings() const { return strings_; }
  const std::string& mainClass() const { return mainClass_; }

  // No JVM will come any more, or the one there was has gone: waiting threads give up.
  void closeForWaiters() { vm_.closeForWaiters(); }

  // Waits until the application's last non-daemon thread has ended and destroys the JVM;
  // nothing without one. Once destroyed, there is none.
  void destroy();

 private:
  using CreateJavaVmFunction = jint(JNICALL*)(JavaVM** vm, void** env, void* args);
  using DefaultInitArgsFunction = jint(JNICALL*)(void* args);

  struct MainThreadWork;
  static int javaMainThread(void* parameter);
  static void JNICALL endThroughSystemExit(jint status);
  std::optional<Failure> createVm(const JavaLaunch& launch, std::vector<JvmOption>& options,
                                  JNIEnv*& env);

  CreateJavaVmFunction createJavaVm_ = nullptr;
  DefaultInitArgsFunction defaultInitArgs_ = nullptr;
  JvmExitHook exitHook_ = nullptr;
  std::vector<EndAction> endActions_;
  SharedJavaVm vm_;
  JavaStrings strings_;
  std::string mainClass_;
  RotatingStreams rotatingStreams_;
};

// The failure of a JVM that refused to be created with `result`, with its reason.
Failure jvmNotCreated(jint result);

}  // namespace zemra
