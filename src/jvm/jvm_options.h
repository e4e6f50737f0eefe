// The environment and the option list handed to the JVM.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/launcher_state.h"
#include "platform/memory_status.h"

namespace zemra {

// The launcher's environment variables (ZEMRA_APP_DIR, ZEMRA_JVM_PATH, ZEMRA_JVM_HOME), the
// library-path option and the new search path.
void prepareJvmEnvironment(LauncherState& state);

// ZEMRA_APP_DIR: the executable's folder without its final separator, except for a root
// folder, which keeps it.
std::string applicationFolderOf(const std::string& launcherFolder);

// The class-path option, the VM parameters, the command property (unless a VM parameter sets
// it), the stack size and the redirection files; false when the INI path cannot be formed,
// "Class Path" is empty or an argument file cannot be read.
bool assembleJvmOptions(LauncherState& state);

// The text of the file that an "@file" parameter names; false, having said why, when it
// cannot be read.
using ArgumentFileReader = std::function<bool(const std::string& name, std::string& text)>;

// The options of "Virtual Machine Parameters" in order: each token through
// processVmParameter; an "@file" token replaced by the arguments of its file, each with its
// memory share resolved and its stack size read, but neither unquoted again nor looked at for
// "@"; "@@" at a token's start stands for one "@". False when an argument file cannot be
// read.
bool splitVmParameters(std::string_view text, const platform::MemoryStatus& memory,
                       std::int32_t& mainThreadStackSize,
                       const ArgumentFileReader& readArgumentFile,
                       std::vector<std::string>& options);

// One token unquoted, with a memory share resolved against `memory`; an "-Xss" token sets
// `mainThreadStackSize`. Environment references are left for later.
std::string processVmParameter(std::string token, const platform::MemoryStatus& memory,
                               std::int32_t& mainThreadStackSize);

// "-Dsun.java.command=" with the main class in its dotted form and the arguments, each after
// one blank, as the runtime's own launcher gives it; native text, like every option.
std::string javaCommandOption(const std::string& mainClass,
                              const std::vector<std::string>& arguments);

// The value of the library-path option before expansion: "Library Path", the launcher's
// folder, the current folder, the search path and the runtime's "lib" folder, in that order.
std::string composeLibraryPath(const std::string& libraryPath, const std::string& launcherFolder,
                               const std::string& runtimeHome);

}  // namespace zemra
