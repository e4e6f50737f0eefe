// Asking the user for a runtime folder when no runtime was found.
#pragma once

#include <string>

#include "launcher/launcher_state.h"
#include "ui/runtime_dialog_choice.h"

namespace zemra {

// Shows the runtime-not-found dialog with `message`; true when the user confirmed a folder,
// which `choice` then holds with its JVM library. False when the user did not confirm, or
// when nobody can be asked (a service): nothing is written then, not even an error line.
bool askUserForRuntime(const LauncherState& state, const std::string& message,
                       RuntimeFolderChoice& choice);

}  // namespace zemra
