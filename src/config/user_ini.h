// The user's folders of a product: the per-user file that remembers the runtime folder a user
// picked, and the cache folder.
#pragma once

#include <string>
#include <string_view>

#include "config/launch_settings.h"
#include "platform/executable.h"

namespace zemra {

// "Product Name" without the nine characters a folder name cannot hold: \ ? " | > < : / *
std::string productFolderName(std::string_view productName);

// The per-user file name of an executable: its file name cut at the last "." plus ".ini".
std::string userIniFileName(std::string_view executable);

// The product's folder below the user's data folder and below the cache folder ("Product
// Name" as a folder name, then "Product Code"), and the per-user file in the first, named
// after the executable. No per-user file when the environment names no data folder, when its
// path is longer than 259 characters, or when a folder on its way could be changed by another
// user (then, when such a file is there, with the line that says so in `perUserWarning`): the
// rule for reading and writing alike, so that a choice written is always found again.
void placeUserFolders(const Executable& executable, LaunchSettings& settings);

// Once the per-user file exists, its "JRE Path" decides alone, and its "Virtual Machine
// Parameters" come after the INI file's. A file that is refused (no regular file of the
// user's, a link, too large) is not used, and `perUserWarning` says why.
void readPerUserFile(LaunchSettings& settings);

// The user's folders of the product, then the per-user file: what a start that runs the
// application reads after the INI file (a later start of a single instance reads neither).
void readUserSettings(const Executable& executable, LaunchSettings& settings);

// Writes the folder as "JRE Path" into the per-user file (its folders made first, the user's
// alone), so that the next start finds the runtime without asking. A failure is only traced:
// the choice is then simply asked for again next time.
void rememberRuntimeFolder(const LaunchSettings& settings, const std::string& folder);

}  // namespace zemra
