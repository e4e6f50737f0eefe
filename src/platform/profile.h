// INI files with the private-profile rules: sections and keys found without regard to case,
// blanks around a value trimmed and one pair of double quotes around it removed, a missing
// file, section or key read as the empty text, and a value of any length read whole.
#pragma once

#include <memory>
#include <string>

#include "platform/system_error.h"

namespace zemra::platform {

// The values of one INI file.
class ProfileValues {
 public:
  virtual ~ProfileValues() = default;

  // One value; empty when the file, the section or the key is missing.
  virtual std::string value(const std::string& section, const std::string& key) const = 0;
};

// The INI file at `path`. POSIX reads it once, here; Windows asks the system's profile
// functions for each value, which read the file as the system reads INI files.
std::unique_ptr<const ProfileValues> readProfile(const std::string& path);

// Replaces or adds one key and leaves everything else of the file as it was; false with the
// system's error.
bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value, SystemError& error);

}  // namespace zemra::platform
