#include "platform/service_log.h"

#include <unistd.h>

#include "platform/posix/descriptor_io.h"

namespace zemra::platform {

// The manager files each line under the service's name by itself.
bool writeServiceLog(const std::string&, const std::string& text, SystemError& error) {
  if (writeAll(STDERR_FILENO, text + "\n")) return true;
  error = lastSystemError();
  return false;
}

}  // namespace zemra::platform
