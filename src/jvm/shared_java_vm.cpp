/*
 * Guards the JVM pointer and the closed flag with one mutex; each change wakes every waiter so
 * that waitForVm checks both again.
 */
#include "jvm/shared_java_vm.h"

namespace zemra {

JavaVM* SharedJavaVm::get() const {
  MutexLock lock(mutex_);
  return vm_;
}

void SharedJavaVm::publish(JavaVM* vm) {
  {
    MutexLock lock(mutex_);
    vm_ = vm;
  }
  changed_.notifyAll();
}

void SharedJavaVm::closeForWaiters() {
  {
    MutexLock lock(mutex_);
    closed_ = true;
  }
  changed_.notifyAll();
}

void SharedJavaVm::withdraw() {
  {
    MutexLock lock(mutex_);
    vm_ = nullptr;
    closed_ = true;
  }
  changed_.notifyAll();
}

JavaVM* SharedJavaVm::waitForVm() {
  MutexLock lock(mutex_);
  changed_.wait(mutex_, [this]() REQUIRES(mutex_) { return vm_ != nullptr || closed_; });
  // Once closed, a waiter gets null even when a JVM was published earlier.
  return closed_ ? nullptr : vm_;
}

}  // namespace zemra
