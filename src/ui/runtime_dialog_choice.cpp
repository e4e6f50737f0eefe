#include "ui/runtime_dialog_choice.h"

#include "platform/path.h"
#include "platform/text.h"

namespace zemra {

bool RuntimeFolderChoice::pick(const std::string& folder) {
  // An empty pick names no folder; probing it would look in the current directory.
  jreFolder_ = folder.empty() ? folder : withFinalPathSeparator(folder);
  jvmLibrary_ = jreFolder_.empty() ? std::string() : probe_(jreFolder_);
  return canConfirm();
}

}  // namespace zemra
