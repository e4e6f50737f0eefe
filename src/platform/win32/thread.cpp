#include "platform/thread.h"

#include <windows.h>

namespace zemra::platform {

struct Thread::Handle {
  HANDLE thread;
  Procedure procedure;
  void* parameter;
};

namespace {

DWORD WINAPI runProcedure(void* handle) {
  const Thread::Handle* own = static_cast<const Thread::Handle*>(handle);
  return static_cast<DWORD>(own->procedure(own->parameter));
}

}  // namespace

Thread::~Thread() {
  if (handle_ != nullptr) join();
}

bool Thread::start(std::size_t stackSize, Procedure procedure, void* parameter,
                   SystemError& error) {
  Handle* handle = new Handle{nullptr, procedure, parameter};
  // The size is the stack's reservation: the system commits pages as the stack grows, as
  // the JVM expects of a thread stack, rather than the whole size at once.
  handle->thread = CreateThread(nullptr, stackSize, runProcedure, handle,
                                STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (handle->thread == nullptr) {
    error = lastSystemError();
    delete handle;
    return false;
  }
  handle_ = handle;
  return true;
}

int Thread::join() {
  WaitForSingleObject(handle_->thread, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeThread(handle_->thread, &exitCode);
  CloseHandle(handle_->thread);
  delete handle_;
  handle_ = nullptr;
  return static_cast<int>(exitCode);
}

}  // namespace zemra::platform
