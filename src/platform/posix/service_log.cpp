#include "platform/service_log.h"

namespace zemra::platform {

// The manager keeps the service's standard streams, which already hold the text.
bool writeServiceLog(const std::string&, const std::string&, SystemError&) { return true; }

}  // namespace zemra::platform
