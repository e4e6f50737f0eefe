#include "launcher/command_line.h"

#include "platform/process.h"
#include "platform/text.h"

namespace zemra {
namespace {

// Whether a unit starts a character of two units in which the second may look like ASCII:
// a lead byte of the ANSI code page. A UTF-16 surrogate pair never holds an ASCII unit.
bool leadsDoubleUnit(char unit) { return platform::isLeadByte(unit); }
bool leadsDoubleUnit(char16_t) { return false; }

template <typename Char>
bool isWhiteSpace(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Position of the closing quote at or after `from`; narrow text steps over double-byte
// characters.
std::size_t findQuote(std::string_view text, std::size_t from) {
  return findCharacter(text, '"', from);
}
std::size_t findQuote(std::u16string_view text, std::size_t from) { return text.find(u'"', from); }

// White space removed at the start, then at the end; the end scan steps over double-byte
// characters so that a trail byte is never taken for white space.
template <typename Char>
std::basic_string_view<Char> withoutSurroundingWhiteSpace(std::basic_string_view<Char> text) {
  while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (leadsDoubleUnit(text[i]) && i + 1 < text.size()) {
      end = ++i + 1;
    } else if (!isWhiteSpace(text[i])) {
      end = i + 1;
    }
  }
  return text.substr(0, end);
}

template <typename Char>
std::size_t skipBlanks(std::basic_string_view<Char> text, std::size_t position) {
  while (position < text.size() && text[position] == ' ') ++position;
  return position;
}

template <typename Char>
std::vector<std::basic_string<Char>> split(std::basic_string_view<Char> text) {
  constexpr Char kQuote = '"';
  constexpr Char kBlank = ' ';
  std::vector<std::basic_string<Char>> entries;
  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t end;
    if (text[position] == kQuote) {
      const std::size_t closing = findQuote(text, position + 1);
      if (closing == kNotFound) {
        entries.emplace_back(text.substr(position + 1));
        break;
      }
      entries.emplace_back(text.substr(position + 1, closing - position - 1));
      end = closing + 1;
    } else {
      const std::size_t blank = text.find(kBlank, position);
      if (blank == kNotFound) {
        entries.emplace_back(text.substr(position));
        break;
      }
      entries.emplace_back(text.substr(position, blank - position));
      end = blank;
    }
    position = skipBlanks(text, end);
  }
  return entries;
}

template <typename Char>
std::vector<std::basic_string<Char>> argumentsOf(std::basic_string_view<Char> line) {
  std::vector<std::basic_string<Char>> arguments = split(withoutSurroundingWhiteSpace(line));
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return arguments;
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view text) { return split(text); }

std::vector<std::u16string> splitCommandLine(std::u16string_view text) { return split(text); }

std::vector<std::string> argumentsOfCommandLine(std::string_view line) { return argumentsOf(line); }

std::vector<std::u16string> argumentsOfCommandLine(std::u16string_view line) {
  return argumentsOf(line);
}

std::vector<std::string> argumentsOfText(std::string_view text) {
  return split(withoutSurroundingWhiteSpace(text));
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  std::u16string line;
  if (platform::wholeCommandLine(line)) {
    // Converted once, here: the arguments are UTF-8 from now on, wherever they go.
    for (const std::u16string& argument : argumentsOfCommandLine(line)) {
      arguments.push_back(utf8FromUtf16(argument));
    }
    return arguments;
  }
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace zemra
