/*
 * Loads a string from the executable's own resources into buffer and returns its length, or 0 when
 * it is absent.
 */
#include "platform/string_resources.h"

#include <windows.h>

namespace zemra::platform {

int loadStringResource(unsigned id, char* buffer, int size) {
  return LoadStringA(GetModuleHandleA(nullptr), id, buffer, size);
}

}  // namespace zemra::platform
