// Command lines for the Windows programs that the tests start.
#pragma once

#include <string>
#include <vector>

namespace zemra::test {

// `program` in quotes and each argument after a blank, quoted where it holds a blank, a tab or
// a quote, or is empty: the launcher's own splitting and the C runtime's both give the
// arguments back, as long as none ends in a backslash.
std::string commandLineOf(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace zemra::test
