#include "ui/runtime_dialog.h"

#include "platform/runtime_dialog_view.h"
#include "platform/trace.h"
#include "ui/messages.h"

namespace zemra {

bool askUserForRuntime(const LauncherState& state, const std::string& message,
                       RuntimeFolderChoice& choice) {
  // A service runs where nobody sees a window or a terminal: a dialog would wait for ever.
  if (state.isService) {
    trace("runtime dialog: not shown, a service cannot ask anybody");
    return false;
  }
  const platform::RuntimeDialogRequest request{
      message, loadMessage(kMsgBrowseForJre), [&choice](const std::string& folder) {
        const bool found = choice.pick(folder);
        trace("runtime dialog: folder \"%s\" picked, JVM library: %s", folder.c_str(),
              found ? choice.jvmLibrary().c_str() : "none");
        return found;
      }};
  const int result = platform::showRuntimeDialog(request);
  if (result != platform::kDialogOk || !choice.canConfirm()) {
    trace("runtime dialog: %s",
          result == platform::kDialogNotShown ? "cannot be shown" : "not confirmed");
    return false;
  }
  return true;
}

}  // namespace zemra
