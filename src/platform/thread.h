// A thread with a stack size of the starter's choice, whose exit code the starter waits for.
#pragma once

#include <cstddef>

#include "platform/system_error.h"

namespace zemra::platform {

class Thread {
 public:
  using Procedure = int (*)(void* parameter);

  Thread() = default;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // A thread that was started and not joined is waited for, so it never outlives its owner.
  ~Thread();

  // Runs procedure(parameter) on a new thread with a stack of `stackSize` bytes (0: the
  // platform's default); false, with the system's error, when the system makes no such
  // thread. Called once for each object.
  bool start(std::size_t stackSize, Procedure procedure, void* parameter, SystemError& error);

  // Waits without a time limit for the thread to end and returns its procedure's result.
  int join();

  // The platform's record of one started thread.
  struct Handle;

 private:
  Handle* handle_ = nullptr;
};

}  // namespace zemra::platform
