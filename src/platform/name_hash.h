// A short, stable stand-in for a long name, for the names of shared objects and files that
// must stay short whatever the length of what they stand for.
#pragma once

#include <cstdint>
#include <string_view>

namespace zemra::platform {

// FNV-1a, 64 bits: the same for a name in every process and every build.
std::uint64_t nameHash(std::string_view name);

}  // namespace zemra::platform
