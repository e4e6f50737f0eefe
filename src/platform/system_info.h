// What the launcher asks of the operating system about itself and the user.
#pragma once

#include <string>

namespace zemra::platform {

// The folder under which per-user files live: APPDATA on Windows; XDG_CONFIG_HOME, else
// $HOME/.config, on POSIX, where a relative value counts as none. Empty when the environment
// names none.
std::string userDataFolder();

// The folder for the user's caches, files that can be made anew: LOCALAPPDATA on Windows;
// XDG_CACHE_HOME, else $HOME/.cache, on POSIX, by the same rules. Empty when there is none.
std::string userCacheFolder();

}  // namespace zemra::platform
