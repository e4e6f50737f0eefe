// The launcher INI file beside the executable, read once into the launch settings.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "config/launch_settings.h"
#include "platform/executable.h"
#include "ui/failure.h"

namespace zemra {

inline constexpr const char* kSectionRuntime = "Java Runtime Environment";
inline constexpr const char* kKeyJrePath = "JRE Path";
inline constexpr const char* kKeyVmParameters = "Virtual Machine Parameters";

// How a switch compares its value with the word that turns it on.
enum class Comparison { Exactly, IgnoringCase };

// Where a key's text lands, kept as written (a missing key reads as the empty text).
using TextField = std::string& (*)(LaunchSettings& settings);

// Where a switch lands: on for one word only, off for any other value and when missing.
using SwitchFlag = bool& (*)(LaunchSettings& settings);
struct SwitchField {
  SwitchFlag field;
  const char* onWord;
  Comparison comparison;
};

// One key of the INI file: its section, its name, and the field of the settings it lands in.
struct SettingKey {
  const char* section;
  const char* key;
  std::variant<TextField, SwitchField> field;
};

// Every key the launcher reads, each once, in the order of the file's sections.
std::span<const SettingKey> settingKeys();

// The INI path of an executable: its whole path up to and including the last "." followed by
// "ini" (Windows); false when the path has no ".".
bool iniPathFromWholePath(std::string_view executable, std::string& iniPath);
// The INI path of an executable named after its file name: cut at the name's last "." when
// it has one, then ".ini" appended (POSIX, whose executables have no extension).
std::string iniPathFromFileName(std::string_view executable);

// The settings of the executable's INI file; the user's folders and the per-user file follow
// (readUserSettings) once the start is known to run the application. A failure (no line) only
// when the INI path cannot be formed: a Windows path without ".".
Expected<LaunchSettings> loadLaunchSettings(const Executable& executable);

// The settings of the INI file `ini`.
LaunchSettings loadLaunchSettings(const std::string& ini);

// The failure of settings without "Main Class" or "Main Jar": its error line, and when the INI file
// is missing altogether the line that names it (the launcher copied under another name).
std::optional<Failure> missingMainClass(const LaunchSettings& settings);

}  // namespace zemra
