// Truly portable: no system call, both shells' forms on every system.
#include "jvm/java_command.h"

#include <algorithm>

#include "platform/text.h"

namespace zemra {
namespace {

// The characters a POSIX shell reads as themselves wherever they stand in a word.
bool safeForPosixShell(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_-+=/.,:@%").find(c) != std::string_view::npos;
}

std::string quotedForPosixShell(std::string_view word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), safeForPosixShell)) {
    return std::string(word);
  }
  std::string quoted = "'";
  for (const char c : word) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// A blank or tab ends a word; the others are cmd's own operators. Quotes do not keep cmd from
// expanding "%", so it stays bare.
bool needsCmdQuotes(std::string_view word) {
  return word.empty() || word.find_first_of(" \t\"&|<>^()") != std::string_view::npos;
}

std::string quotedForCmd(std::string_view word) {
  return needsCmdQuotes(word) ? inDoubleQuotes(word) : std::string(word);
}

bool isClassPathOption(const std::string& option) {
  return option.starts_with("-Djava.class.path=");
}

}  // namespace

std::string javaCommandOf(const std::string& runtimeHome, CommandShell shell) {
  return shell == CommandShell::Posix ? runtimeHome + "/bin/java" : runtimeHome + "\\bin\\java.exe";
}

std::string quotedForShell(std::string_view word, CommandShell shell) {
  return shell == CommandShell::Posix ? quotedForPosixShell(word) : quotedForCmd(word);
}

std::string composeJavaCommand(const JavaCommand& command, CommandShell shell) {
  const bool posix = shell == CommandShell::Posix;
  const std::string comment = posix ? "# " : "REM ";
  std::string text = comment + "runtime home: " + command.runtimeHome + "\n" + comment +
                     "JVM library: " + command.jvmLibrary + "\n";
  std::vector<std::string> words{javaCommandOf(command.runtimeHome, shell)};
  words.insert(words.end(), command.options.begin(), command.options.end());
  if (!command.mainJar.empty()) {
    if (std::any_of(command.options.begin(), command.options.end(), isClassPathOption)) {
      text += comment + "java -jar takes the jar alone as its class path; the launcher adds " +
              "the rest of the class path option after it\n";
    }
    words.push_back("-jar");
    words.push_back(command.mainJar);
  } else {
    words.push_back(dottedClassName(command.mainClass));
  }
  words.insert(words.end(), command.arguments.begin(), command.arguments.end());
  const std::string continuation = posix ? " \\\n" : " ^\n";
  for (std::size_t i = 0; i < words.size(); ++i) {
    text += (i == 0 ? "" : "  ") + quotedForShell(words[i], shell);
    text += i + 1 < words.size() ? continuation : "\n";
  }
  return text;
}

}  // namespace zemra
