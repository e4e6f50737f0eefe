#include "jvm/shared_java_vm.h"

namespace zemra {

JavaVM* SharedJavaVm::get() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return vm_;
}

void SharedJavaVm::publish(JavaVM* vm) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    vm_ = vm;
  }
  changed_.notify_all();
}

void SharedJavaVm::closeForWaiters() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

void SharedJavaVm::withdraw() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    vm_ = nullptr;
    closed_ = true;
  }
  changed_.notify_all();
}

JavaVM* SharedJavaVm::waitForVm() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return vm_ != nullptr || closed_; });
  return closed_ ? nullptr : vm_;
}

}  // namespace zemra
