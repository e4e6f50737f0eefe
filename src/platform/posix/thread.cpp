/*
 * Runs a procedure on a pthread. Start puts the procedure, its parameter and a result slot in a
 * heap Handle that the new thread fills in. Join waits for the thread, takes the result and frees
 * the Handle, so it needs a thread that was started and not yet joined. The destructor joins a
 * started thread that nobody joined.
 */
#include "platform/thread.h"

#include <pthread.h>

namespace zemra::platform {

struct Thread::Handle {
  pthread_t thread;
  Procedure procedure;
  void* parameter;
  int result;  // the procedure's, once the thread has ended
};

namespace {

// The thread's entry point: it leaves the procedure's result in the Handle, where join reads it
// after pthread_join; the pthread return value carries nothing.
void* runProcedure(void* handle) {
  Thread::Handle* own = static_cast<Thread::Handle*>(handle);
  own->result = own->procedure(own->parameter);
  return nullptr;
}

// The attributes of one thread creation.
class ThreadAttributes {
 public:
  // result_ records whether init worked, so the destructor destroys only initialised attributes
  // and useStackSize reports a failed init.
  ThreadAttributes() : result_(pthread_attr_init(&attributes_)) {}
  ~ThreadAttributes() {
    if (result_ == 0) pthread_attr_destroy(&attributes_);
  }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;

  // The result of pthread_attr_init, then of setting the size: 0 or an error code.
  int useStackSize(std::size_t size) {
    // A size of 0 keeps the system's default stack size.
    if (result_ == 0 && size != 0) return pthread_attr_setstacksize(&attributes_, size);
    return result_;
  }
  const pthread_attr_t* get() const { return &attributes_; }

 private:
  pthread_attr_t attributes_;
  int result_;
};

}  // namespace

Thread::~Thread() {
  if (handle_ != nullptr) join();
}

bool Thread::start(std::size_t stackSize, Procedure procedure, void* parameter,
                   SystemError& error) {
  ThreadAttributes attributes;
  if (const int result = attributes.useStackSize(stackSize); result != 0) {
    error = withContext("stack size " + std::to_string(stackSize), systemError(result));
    return false;
  }
  // The Handle is on the heap so that the new thread can still use it after start returns; join
  // frees it.
  Handle* handle = new Handle{pthread_t{}, procedure, parameter, 0};
  if (const int result = pthread_create(&handle->thread, attributes.get(), runProcedure, handle);
      result != 0) {
    // The thread never ran, so nothing else holds the Handle.
    delete handle;
    error = systemError(result);
    return false;
  }
  handle_ = handle;
  return true;
}

int Thread::join() {
  pthread_join(handle_->thread, nullptr);
  const int result = handle_->result;
  delete handle_;
  handle_ = nullptr;
  return result;
}

}  // namespace zemra::platform
