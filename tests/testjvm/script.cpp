/*
 * Parses the test JVM's script line by line into a Script. Unindented lines are settings, "class"
 * lines and "method" lines. An indented line is an action of the most recently declared method,
 * which in turn belongs to the most recent class. Blank lines and lines starting with '#' are
 * skipped. The first line that no rule accepts stops loading, with an error that names its line
 * number.
 */
#include "testjvm/script.h"

#include <fstream>
#include <sstream>

namespace testjvm {
namespace {

// '\n' is not blank because getline removes it; '\r' is blank, so CRLF lines read like LF lines.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Splits "verb rest of line" at the first blank.
void splitWord(const std::string& line, std::string& word, std::string& rest) {
  // Only a space splits, not a tab; with no space the whole line is the word and the rest is
  // empty.
  const std::size_t blank = line.find(' ');
  word = line.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : trimmed(line.substr(blank + 1));
}

// "/x", "\x" and "C:x" count as absolute; any other path is taken relative to the library's
// folder.
bool isAbsolute(const std::string& path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
         (path.size() > 1 && path[1] == ':');
}

// "com.example.Main" becomes "com/example/Main", the form in which classes and methods are
// matched.
std::string slashForm(std::string name) {
  for (char& c : name) {
    if (c == '.') c = '/';
  }
  return name;
}

bool isWaitVerb(const std::string& verb) {
  for (const char* known : {"sleep", "wait-call", "wait-destroy", "wait-file"}) {
    if (verb == known) return true;
  }
  return false;
}

bool isActionVerb(const std::string& verb) {
  for (const char* known : {"print", "eprint", "print-lines", "env", "throw", "exit",
                            "exit-unless-file", "return", "thread", "taskbar-name"}) {
    if (verb == known) return true;
  }
  return isWaitVerb(verb);
}

// An action line's verb and argument; a thread's argument is its wait.
bool readAction(const std::string& line, Action& action) {
  splitWord(line, action.verb, action.argument);
  // For "thread wait-call stop 2" the action is thread, and its one wait is wait-call with
  // argument "stop 2"; a thread whose argument is not a wait is not understood.
  if (action.verb != "thread") return isActionVerb(action.verb);
  Action wait;
  splitWord(action.argument, wait.verb, wait.argument);
  action.threadWaits.push_back(wait);
  return isWaitVerb(wait.verb);
}

bool readNumber(const std::string& text, int& number) {
  std::istringstream in(text);
  // The whole text must be the number: "12" passes, while "12x" and an empty text fail.
  return static_cast<bool>(in >> number) && in.eof();
}

}  // namespace

bool loadScript(const std::string& path, const std::string& folder, Script& script,
                std::string& error) {
  // Set before reading, so a missing file, or one without a record line, still records beside the
  // library.
  script.recordPath = folder + "testjvm.record";
  // A file that cannot be opened fails the first getline, which keeps the defaults and returns
  // true.
  std::ifstream file(path, std::ios::binary);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(file, raw)) {
    ++lineNumber;
    // An indented line is always an action of the last method, even when its text starts with a
    // setting word.
    const bool indented = !raw.empty() && isBlank(raw[0]);
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
    std::string word, rest;
    splitWord(line, word, rest);
    bool understood = true;
    if (indented) {
      Action action;
      // An indented line before any method is not understood.
      understood = !script.methods.empty() && readAction(line, action);
      if (understood) script.methods.back().actions.push_back(action);
    } else if (word == "create") {
      understood = readNumber(rest, script.createResult);
    } else if (word == "default-stack-size") {
      understood = readNumber(rest, script.defaultStackSize);
    } else if (word == "detach") {
      understood = readNumber(rest, script.detachResult);
    } else if (word == "fail-strings-from") {
      understood = readNumber(rest, script.failStringsFrom);
    } else if (word == "default-charset") {
      // Only "utf-8" and "platform" are accepted.
      understood = rest == "utf-8" || rest == "platform";
      script.utf8DefaultCharset = rest == "utf-8";
    } else if (word == "native-encoding") {
      understood = !rest.empty();
      // "none" unsets sun.jnu.encoding and any other text names it; a name given earlier stays
      // stored when "none" follows.
      script.noNativeEncoding = rest == "none";
      if (!script.noNativeEncoding) script.nativeEncoding = rest;
    } else if (word == "lookup-exceptions") {
      // Any text but "no", including an empty one, keeps lookup exceptions on.
      script.lookupExceptions = rest != "no";
    } else if (word == "record") {
      // "record out/r" under folder F becomes F + "out/r"; an absolute path is kept as written.
      script.recordPath = isAbsolute(rest) ? rest : folder + rest;
    } else if (word == "class") {
      script.classes.push_back(slashForm(rest));
    } else if (word == "method") {
      std::string name, descriptor;
      splitWord(rest, name, descriptor);
      // A method needs a class before it and a descriptor after its name, and it belongs to the
      // most recent class.
      understood = !script.classes.empty() && !descriptor.empty();
      if (understood) script.methods.push_back({script.classes.back(), name, descriptor, {}});
    } else {
      understood = false;
    }
    if (!understood) {
      // Such as "x/testjvm.script:4: not understood: bogus 1"; loading stops here and keeps what
      // the earlier lines set.
      error = path + ":" + std::to_string(lineNumber) + ": not understood: " + line;
      return false;
    }
  }
  return true;
}

}  // namespace testjvm
