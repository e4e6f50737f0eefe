// Text between the ANSI code page and the wide (UTF-16) form the W calls take.
#pragma once

#include <string>
#include <string_view>

namespace zemra::platform {

// Empty for an empty text or one the code page cannot convert.
std::wstring wideFromAnsi(std::string_view text);

// A character the code page lacks becomes "?", or the close letter the code page's own table
// names for it ("\u0100" becomes "A" in code page 1252).
std::string ansiFromWide(std::wstring_view text);

// The same, but false when a character has no form of its own in the code page: a path with a
// "?" or a close letter in it would name another file, or none.
bool exactAnsiFromWide(std::wstring_view text, std::string& ansi);

}  // namespace zemra::platform
