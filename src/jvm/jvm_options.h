// The environment and the option list handed to the JVM.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/launcher_state.h"
#include "platform/memory_status.h"

namespace zemra {

// The launcher's environment variables, the library-path option and the new search path.
void prepareJvmEnvironment(LauncherState& state);

// The class-path option, the VM parameters, the stack size and the redirection files;
// false when the INI path cannot be formed or "Class Path" is empty.
bool assembleJvmOptions(LauncherState& state);

// The tokens of "Virtual Machine Parameters" in order, each through processVmParameter.
std::vector<std::string> splitVmParameters(std::string_view text,
                                           const platform::MemoryStatus& memory,
                                           std::int32_t& mainThreadStackSize);

// One token unquoted, with a memory share resolved against `memory`; an "-Xss" token sets
// `mainThreadStackSize`. Environment references are left for later.
std::string processVmParameter(std::string token, const platform::MemoryStatus& memory,
                               std::int32_t& mainThreadStackSize);

// The runtime home that holds a JVM library, without a final separator.
std::string runtimeHomeOf(const std::string& jvmLibraryPath);

// The value of the library-path option before expansion: "Library Path", the launcher's
// folder, the current folder, the search path and the runtime's "lib" folder, in that order.
std::string composeLibraryPath(const std::string& libraryPath, const std::string& launcherFolder,
                               const std::string& runtimeHome);

}  // namespace zemra
