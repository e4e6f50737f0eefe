// Narrow texts in the process's code page: character searches, comparison, splitting,
// and formatting. Paths have a header of their own (platform/path.h). A search for an ASCII
// character must never stop on the trail byte of a double-byte character.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// `word` in double quotes as a Windows program's runtime splits its command line again: a
// quote escaped with a backslash, and the backslashes before a quote or the closing quote
// doubled; other backslashes stay plain. On wide texts too, whose units are never a lead byte.
template <typename Char>
std::basic_string<Char> inDoubleQuotes(std::basic_string_view<Char> word) {
  std::basic_string<Char> quoted(1, Char('"'));
  std::size_t backslashes = 0;
  for (const Char c : word) {
    if (c == Char('\\')) {
      ++backslashes;
      continue;
    }
    quoted.append(c == Char('"') ? 2 * backslashes + 1 : backslashes, Char('\\'));
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, Char('\\'));
  return quoted + Char('"');
}

// Equal but for the case of the ASCII letters.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The text with its ASCII letters in lower case, every other byte as it was.
std::string lowerCaseAscii(std::string_view text);

// Cuts a text at every separator; empty pieces stay, and a text without the separator is
// the only entry, even when empty.
std::vector<std::string> splitText(std::string_view text, std::string_view separator);

// A Java class name in the form `java` and Class.forName take ("com.example.Main") and in the
// form of class files and JNI ("com/example/Main"): every "/" becomes "." and the reverse
// (no trail byte of a double-byte character is either: they lie below 0x40).
std::string dottedClassName(std::string_view name);
std::string slashedClassName(std::string_view name);

// 16 hexadecimal digits of the text's FNV-1a hash (64 bits): the same for a text in every
// process and every build, so that names made of it are found again.
std::string textHash(std::string_view text);

// printf-style formatting into a string of whatever length it needs.
std::string formatMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string formatMessageV(const char* format, va_list arguments);

// UTF-16 (how Windows hands over its command line and how Java strings hold their characters)
// and UTF-8. A surrogate without its partner is carried as the three bytes of its own code
// point, as Java's modified UTF-8 does, so that the way there and back gives every code unit
// again; bytes that are not UTF-8 of this kind become U+FFFD, one per byte.
std::string utf8FromUtf16(std::u16string_view text);
std::u16string utf16FromUtf8(std::string_view text);

}  // namespace zemra
