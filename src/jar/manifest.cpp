// Truly portable: no system call.
#include "jar/manifest.h"

#include <algorithm>

#include "platform/text.h"

namespace zemra {
namespace {

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

bool isAttributeName(std::string_view name) {
  return !name.empty() && name.size() <= kLongestAttributeName &&
         std::all_of(name.begin(), name.end(), isNameCharacter);
}

// One "Name: value" line taken apart; false when it is none.
bool splitAttribute(std::string_view line, std::string_view& name, std::string_view& value) {
  // "Main-Class: a.B" splits at colon 10 into "Main-Class" and "a.B". "Name:" with nothing after
  // it is refused, but "Name: " gives an empty value. The name is checked last, so ": x" fails as
  // well.
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon + 1 >= line.size() || line[colon + 1] != ' ') {
    return false;
  }
  name = line.substr(0, colon);
  value = line.substr(colon + 2);
  return isAttributeName(name);
}

// The next line of `text` from `at`, which is moved behind its line end; false when no whole
// line is left (a last line without a line end is not read).
bool nextLine(std::string_view text, std::size_t& at, std::string_view& line) {
  const std::size_t end = text.find_first_of("\r\n", at);
  if (end == std::string_view::npos) return false;
  line = text.substr(at, end - at);
  // CR LF counts as one line end only when the LF is in the text. A lone CR or LF moves past one
  // byte.
  at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  return true;
}

bool refuse(std::string& reason, std::size_t lineNumber, const char* what) {
  reason = "manifest line " + std::to_string(lineNumber) + " " + what;
  return false;
}

}  // namespace

std::optional<std::string> Manifest::value(std::string_view name) const {
  // Scanning from the back makes the later of two equal names win.
  for (auto entry = mainAttributes_.rbegin(); entry != mainAttributes_.rend(); ++entry) {
    if (equalsIgnoringCase(entry->first, name)) return entry->second;
  }
  return std::nullopt;
}

bool Manifest::parse(std::string_view text, Manifest& manifest, std::string& reason) {
  // The manifest is cleared first; a failed parse may leave it holding the attributes read before
  // the bad line.
  manifest.mainAttributes_.clear();
  bool inMainSection = true;
  bool sectionOpen = true;  // the main section needs no "Name"
  bool hasAttribute = false;
  std::size_t lineNumber = 0;
  std::string_view line;
  for (std::size_t at = 0; nextLine(text, at, line);) {
    ++lineNumber;
    if (line.size() > kLongestManifestLine) {
      return refuse(reason, lineNumber, "is longer than 511 bytes");
    }
    if (line.empty()) {
      // A blank line ends the current section. Later sections are checked but not stored, and a
      // continuation right after the blank line is refused.
      inMainSection = sectionOpen = hasAttribute = false;
      continue;
    }
    if (line.front() == ' ') {
      if (!hasAttribute) return refuse(reason, lineNumber, "continues no attribute");
      // The continuation's single leading blank is dropped and the rest is appended to the last
      // main attribute. In later sections it is only accepted.
      if (inMainSection) manifest.mainAttributes_.back().second += line.substr(1);
      continue;
    }
    std::string_view name;
    std::string_view value;
    if (!splitAttribute(line, name, value)) {
      return refuse(reason, lineNumber, "is no \"Name: value\" attribute");
    }
    // Only the first line of a later section must be "Name"; after it, sectionOpen stays true for
    // the rest of that section.
    if (!sectionOpen && !equalsIgnoringCase(name, "Name")) {
      return refuse(reason, lineNumber, "starts a section without \"Name\"");
    }
    sectionOpen = hasAttribute = true;
    if (inMainSection) manifest.mainAttributes_.emplace_back(name, value);
  }
  return true;
}

std::string_view trimmedValue(std::string_view value) {
  // Comparing as unsigned trims every byte up to the space, control characters included, but keeps
  // UTF-8 bytes above 0x7F.
  const auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!value.empty() && isTrimmed(value.front())) value.remove_prefix(1);
  while (!value.empty() && isTrimmed(value.back())) value.remove_suffix(1);
  return value;
}

}  // namespace zemra
