// The JVM as the threads that serve later starts and stop requests see it. The Java main
// thread creates it; those threads may arrive earlier and wait for it, or arrive after the
// run has ended and find that there will be none.
#pragma once

#include <jni.h>

#include "platform/mutex.h"
#include "platform/thread_safety.h"

namespace zemra {

class SharedJavaVm {
 public:
  // The JVM once created, else null; never waits.
  JavaVM* get() const EXCLUDES(mutex_);

  // Called once by the Java main thread when creation succeeded.
  void publish(JavaVM* vm) EXCLUDES(mutex_);

  // No JVM will come any more (creation failed, or the run has ended): waiters give up.
  void closeForWaiters() EXCLUDES(mutex_);

  // The JVM has been destroyed: from now on there is none, and waiters give up.
  void withdraw() EXCLUDES(mutex_);

  // Waits until the JVM exists (returns it) or until no JVM will come (returns null).
  JavaVM* waitForVm() EXCLUDES(mutex_);

 private:
  mutable Mutex mutex_;
  ConditionVariable changed_;
  JavaVM* vm_ GUARDED_BY(mutex_) = nullptr;
  bool closed_ GUARDED_BY(mutex_) = false;
};

}  // namespace zemra
