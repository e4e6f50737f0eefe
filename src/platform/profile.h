// INI files with the private-profile rules: sections and keys found without regard to case,
// blanks around a value trimmed and one pair of double quotes around it removed, a missing
// file, section or key read as the empty text, and a value of any length read whole.
#pragma once

#include <string>

#include "platform/system_error.h"

namespace zemra::platform {

std::string readProfileString(const std::string& path, const std::string& section,
                              const std::string& key);

// Replaces or adds one key and leaves everything else of the file as it was; false with the
// system's error.
bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value, SystemError& error);

}  // namespace zemra::platform
