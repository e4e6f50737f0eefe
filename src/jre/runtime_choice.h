// The runtime the launcher runs on, chosen once from the settings' requirements: a value the
// JVM session is handed.
#pragma once

#include <optional>
#include <string>

#include "jre/runtime_requirements.h"

namespace zemra {

// A runtime that passed the check of every source, as the later stages use it.
struct RuntimeChoice {
  std::string jvmLibrary;  // the JVM library's path
  std::string home;        // runtimeHomeOf(jvmLibrary): the runtime home, no final separator
};

// The runtime of an accepted JVM library: the library and its home.
RuntimeChoice runtimeOf(std::string jvmLibrary);

// The first of: "JRE Path" (`jrePath` with its %NAME% references expanded; not set when that
// is empty), a private runtime beside the executable (`executableFolder`, ending in the path
// separator), the best installed runtime the requirements accept; each must pass the one
// check of a runtime home (acceptedJvmLibrary). nullopt when none does (the caller then asks
// the user).
std::optional<RuntimeChoice> findRuntime(const RuntimeRequirements& requirements,
                                         std::string jrePath, const std::string& executableFolder);

// What the user is told when no runtime is found: the runtime-not-found message naming the
// JVM and the versions the requirements ask for.
std::string composeRuntimeMessage(const RuntimeRequirements& requirements);

}  // namespace zemra
