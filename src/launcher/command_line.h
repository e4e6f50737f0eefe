// The launcher's arguments: everything after the program name goes to the Java application.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zemra {

// Splits a command line: only double quotes group, only the blank separates, and there are
// no escape characters. The text has no white space at either end. Narrow text steps over
// double-byte characters; UTF-16 text, as Windows hands the command line over, splits by the
// same rules unit by unit (no unit of a surrogate pair is a blank or a quote).
std::vector<std::string> splitCommandLine(std::string_view text);
std::vector<std::u16string> splitCommandLine(std::u16string_view text);

// The arguments of a whole command line (program name included): white space around it
// removed, split, the program name dropped.
std::vector<std::string> argumentsOfCommandLine(std::string_view line);
std::vector<std::u16string> argumentsOfCommandLine(std::u16string_view line);

// The arguments a text of their own names (the INI file's "Arguments"): white space around it
// removed and split by the same rules, with no program name to drop.
std::vector<std::string> argumentsOfText(std::string_view text);

// The process's arguments: on Windows from the whole UTF-16 command line by the rules above,
// each argument in UTF-8; on POSIX argv[1..] as the shell handed them over.
std::vector<std::string> commandLineArguments(int argc, char** argv);

}  // namespace zemra
