// The command line of zemra-stamp: its arguments read into a request, its messages, its exit
// codes.
#pragma once

#include <string>
#include <vector>

#include "stamp/stamp.h"

namespace zemra::stamp {

inline constexpr int kStamped = 0;
inline constexpr int kNotStamped = 1;
inline constexpr int kUsageError = 2;

extern const char* const kUsage;

// The request of `arguments` (the program name left out); false, with what is wrong, for
// arguments the command does not take.
bool parseStampArguments(const std::vector<std::string>& arguments, StampRequest& request,
                         std::string& problem);

// Runs the command: the usage or a refusal on standard error, and the exit code.
int runStampCommand(const std::vector<std::string>& arguments);

}  // namespace zemra::stamp
