// The launcher INI file beside the executable, read once into the launch settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/launch_settings.h"
#include "platform/executable.h"
#include "ui/failure.h"

namespace zemra {

inline constexpr const char* kSectionRuntime = "Java Runtime Environment";
inline constexpr const char* kKeyJrePath = "JRE Path";

// The INI path of an executable: its whole path up to and including the last "." followed by
// "ini" (Windows); false when the path has no ".".
bool iniPathFromWholePath(std::string_view executable, std::string& iniPath);
// The INI path of an executable named after its file name: cut at the name's last "." when
// it has one, then ".ini" appended (POSIX, whose executables have no extension).
std::string iniPathFromFileName(std::string_view executable);

// The settings of the executable's INI file and of the per-user file. A failure (no line)
// only when the INI path cannot be formed: a Windows path without ".".
Expected<LaunchSettings> loadLaunchSettings(const Executable& executable);

// The settings of the INI file `ini`, the per-user file named after `executable`.
LaunchSettings loadLaunchSettings(const Executable& executable, const std::string& ini);

// The failure of settings without "Main Class" or "Main Jar": its error line, and when the INI file
// is missing altogether the line that names it (the launcher copied under another name).
std::optional<Failure> missingMainClass(const LaunchSettings& settings);

}  // namespace zemra
