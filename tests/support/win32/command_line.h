// Command lines for the Windows programs that the tests start.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace zemra::test {

// `program` in quotes and each argument after a blank, quoted where it holds a blank, a tab or
// a quote, or is empty: the launcher's own splitting and the C runtime's both give the
// arguments back, as long as none ends in a backslash.
std::string commandLineOf(const std::string& program, const std::vector<std::string>& arguments);

// Runs `program` to its end with standard output captured, as runProcess does, on a UTF-16
// command line (CreateProcessW) that holds the arguments given in UTF-8: characters outside
// the ANSI code page reach the program as written.
ProcessResult runProcessWithUnicodeArguments(const std::string& program,
                                             const std::vector<std::string>& utf8Arguments);

// Runs `program`, whose path may hold characters outside the ANSI code page, without arguments
// in its own folder, to its end with standard output and standard error captured.
ProcessResult runProgramAtUnicodePath(const std::filesystem::path& program);

}  // namespace zemra::test
