// The launcher INI file beside the executable, and the start-up keys it holds.
#pragma once

#include <string>
#include <string_view>

#include "launcher/launcher_state.h"

namespace zemra {

inline constexpr const char* kSectionRuntime = "Java Runtime Environment";
inline constexpr const char* kSectionApplication = "Application";
inline constexpr const char* kSectionClassPath = "Class Path";
inline constexpr const char* kKeyJrePath = "JRE Path";

// One row of the "VM Provider" table: a name and the four vendor flags.
struct VmProvider {
  const char* name;
  bool acceptJRockit;
  bool favorJRockit;
  bool acceptSun;
  bool favorSun;
};

inline constexpr VmProvider kVmProviderTable[] = {
    {"", false, false, true, true},         {"jrockit", true, true, false, false},
    {"favor_sun", true, false, true, true}, {"favor_jrockit", true, true, true, false},
    {"any", true, false, true, false},
};

// The INI path of an executable: its whole path up to and including the last "." followed by
// "ini" (Windows); false when the path has no ".".
bool iniPathFromWholePath(std::string_view executable, std::string& iniPath);
// The INI path of an executable named after its file name: cut at the name's last "." when
// it has one, then ".ini" appended (POSIX, whose executables have no extension).
std::string iniPathFromFileName(std::string_view executable);

// The launcher INI file's path, formed afresh; false when the executable's path cannot be
// obtained (its error line is written) or, on Windows, holds no ".".
bool getLauncherIniPath(std::string& path);

// One value; empty when the file, the section or the key is missing.
std::string readIniString(const std::string& path, const std::string& section,
                          const std::string& key);

// Reads every start-up key into the state; false when the INI path cannot be formed or
// "Main Class" is empty (its error line is written).
bool loadLauncherIni(LauncherState& state);

// The start-up keys of one INI file, in their reading order.
bool loadLauncherSettings(LauncherState& state, const std::string& ini);

}  // namespace zemra
