// Whether a JVM library can be loaded by this launcher at all: a process loads only libraries
// of its own word size, so a 64-bit runtime is no runtime for a 32-bit launcher, nor the reverse.
#pragma once

#include <string>
#include <string_view>

namespace zemra {

// The launcher's own word size in bits.
inline constexpr int kLauncherBits = static_cast<int>(sizeof(void*) * 8);

// The word size a library's first bytes declare: 32 or 64 for an ELF file (its class) or a
// PE file (its machine type); 0 when the bytes are neither or are cut short.
int libraryBitsOf(std::string_view start);

// Why the library at `path` cannot be loaded by a launcher of `launcherBits`, such as
// "64-bit library, this launcher is 32-bit"; empty when it can or when its file says nothing
// certain (unreadable, too short, another format).
std::string bitnessMismatch(const std::string& path, int launcherBits = kLauncherBits);

}  // namespace zemra
