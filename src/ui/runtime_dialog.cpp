#include "ui/runtime_dialog.h"

namespace zemra {

bool askUserForRuntime(LauncherState&) {
  // The dialog is not built yet: "no runtime found" ends the start-up as a cancelled dialog.
  return false;
}

}  // namespace zemra
