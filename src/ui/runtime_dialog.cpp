#include "ui/runtime_dialog.h"

#include "platform/runtime_dialog_view.h"
#include "platform/service_log.h"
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

// A service's question goes to the service's log under the service's name; where that
// cannot be written, to standard error.
void tellServiceLog(const std::string& serviceName, const std::string& question) {
  platform::SystemError error;
  if (platform::writeServiceLog(serviceName, question, error)) {
    trace("runtime dialog: the question is in the service log of %s", serviceName.c_str());
    return;
  }
  trace("runtime dialog: the service log cannot be written (error %d: %s)", error.code,
        error.text.c_str());
  reportOnErrorStream(question);
}

}  // namespace

bool askUserForRuntime(const std::string& message, const std::string& serviceName,
                       RuntimeFolderChoice& choice) {
  // A service runs where nobody sees a window or a terminal: a dialog would wait for ever.
  if (!serviceName.empty()) {
    trace("runtime dialog: not shown, a service cannot ask anybody; the question goes to its log");
    tellServiceLog(serviceName, unaskedQuestion(message));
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
    // Nobody to ask (no terminal, no display): the user still learns what is missing.
    trace("runtime dialog: cannot be shown; the question goes to standard error");
    reportOnErrorStream(unaskedQuestion(message));
    return false;
  }
  if (result != platform::kDialogOk || !choice.canConfirm()) {
    trace("runtime dialog: not confirmed");
    return false;
  }
  return true;
}

}  // namespace zemra
