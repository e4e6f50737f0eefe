#include "ui/runtime_dialog_choice.h"

#include "config/launcher_ini.h"
#include "config/user_ini.h"
#include "jre/java_version.h"
#include "jre/runtime_home.h"
#include "platform/conventions.h"
#include "platform/profile.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "ui/messages.h"
#include "ui/trace.h"

namespace zemra {
namespace {

bool endsWithSeparator(const std::string& folder) {
  return !folder.empty() &&
         findLastCharacter(folder, platform::kPathSeparator) == folder.size() - 1;
}

}  // namespace

bool RuntimeFolderChoice::pick(const std::string& folder) {
  jreFolder_ = folder;
  if (!jreFolder_.empty() && !endsWithSeparator(jreFolder_)) {
    jreFolder_ += platform::kPathSeparator;
  }
  // An empty pick names no folder; probing it would look in the current directory.
  jvmLibrary_ = jreFolder_.empty() ? std::string() : chooseJvmLibrary(jreFolder_, type_);
  return canConfirm();
}

std::string composeRuntimeMessage(const LauncherState& state) {
  const MessageId id = state.jvmType == JvmType::Server ? kMsgJreNotFoundServer : kMsgJreNotFound;
  const std::string requirement = describeVersionRequirement(state.minVersion, state.maxVersion);
  return formatMessage(loadMessage(id).c_str(), requirement.c_str());
}

std::string rememberedRuntimeFile(const LauncherState& state, bool windowsNt,
                                  const std::string& launcherIni) {
  if (!windowsNt) return launcherIni;
  if (platform::userDataFolder().empty()) return {};
  return getUserIniPath(state, true);
}

void rememberRuntimeFolder(const LauncherState& state, const std::string& folder) {
  std::string launcherIni;
  if (!getLauncherIniPath(launcherIni)) return;
  const std::string file = rememberedRuntimeFile(state, platform::isWindowsNt(), launcherIni);
  if (file.empty()) {
    trace("runtime dialog: the choice is not remembered, there is no per-user data folder");
    return;
  }
  const bool written = platform::writeProfileString(file, kSectionRuntime, kKeyJrePath, folder);
  trace("runtime dialog: \"JRE Path\" %s %s", written ? "remembered in" : "could not be written to",
        file.c_str());
}

}  // namespace zemra
