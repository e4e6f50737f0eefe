// Portable: plain arithmetic over the name's bytes.
#include "platform/name_hash.h"

namespace zemra::platform {

std::uint64_t nameHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : name) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace zemra::platform
