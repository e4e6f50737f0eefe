// The runtime a start uses, as one value.
#pragma once

#include <optional>
#include <string>

#include "jre/runtime_requirements.h"

namespace zemra {

struct RuntimeChoice {
  std::string jvmLibrary;  // the JVM library's path
  std::string home;        // the runtime home, no final separator
};

// The first of: "JRE Path" (`jrePath`, empty when not set), a private runtime beside the
// executable (`executableFolder`, ending in the path separator), the best installed runtime
// the requirements accept; each must hold a JVM library of requirements.jvmType. nullopt when
// none does (the caller then asks the user).
std::optional<RuntimeChoice> findRuntime(const RuntimeRequirements& requirements,
                                         const std::string& jrePath,
                                         const std::string& executableFolder);

}  // namespace zemra
