#include "jvm/argument_file.h"

#include "platform/file_system.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Reads the arguments of one text; each step hands back where the next one starts.
class ArgumentReader {
 public:
  explicit ArgumentReader(std::string_view text) : text_(text) {}

  std::vector<std::string> read() {
    std::size_t i =
        text_.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    while (i < text_.size()) i = quote_ != 0 ? quoted(i) : unquoted(i);
    finishArgument();  // a quote still open closes at the end of the text
    return std::move(arguments_);
  }

 private:
  std::size_t unquoted(std::size_t i) {
    const char c = text_[i];
    if (isWhiteSpace(c)) {
      finishArgument();
      return i + 1;
    }
    if (c == '#') {
      finishArgument();
      while (i < text_.size() && !isLineEnd(text_[i])) ++i;
      return i;
    }
    started_ = true;
    if (c == '"' || c == '\'') {
      quote_ = c;
      return i + 1;
    }
    return appendCharacter(i);
  }

  std::size_t quoted(std::size_t i) {
    const char c = text_[i];
    if (c == quote_) {
      quote_ = 0;
      return i + 1;
    }
    if (isLineEnd(c)) {  // an open quote ends with its line, and so does the argument
      quote_ = 0;
      finishArgument();
      return i + 1;
    }
    if (c == '\\') return escaped(i + 1);
    return appendCharacter(i);
  }

  // The character after a backslash inside quotes, at `i`.
  std::size_t escaped(std::size_t i) {
    if (i == text_.size()) return i;  // a backslash that ends the text stands for nothing
    switch (text_[i]) {
      case 'n':
        current_ += '\n';
        return i + 1;
      case 'r':
        current_ += '\r';
        return i + 1;
      case 't':
        current_ += '\t';
        return i + 1;
      case 'f':
        current_ += '\f';
        return i + 1;
      case '\n':
      case '\r':
        // The line goes on in the next one, from its first character that is no white space.
        while (i < text_.size() && isWhiteSpace(text_[i])) ++i;
        return i;
      default:
        return appendCharacter(i);
    }
  }

  // Appends the character at `i`, both bytes of a double-byte one; the position after it.
  std::size_t appendCharacter(std::size_t i) {
    const std::size_t length = platform::isLeadByte(text_[i]) && i + 1 < text_.size() ? 2 : 1;
    current_.append(text_.substr(i, length));
    return i + length;
  }

  void finishArgument() {
    if (started_) arguments_.push_back(std::move(current_));
    current_.clear();
    started_ = false;
  }

  std::string_view text_;
  std::vector<std::string> arguments_;
  std::string current_;
  bool started_ = false;  // an argument has begun, perhaps an empty one ("")
  char quote_ = 0;        // the quote that is open, or 0
};

}  // namespace

std::vector<std::string> splitArgumentFile(std::string_view text) {
  return ArgumentReader(text).read();
}

bool namesArgumentFile(std::string_view parameter, std::string& name) {
  if (parameter.size() < 2 || parameter[0] != '@' || parameter[1] == '@') return false;
  name = parameter.substr(1);
  return true;
}

std::string withoutAtEscape(std::string parameter) {
  if (parameter.compare(0, 2, "@@") == 0) parameter.erase(0, 1);
  return parameter;
}

bool readArgumentFile(const std::string& name, std::string& text, std::string& reason) {
  platform::SystemError error;
  if (platform::readWholeFile(name, kArgumentFileLimit, text, error)) {
    if (text.find('\0') == std::string::npos) return true;
    error.text = "not a text file in the system's encoding (it holds NUL bytes)";
  }
  trace("JVM options: argument file %s not read: %s", name.c_str(), error.text.c_str());
  reason = error.text;
  text.clear();
  return false;
}

}  // namespace zemra
