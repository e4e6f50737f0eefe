// A kernel object handle owned by one object and closed with it; it can be moved, not copied.
#pragma once

#include <windows.h>

#include <utility>

namespace zemra::platform {

// For the calls that report failure as a null handle (not INVALID_HANDLE_VALUE).
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  ~UniqueHandle() { reset(); }

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != nullptr; }

  // Gives the handle up without closing it, to an owner that closes it itself.
  HANDLE release() { return std::exchange(handle_, nullptr); }

  void reset(HANDLE handle = nullptr) {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace zemra::platform
