#include "ui/runtime_dialog.h"

#include "platform/runtime_dialog_view.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "resources/runtime_dialog_resources.h"
#include "ui/messages.h"

namespace zemra {
namespace {

// What the dialog would have asked, for a start where nobody can be asked: its caption, the
// message with the version requirement, and the download page.
std::string unaskedQuestion(const std::string& message) {
  return ZEMRA_RUNTIME_DIALOG_CAPTION "\n" + message + "\n" ZEMRA_RUNTIME_DOWNLOAD_PAGE;
}

// Nobody can be asked: the user still learns what is missing.
void tellUnasked(const std::string& message, std::string& unasked) {
  unasked = unaskedQuestion(message);
  reportOnErrorStream(unasked);
}

}  // namespace

bool askUserForRuntime(const std::string& message, bool forService, RuntimeFolderChoice& choice,
                       std::string& unasked) {
  // A service runs where nobody sees a window or a terminal: a dialog would wait for ever.
  if (forService) {
    trace(
        "runtime dialog: not shown, a service cannot ask anybody; the question goes to "
        "standard error and the service's log");
    tellUnasked(message, unasked);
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
  if (result == platform::kDialogNotShown) {
    trace("runtime dialog: cannot be shown; the question goes to standard error");
    tellUnasked(message, unasked);
    return false;
  }
  if (result != platform::kDialogOk || !choice.canConfirm()) {
    trace("runtime dialog: not confirmed");
    return false;
  }
  return true;
}

}  // namespace zemra
