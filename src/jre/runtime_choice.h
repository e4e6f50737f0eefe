// The runtime the launcher runs on, chosen once from the settings' requirements: a value the
// JVM session is handed.
#pragma once

#include <optional>
#include <string>

#include "jre/runtime_requirements.h"

namespace zemra {

struct RuntimeChoice {
  std::string jvmLibrary;  // the JVM library's path
  std::string home;        // runtimeHomeOf(jvmLibrary): the runtime home, no final separator
};

// The first of: "JRE Path" (`jrePath` with its %NAME% references expanded; not set when that
// is empty), a private runtime beside the executable (`executableFolder`, ending in the path
// separator), the best installed runtime the requirements accept; each must hold a JVM
// library of requirements.jvmType. nullopt when none does (the caller then asks the user).
std::optional<RuntimeChoice> findRuntime(const RuntimeRequirements& requirements,
                                         std::string jrePath, const std::string& executableFolder);

// What the user is told when no runtime is found: the runtime-not-found message naming the
// JVM and the versions the requirements ask for.
std::string composeRuntimeMessage(const RuntimeRequirements& requirements);

}  // namespace zemra
