// The argument list that a later start's packed bytes hold, read the simple way, for the
// targets that feed the first instance's unpacking.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace zemra::fuzz {

// The list ends at the first two NULs in a row; without them, at the last byte, whose place
// the list's closing NUL would take, and an argument whose NUL is missing still counts. Each
// NUL before the end ends an argument; no bytes at all before the end are one empty one.
inline std::vector<std::string> argumentsHeldBy(std::string_view bytes) {
  const std::size_t doubleNul = bytes.find(std::string_view("\0\0", 2));
  std::vector<std::string> arguments(1);
  for (char c : bytes.substr(0, std::min(doubleNul, bytes.size() - 1))) {
    if (c == '\0') {
      arguments.emplace_back();
    } else {
      arguments.back() += c;
    }
  }
  if (doubleNul == std::string_view::npos && arguments.back().empty()) arguments.pop_back();
  return arguments;
}

}  // namespace zemra::fuzz
