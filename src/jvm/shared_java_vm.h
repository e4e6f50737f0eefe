// The JVM as the threads that serve later starts and stop requests see it. The Java main
// thread creates it; those threads may arrive earlier and wait for it, or arrive after the
// run has ended and find that there will be none.
#pragma once

#include <jni.h>

#include <condition_variable>
#include <mutex>

namespace zemra {

class SharedJavaVm {
 public:
  // The JVM once created, else null; never waits.
  JavaVM* get() const;

  // Called once by the Java main thread when creation succeeded.
  void publish(JavaVM* vm);

  // No JVM will come any more (creation failed, or the run has ended): waiters give up.
  void closeForWaiters();

  // The JVM has been destroyed: from now on there is none, and waiters give up.
  void withdraw();

  // Waits until the JVM exists (returns it) or until no JVM will come (returns null).
  JavaVM* waitForVm();

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  JavaVM* vm_ = nullptr;
  bool closed_ = false;
};

}  // namespace zemra
