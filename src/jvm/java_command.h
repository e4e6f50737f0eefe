// The `java` command line that runs what the launcher would run, for a person to read when an
// application starts wrong and to paste into a shell. Portable: the shell is a parameter, so
// that both forms are tested on every system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zemra {

// The shell a command is written for, and with it the runtime's command: "bin/java" for a
// POSIX shell, "bin\java.exe" for cmd.
enum class CommandShell { Posix, Cmd };

struct JavaCommand {
  std::string runtimeHome;  // without a final separator
  std::string jvmLibrary;
  std::vector<std::string> options;  // as handed to the JVM
  std::string mainClass;             // with "/" or "." between the package parts
  std::vector<std::string> arguments;
  // A main jar that names the main class: "-jar" and the jar stand in the main class's place.
  std::string mainJar;
};

// The runtime's own `java` program, as the system's shell names it.
std::string javaCommandOf(const std::string& runtimeHome, CommandShell shell);

// One word as the shell hands it to the program. POSIX: as it is when every character is
// safe, else in single quotes with each single quote as '\''. cmd: as it is when nothing needs
// quoting, else in double quotes, with a quote and the backslashes before it escaped as the
// runtime's command-line parser reads them.
std::string quotedForShell(std::string_view word, CommandShell shell);

// Two comment lines that name the runtime home and the JVM library, then the runtime's command,
// each option, the main class in its dotted form (or "-jar" and the main jar) and each
// argument, one a line, every line but the last continued for the shell (" \" or " ^"). With a
// main jar and a class-path option, a third comment line says that `java -jar` would take the
// jar alone as its class path.
std::string composeJavaCommand(const JavaCommand& command, CommandShell shell);

}  // namespace zemra
