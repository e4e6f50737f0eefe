// Pointers and handles that the window system hands over as integers: a message's parameters
// and result, the value that a window or a subclass keeps for its owner.
#pragma once

#include <type_traits>

namespace zemra::platform {

// The pointer or handle that `value` carries. The window system's integers (WPARAM, LPARAM,
// LRESULT, LONG_PTR, DWORD_PTR) are as wide as a pointer on every target and hold the pointer
// itself; the cast back is the system's design, the only way to take it, whatever it costs
// the optimiser.
template <typename Pointer, typename Integer>
Pointer pointerIn(Integer value) {
  static_assert(std::is_pointer_v<Pointer> && std::is_integral_v<Integer> &&
                sizeof(Integer) == sizeof(void*));
  return reinterpret_cast<Pointer>(value);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace zemra::platform
