// What an INI file asks of a runtime, read as a start reads it: the cases of the runtime
// search are written as the settings a user writes.
#pragma once

#include <string>

#include "jre/runtime_requirements.h"

namespace zemra::test {

// The runtime requirements of the INI file `ini`; false when a start could not read it (no
// "Main Class").
bool loadRuntimeRequirements(const std::string& ini, RuntimeRequirements& requirements);

}  // namespace zemra::test
