/*
 * Turns errno, or a given code, into a SystemError whose text is the generic category's message
 * for it.
 */
#include "platform/system_error.h"

#include <cerrno>
#include <system_error>

namespace zemra::platform {

SystemError lastSystemError() { return systemError(errno); }

SystemError systemError(int code) {
  return {code, std::error_code(code, std::generic_category()).message()};
}

}  // namespace zemra::platform
