// INI files with the private-profile rules: sections and keys found without regard to case,
// blanks around a value trimmed and one pair of double quotes around it removed, a missing
// file, section or key read as the empty text, and a value of any length read whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/system_error.h"

namespace zemra::platform {

// One key of a section.
struct ProfileKey {
  std::string_view section;
  std::string_view key;
};

// Which INI file a reading takes (see FileOrigin) and the largest it reads: a file beyond that is
// refused, as is anything but a regular file. The application's INI file may be long (comments,
// generated keys): it is read a piece at a time, never whole.
//
// Both halves refuse anything but a regular file and a file beyond the size. The Windows half
// looks at the file first and then hands the path to the system's profile functions, which
// open and read it themselves (a file replaced between the two is read as it then is), and it
// checks no origin: the user's own files need none there: the per-user file (below APPDATA) and the
// startup cache's record (below LOCALAPPDATA) lie in the user's profile folder, whose access
// list admits the user, SYSTEM and the Administrators group alone, so that no other user can
// put a file or a link there. A folder that the environment names outside the profile is
// taken as it is.
struct ProfileSource {
  FileOrigin origin = FileOrigin::Anywhere;
  std::uint64_t largest = std::uint64_t{64} * 1024 * 1024;
};

// The values of `keys` in the INI file at `path`, in their order; a missing file reads as
// empty. False, with every value empty and the reason, when the file is there but refused or
// cannot be read. POSIX reads the file once, through the launcher's reader; Windows asks the
// system's profile functions for each value, which read INI files as the system reads them
// (and open them themselves).
bool readProfileValues(const std::string& path, std::span<const ProfileKey> keys,
                       const ProfileSource& source, std::vector<std::string>& values,
                       SystemError& error);

// The value of one key; empty also when the file is refused.
std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, const ProfileSource& source = {});

// Replaces or adds one key and leaves everything else of the file as it was; false with the
// system's error, also when the file there is refused as `source` says.
bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value, SystemError& error,
                        const ProfileSource& source = {});

}  // namespace zemra::platform
