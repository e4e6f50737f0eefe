#include "launcher/command_line.h"

#include "platform/process.h"
#include "platform/text.h"

namespace zemra {
namespace {

bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// White space removed at the start, then at the end; the end scan steps over double-byte
// characters so that a trail byte is never taken for white space.
std::string_view withoutSurroundingWhiteSpace(std::string_view text) {
  while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (platform::isLeadByte(text[i]) && i + 1 < text.size()) {
      end = ++i + 1;
    } else if (!isWhiteSpace(text[i])) {
      end = i + 1;
    }
  }
  return text.substr(0, end);
}

std::size_t skipBlanks(std::string_view text, std::size_t position) {
  while (position < text.size() && text[position] == ' ') ++position;
  return position;
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view text) {
  std::vector<std::string> entries;
  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t end;
    if (text[position] == '"') {
      const std::size_t closing = findCharacter(text, '"', position + 1);
      if (closing == kNotFound) {
        entries.emplace_back(text.substr(position + 1));
        break;
      }
      entries.emplace_back(text.substr(position + 1, closing - position - 1));
      end = closing + 1;
    } else {
      const std::size_t blank = text.find(' ', position);
      if (blank == std::string_view::npos) {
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

std::vector<std::string> argumentsOfCommandLine(std::string_view line) {
  std::vector<std::string> arguments = splitCommandLine(withoutSurroundingWhiteSpace(line));
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return arguments;
}

void collectArguments(std::vector<std::string>& arguments, int argc, char** argv) {
  std::string line;
  if (platform::wholeCommandLine(line)) {
    for (std::string& argument : argumentsOfCommandLine(line)) {
      arguments.push_back(std::move(argument));
    }
    return;
  }
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
}

}  // namespace zemra
