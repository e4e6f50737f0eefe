// Asking the user for a runtime folder when no runtime was found.
#pragma once

#include <string>

#include "ui/runtime_dialog_choice.h"

namespace zemra {

// Shows the runtime-not-found dialog with `message`; true when the user confirmed a folder,
// which `choice` then holds with its JVM library. False when the user did not confirm
// (nothing is written then, not even an error line), or when nobody can be asked: a service
// (`forService`), which runs where nobody sees a window or a terminal, or a start with neither
// terminal nor display. The dialog's caption, message and download page then go to standard
// error, and into `unasked`, which the failure carries to a service's log.
bool askUserForRuntime(const std::string& message, bool forService, RuntimeFolderChoice& choice,
                       std::string& unasked);

}  // namespace zemra
