// Portable: the console launcher's error line goes to standard output alone, on either system.
#include "platform/error_display.h"

namespace zemra::platform {

bool errorLineGoesToStandardOutput() { return true; }

void showErrorWindow(const std::string& /*text*/, const std::string& /*caption*/) {}

}  // namespace zemra::platform
