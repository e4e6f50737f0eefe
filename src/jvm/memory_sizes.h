// The sizes in "-Xms", "-Xmx" and "-Xss" options: a share of the memory the process may use
// (or of its address space) resolved to a size, and the stack size the Java main thread is
// made with.
#pragma once

#include <cstdint>
#include <string>

#include "platform/memory_status.h"

namespace zemra {

// The option with a memory share ("-Xmx50:64:512p") resolved against `memory`; an "-Xss"
// option sets `mainThreadStackSize`. Any other option stays as it is.
std::string resolveSizes(std::string option, const platform::MemoryStatus& memory,
                         std::int32_t& mainThreadStackSize);

}  // namespace zemra
