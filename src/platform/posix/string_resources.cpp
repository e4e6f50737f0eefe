/*
 * Looks up a message by number in the table built from messages.inc and copies it into the
 * caller's buffer, cut to fit and ended with a NUL.
 */
#include "platform/string_resources.h"

#include <algorithm>
#include <cstring>

namespace zemra::platform {
namespace {

struct StringEntry {
  unsigned id;
  const char* text;
};

// The string table compiled in, in UTF-8 (the POSIX build's narrow encoding).
constexpr StringEntry kStringTable[] = {
#define MESSAGE(name, number, text) {number, text},
#include "resources/messages.inc"
#undef MESSAGE
};

}  // namespace

int loadStringResource(unsigned id, char* buffer, int size) {
  if (size <= 0) return 0;
  buffer[0] = '\0';
  for (const StringEntry& entry : kStringTable) {
    if (entry.id != id) continue;
    // The first entry with the id wins. A size of 10 and a 15-byte text copy 9 bytes and return 9;
    // an unknown id leaves an empty string and returns 0.
    const int length = std::min(static_cast<int>(std::strlen(entry.text)), size - 1);
    std::memcpy(buffer, entry.text, static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
  }
  return 0;
}

}  // namespace zemra::platform
