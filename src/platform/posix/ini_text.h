// The INI rules of the private-profile functions, as pure functions on a file's bytes, so
// that one INI file means the same on Windows and on POSIX.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace zemra::platform {

// The values of `keys` in the content, in their order, found in one pass. Sections and keys
// are found without regard to case; the first section of a name is the one used, and in it
// the first line of a key. Blanks around a value are trimmed and one pair of double quotes
// around the whole value removed; a missing section or key gives the empty text. LF or CRLF
// lines; a UTF-8 byte-order mark is ignored.
std::vector<std::string> findIniValues(std::string_view content, std::span<const ProfileKey> keys);

// The value of one key by the same rules.
std::string findIniValue(std::string_view content, std::string_view section, std::string_view key);

// The content with `key` of `section` set to `value`: the key's line is replaced in place, or
// added at the end of its section, or the section is added at the end of the file. Every
// other byte stays as it was.
std::string withIniValue(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view value);

}  // namespace zemra::platform
