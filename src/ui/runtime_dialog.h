// Asking the user for a runtime folder when no runtime was found.
#pragma once

#include <string>

#include "ui/runtime_dialog_choice.h"

namespace zemra {

// Shows the runtime-not-found dialog with `message`; true when the user confirmed a folder,
// which `choice` then holds with its JVM library. False when the user did not confirm
// (nothing is written then, not even an error line), or when nobody can be asked: the
// dialog's caption, message and download page then go to standard error, or for a service
// to the service's log (Windows: the event log, with the service's name as its source).
// `serviceName` names the service whose log takes the question; empty when the start is
// no service.
bool askUserForRuntime(const std::string& message, const std::string& serviceName,
                       RuntimeFolderChoice& choice);

}  // namespace zemra
