// What the launcher says when it finds no runtime for the settings' requirements.
#pragma once

#include <string>

#include "jre/runtime_requirements.h"

namespace zemra {

// What the user is told when no runtime is found: the runtime-not-found message naming the
// JVM and the versions the requirements ask for.
std::string composeRuntimeMessage(const RuntimeRequirements& requirements);

}  // namespace zemra
