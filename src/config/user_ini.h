// The per-user file that remembers the runtime folder a user picked, and remembering it.
#pragma once

#include <string>
#include <string_view>

#include "launcher/launcher_state.h"

namespace zemra {

// "Product Name" without the nine characters a folder name cannot hold: \ ? " | > < : / *
std::string productFolderName(std::string_view productName);

// The per-user file name of an executable: its file name cut at the last "." plus ".ini".
std::string userIniFileName(std::string_view executable);

// The user's data folder, the product folder, the product code folder and the file name,
// joined by the path separator; the two folders are created first when asked. Empty when
// the executable's path cannot be obtained.
std::string getUserIniPath(const LauncherState& state, bool createFolders);

bool userIniExists(const std::string& path);

// The file that keeps "JRE Path" after a confirmed dialog: the per-user file on NT, the
// launcher INI file otherwise. Empty when the choice cannot be kept: on NT without a per-user
// data folder, which would put the file at the root of the drive.
std::string rememberedRuntimeFile(const LauncherState& state, bool windowsNt,
                                  const std::string& launcherIni);

// Writes the folder as "JRE Path", so that the next start finds the runtime without asking.
// A failure is not reported: the choice is then simply asked for again next time.
void rememberRuntimeFolder(const LauncherState& state, const std::string& folder);

}  // namespace zemra
