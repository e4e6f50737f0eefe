// A thread of the launcher that calls into Java: attached to the JVM for as long as the
// object lives, detached when it goes.
#pragma once

#include <jni.h>

namespace zemra {

class AttachedThread {
 public:
  explicit AttachedThread(JavaVM* vm) : vm_(vm) {
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) != JNI_OK) {
      env_ = nullptr;
    }
  }
  ~AttachedThread() {
    if (env_ != nullptr) vm_->DetachCurrentThread();
  }
  AttachedThread(const AttachedThread&) = delete;
  AttachedThread& operator=(const AttachedThread&) = delete;

  // Null when the thread could not be attached.
  JNIEnv* env() const { return env_; }

 private:
  JavaVM* vm_;
  JNIEnv* env_ = nullptr;
};

}  // namespace zemra
