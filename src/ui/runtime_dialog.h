// Asking the user for a runtime folder when no runtime was found.
#pragma once

#include "launcher/launcher_state.h"

namespace zemra {

// Shows the runtime-not-found dialog; on OK sets `jvmLibraryPath` and remembers the folder.
// False when the user did not confirm, or when nobody can be asked (a service): nothing is
// written then, not even an error line.
bool askUserForRuntime(LauncherState& state);

}  // namespace zemra
