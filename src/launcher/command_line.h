// The launcher's arguments: everything after the program name goes to the Java application.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zemra {

// Splits a command line: only double quotes group, only the blank separates, and there are
// no escape characters. The text has no white space at either end.
std::vector<std::string> splitCommandLine(std::string_view text);

// The arguments of a whole command line (program name included): white space around it
// removed, split, the program name dropped.
std::vector<std::string> argumentsOfCommandLine(std::string_view line);

// Appends the process's arguments: on Windows from the whole command line by the rules
// above, on POSIX argv[1..] as the shell handed them over.
void collectArguments(std::vector<std::string>& arguments, int argc, char** argv);

}  // namespace zemra
