#include "platform/thread.h"

#include <cstdint>
#include <pthread.h>

namespace zemra::platform {

struct Thread::Handle {
  pthread_t thread;
  Procedure procedure;
  void* parameter;
};

namespace {

void* runProcedure(void* handle) {
  const Thread::Handle* own = static_cast<const Thread::Handle*>(handle);
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(own->procedure(own->parameter)));
}

// The attributes of one thread creation.
class ThreadAttributes {
 public:
  ThreadAttributes() { ready_ = pthread_attr_init(&attributes_) == 0; }
  ~ThreadAttributes() {
    if (ready_) pthread_attr_destroy(&attributes_);
  }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;

  bool useStackSize(std::size_t size) {
    return ready_ && (size == 0 || pthread_attr_setstacksize(&attributes_, size) == 0);
  }
  const pthread_attr_t* get() const { return &attributes_; }

 private:
  pthread_attr_t attributes_;
  bool ready_ = false;
};

}  // namespace

Thread::~Thread() {
  if (handle_ != nullptr) join();
}

bool Thread::start(std::size_t stackSize, Procedure procedure, void* parameter) {
  ThreadAttributes attributes;
  if (handle_ != nullptr || !attributes.useStackSize(stackSize)) return false;
  Handle* handle = new Handle{pthread_t{}, procedure, parameter};
  if (pthread_create(&handle->thread, attributes.get(), runProcedure, handle) != 0) {
    delete handle;
    return false;
  }
  handle_ = handle;
  return true;
}

int Thread::join() {
  void* result = nullptr;
  pthread_join(handle_->thread, &result);
  delete handle_;
  handle_ = nullptr;
  return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

}  // namespace zemra::platform
