// Any bytes in the shared block of the Windows single-instance channel, as another program
// may leave them there, give the first instance the argument list that the bytes hold, and
// nothing is read beyond the block. The block's layout is fixed and needs no Windows header,
// so it is fuzzed here as it is; an input shorter than it leaves the rest zero, as in a fresh
// mapping.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "fuzz/packed_arguments.h"
#include "instance/instance_arguments.h"
#include "platform/instance_transport.h"
#include "platform/win32/instance_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto block = std::make_unique<zemra::platform::InstanceBlock>();
  if (size > 0) {
    std::memcpy(block.get(), data, std::min(size, sizeof(zemra::platform::InstanceBlock)));
  }
  // The first instance takes its own copy of the bytes; on the heap here, so that a read
  // beyond them is one beyond an allocation.
  const auto request = std::make_unique<zemra::platform::ArgumentBytes>(block->argumentBytes);
  block.reset();
  const std::string_view bytes(request->data(), request->size());
  if (zemra::unpackArguments(*request) != zemra::fuzz::argumentsHeldBy(bytes)) std::abort();
  return 0;
}
