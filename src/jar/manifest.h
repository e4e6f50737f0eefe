// A jar's manifest: its text read by the rules the runtime applies to it, and the attributes of
// its main section. Portable, no system call.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zemra {

// The longest line the runtime reads, without its line end.
inline constexpr std::size_t kLongestManifestLine = 511;
// The longest attribute name.
inline constexpr std::size_t kLongestAttributeName = 70;

class Manifest {
 public:
  // The value of the main section's attribute `name` (names compare without regard to case; of
  // an attribute given twice, the later value), as written: UTF-8, continuation lines joined.
  std::optional<std::string> value(std::string_view name) const;

  // Reads a manifest's text. False with the reason (which names the line) for a text that the
  // runtime refuses too: a line longer than kLongestManifestLine bytes, a line that is no
  // "Name: value" attribute (a valid name, then a colon and a blank), a continuation line with
  // no attribute before it, a section after the main one that does not start with "Name".
  // Lines end in CR LF, LF or CR; a last line without a line end is not read, as the runtime
  // does not read it.
  static bool parse(std::string_view text, Manifest& manifest, std::string& reason);

 private:
  std::vector<std::pair<std::string, std::string>> mainAttributes_;
};

// A value with the blanks and control characters at both ends taken off, as the runtime takes
// a class name from it.
std::string_view trimmedValue(std::string_view value);

}  // namespace zemra
