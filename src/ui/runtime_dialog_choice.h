// The runtime-not-found dialog's logic, apart from any window or terminal: what a picked
// folder means, which message the dialog shows, and where the confirmed choice is kept.
#pragma once

#include <string>

#include "jre/jvm_type.h"
#include "launcher/launcher_state.h"

namespace zemra {

// The folders the user picks in one showing of the dialog; each pick replaces the last.
class RuntimeFolderChoice {
 public:
  explicit RuntimeFolderChoice(JvmType type) : type_(type) {}

  // Takes a picked folder and looks for the JVM library of the type in it. True when one is
  // there: only then may the user confirm, so a pick without a library takes back what an
  // earlier good pick allowed.
  bool pick(const std::string& folder);

  bool canConfirm() const { return !jvmLibrary_.empty(); }
  // The last folder picked, ending in the path separator; empty before any pick.
  const std::string& jreFolder() const { return jreFolder_; }
  // The JVM library in that folder; empty when it holds none.
  const std::string& jvmLibrary() const { return jvmLibrary_; }

 private:
  JvmType type_;
  std::string jreFolder_;
  std::string jvmLibrary_;
};

// The not-found message: the server text when only a server JVM will do, else the general
// one, each naming the version requirement.
std::string composeRuntimeMessage(const LauncherState& state);

// The file that keeps "JRE Path" after a confirmed dialog: the per-user file on NT, the
// launcher INI file otherwise. Empty when the choice cannot be kept: on NT without a per-user
// data folder, which would put the file at the root of the drive.
std::string rememberedRuntimeFile(const LauncherState& state, bool windowsNt,
                                  const std::string& launcherIni);

// Writes the folder as "JRE Path", so that the next start finds the runtime without asking.
// A failure is not reported: the choice is then simply asked for again next time.
void rememberRuntimeFolder(const LauncherState& state, const std::string& folder);

}  // namespace zemra
