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
// joined by the path separator; the folders are created first when asked. Empty when there
// is no per-user file: the executable's path cannot be obtained, the environment names no
// data folder, or the path is longer than 259 characters (the same rule as userIniExists, so
// that a choice written is always found again).
std::string getUserIniPath(const LauncherState& state, bool createFolders);

// False for a path longer than 259 characters, whatever the file system holds.
bool userIniExists(const std::string& path);

// The file that keeps "JRE Path" after a confirmed dialog: the per-user file on NT, the
// launcher INI file otherwise. Empty when the choice cannot be kept: on NT without a
// per-user file.
std::string rememberedRuntimeFile(const LauncherState& state, bool windowsNt,
                                  const std::string& launcherIni);

// Writes the folder as "JRE Path", so that the next start finds the runtime without asking.
// A failure is not reported: the choice is then simply asked for again next time.
void rememberRuntimeFolder(const LauncherState& state, const std::string& folder);

}  // namespace zemra
