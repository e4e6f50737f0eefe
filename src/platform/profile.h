// INI files with the private-profile rules: sections and keys found without regard to case,
// blanks around a value trimmed and one pair of double quotes around it removed, a missing
// file, section or key read as the empty text, and a value of any length read whole.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_error.h"

namespace zemra::platform {

// One key of a section.
struct ProfileKey {
  std::string_view section;
  std::string_view key;
};

// The values of `keys` in the INI file at `path`, in their order. POSIX reads the file once;
// Windows asks the system's profile functions for each value, which read INI files as the
// system reads them.
std::vector<std::string> readProfileValues(const std::string& path,
                                           std::span<const ProfileKey> keys);

// The value of one key.
std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key);

// Replaces or adds one key and leaves everything else of the file as it was; false with the
// system's error.
bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value, SystemError& error);

}  // namespace zemra::platform
