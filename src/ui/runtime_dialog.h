// Asking the user for a runtime folder when no runtime was found.
#pragma once

#include "launcher/launcher_state.h"

namespace zemra {

// Shows the runtime-not-found dialog; on OK sets `jvmLibraryPath` and remembers the folder.
// False when the user did not confirm (nothing is written then).
bool askUserForRuntime(LauncherState& state);

}  // namespace zemra
