// The shared block of the single-instance channel on Windows. Plain C++ without the system's
// headers, so that the fuzz targets, built for Linux, read the same layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/instance_transport.h"

namespace zemra::platform {

// Two processes (possibly of two builds) map the block, so its layout is fixed:
// little-endian, no padding, 1052 bytes. Other programs of the user can write it too: a start
// believes the header only of a live copy of its executable.
struct InstanceBlock {
  std::uint32_t listenerThreadId;  // requests are posted to this thread of the first instance
  std::uint32_t ownerProcessId;    // the first instance
  std::uint32_t requestMessage;    // registered message id of requests and answers
  ArgumentBytes argumentBytes;     // the arguments of the start that holds the hand-over lock
};
static_assert(offsetof(InstanceBlock, listenerThreadId) == 0);
static_assert(offsetof(InstanceBlock, ownerProcessId) == 4);
static_assert(offsetof(InstanceBlock, requestMessage) == 8);
static_assert(offsetof(InstanceBlock, argumentBytes) == 12);
static_assert(sizeof(InstanceBlock) == 1052);

}  // namespace zemra::platform
