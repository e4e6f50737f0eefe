// The environment and the option list handed to the JVM.
#pragma once

#include "launcher/launcher_state.h"

namespace zemra {

// The launcher's environment variables, the library-path option and the new search path.
void prepareJvmEnvironment(LauncherState& state);

// The class-path option, the VM parameters, the stack size and the redirection files;
// false when the INI path cannot be formed or "Class Path" is empty.
bool assembleJvmOptions(LauncherState& state);

}  // namespace zemra
