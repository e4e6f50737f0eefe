#include "jvm/vm_parameters.h"

#include "jvm/argument_file.h"
#include "jvm/memory_sizes.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';

// The position after the character at `i`: a double-byte character is stepped over whole.
std::size_t nextCharacter(std::string_view text, std::size_t i) {
  return platform::isLeadByte(text[i]) && i + 1 < text.size() ? i + 2 : i + 1;
}

// Where the token that starts at `start` ends: at a blank outside double quotes, or at the
// end of the text. A quote opens a section that runs to the next quote (a doubled closing
// quote closes it too, and stays); a quote without a partner protects the text only up to
// the next blank. Each search stops where its answer is, so the whole text is read once.
std::size_t tokenEnd(std::string_view text, std::size_t start) {
  std::size_t position = start;
  while (true) {
    std::size_t next = position;
    while (next < text.size() && text[next] != kBlank && text[next] != kQuote) {
      next = nextCharacter(text, next);
    }
    if (next == text.size() || text[next] == kBlank) return next;
    // An opening quote: find its partner, noting the first blank on the way.
    std::size_t firstBlank = kNotFound;
    std::size_t closing = next + 1;
    while (closing < text.size() && text[closing] != kQuote) {
      if (text[closing] == kBlank && firstBlank == kNotFound) firstBlank = closing;
      closing = nextCharacter(text, closing);
    }
    if (closing >= text.size()) return firstBlank == kNotFound ? text.size() : firstBlank;
    if (closing + 1 < text.size() && text[closing + 1] == kQuote) ++closing;
    position = closing + 1;
  }
}

// Removes each pair of double quotes and keeps the text between; a doubled closing quote
// leaves one quote in the text, and a quote without a partner stays.
void unquote(std::string& token) {
  std::string kept;
  std::size_t position = 0;
  for (std::size_t opening = findCharacter(token, kQuote); opening != kNotFound;
       opening = findCharacter(token, kQuote, position)) {
    std::size_t closing = findCharacter(token, kQuote, opening + 1);
    if (closing == kNotFound) break;
    if (closing + 1 < token.size() && token[closing + 1] == kQuote) ++closing;
    kept.append(token, position, opening - position);
    kept.append(token, opening + 1, closing - opening - 1);
    position = closing + 1;
  }
  if (position == 0) return;
  kept.append(token, position);
  token = std::move(kept);
}

}  // namespace

std::string processVmParameter(std::string token, const MemoryOnDemand& memory,
                               std::int32_t& mainThreadStackSize) {
  unquote(token);
  return resolveSizes(std::move(token), memory, mainThreadStackSize);
}

bool splitVmParameters(std::string_view text, const MemoryOnDemand& memory,
                       std::int32_t& mainThreadStackSize,
                       const ArgumentFileReader& readArgumentFile,
                       std::vector<std::string>& options, UnreadArgumentFile& unread) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = tokenEnd(text, start);
    std::string token = processVmParameter(std::string(text.substr(start, end - start)), memory,
                                           mainThreadStackSize);
    std::string name;
    std::string fileText;
    std::string reason;
    if (!namesArgumentFile(token, name)) {
      options.push_back(withoutAtEscape(std::move(token)));
    } else if (readArgumentFile(name, fileText, reason)) {
      // In place, so that a later "-Xss" still overrides an earlier one.
      const std::vector<std::string> arguments = splitArgumentFile(fileText);
      trace("JVM options: argument file %s: %s options", name.c_str(),
            std::to_string(arguments.size()).c_str());
      for (const std::string& argument : arguments) {
        options.push_back(resolveSizes(argument, memory, mainThreadStackSize));
      }
    } else {
      unread = UnreadArgumentFile{std::move(name), std::move(reason)};
      return false;
    }
    start = text.find_first_not_of(kBlank, end);
    if (start == std::string_view::npos) break;
  }
  return true;
}

}  // namespace zemra
