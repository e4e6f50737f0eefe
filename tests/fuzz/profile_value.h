// Which values an INI file gives back as they were written, for the targets that write one.
#pragma once

#include <string_view>

namespace zemra::fuzz {

// A value that the private-profile rules give back unchanged: one line, no blanks at its
// ends, not wrapped in quotes.
inline bool readsBackUnchanged(std::string_view value) {
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  if (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                         value.back() == '\t')) {
    return false;
  }
  return !(value.size() >= 2 && value.front() == '"' && value.back() == '"');
}

}  // namespace zemra::fuzz
