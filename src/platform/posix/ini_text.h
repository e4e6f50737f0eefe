// The INI rules of the private-profile functions, as pure functions on a file's bytes, so
// that one INI file means the same on Windows and on POSIX.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/profile.h"

namespace zemra::platform {

// The values of some keys, found in one pass over the lines of a file, which may come a piece
// at a time. Sections and keys are found without regard to case; the first section of a name
// is the one used, and in it the first line of a key. Blanks around a value are trimmed and
// one pair of double quotes around the whole value removed; a missing section or key gives
// the empty text. LF or CRLF lines; a UTF-8 byte-order mark is ignored.
class IniKeyScanner {
 public:
  explicit IniKeyScanner(std::span<const ProfileKey> keys);

  // One line, without its line feed.
  void scanLine(std::string_view line);

  // The values of the keys, in their order.
  std::vector<std::string> takeValues() { return std::move(values_); }

 private:
  std::span<const ProfileKey> keys_;
  std::vector<std::string> values_;
  std::vector<bool> found_;
  std::unordered_set<std::string> sectionsSeen_;
  std::vector<std::size_t> asked_;  // the keys of the current section, while it is the first
  bool firstLine_ = true;
};

// The values of `keys` in a whole file's content, in their order, by the scanner's rules.
std::vector<std::string> findIniValues(std::string_view content, std::span<const ProfileKey> keys);

// The value of one key by the same rules.
std::string findIniValue(std::string_view content, std::string_view section, std::string_view key);

// The content with `key` of `section` set to `value`: the key's line is replaced in place, or
// added at the end of its section, or the section is added at the end of the file. Every
// other byte stays as it was.
std::string withIniValue(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view value);

}  // namespace zemra::platform
