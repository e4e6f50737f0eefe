// Character searches in narrow texts of the process's code page. A search for an ASCII
// character must never stop on the trail byte of a double-byte character.
#pragma once

#include <cstddef>
#include <string_view>

namespace zemra::platform {

// True when the byte starts a double-byte character in the process's ANSI code page.
// UTF-8 (POSIX) never has an ASCII byte inside a character, so there it is always false.
bool isLeadByte(char byte);

}  // namespace zemra::platform

namespace zemra {

inline constexpr std::size_t kNotFound = std::string_view::npos;

// Position of the first `wanted` at or after `from`, stepping over double-byte characters.
std::size_t findCharacter(std::string_view text, char wanted, std::size_t from = 0);
// Position of the last `wanted`, stepping over double-byte characters.
std::size_t findLastCharacter(std::string_view text, char wanted);

}  // namespace zemra
