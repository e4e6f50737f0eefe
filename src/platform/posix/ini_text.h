// The INI rules of the private-profile functions, as pure functions on a file's bytes, so
// that one INI file means the same on Windows and on POSIX.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace zemra::platform {

// Every value of a file's content, found in one pass. Sections and keys are found without
// regard to case; the first section of a name is the one used, and in it the first line of a
// key. Blanks around the value are trimmed and one pair of double quotes around the whole
// value removed. LF or CRLF lines; a UTF-8 byte-order mark is ignored.
class IniValues {
 public:
  explicit IniValues(std::string_view content);

  // The value of `key` in `section`: empty when either is missing.
  std::string value(std::string_view section, std::string_view key) const;

 private:
  std::unordered_map<std::string, std::string> values_;  // by section and key, in lower case
};

// The value of `key` in `section` of the content, by the rules of IniValues.
std::string findIniValue(std::string_view content, std::string_view section, std::string_view key);

// The content with `key` of `section` set to `value`: the key's line is replaced in place, or
// added at the end of its section, or the section is added at the end of the file. Every
// other byte stays as it was.
std::string withIniValue(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view value);

}  // namespace zemra::platform
