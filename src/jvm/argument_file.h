// Argument files: an "@file" parameter of "Virtual Machine Parameters" stands for the options
// written in that file, read as the runtime's own launcher reads its "@file" arguments.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zemra {

// An argument file larger than this is refused rather than read in part.
inline constexpr std::size_t kArgumentFileLimit = std::size_t{1} << 20;

// The arguments of an argument file's text:
// - blanks, tabs, line ends and form feeds separate arguments;
// - "#" outside quotes starts a comment that runs to the end of its line;
// - double or single quotes group, also in part ("-Dx="a b"" is one argument, an empty pair
//   one empty argument); a quote that is still open at the end of its line or of the text
//   closes there;
// - inside quotes a backslash escapes: "\n", "\r", "\t", "\f" are those characters, a
//   backslash before a line end joins the next line without its leading white space, and a
//   backslash before any other character stands for that character; outside quotes a
//   backslash is an ordinary character;
// - a UTF-8 byte-order mark at the start is skipped;
// - "@" has no meaning inside a file: argument files do not nest.
std::vector<std::string> splitArgumentFile(std::string_view text);

// True when a parameter names an argument file ("@name"), with the name. "@" alone is no
// reference, and neither is "@@...": see withoutAtEscape.
bool namesArgumentFile(std::string_view parameter, std::string& name);

// A parameter that begins with "@@" stands for itself without its first "@"; any other
// parameter stays as it is.
std::string withoutAtEscape(std::string parameter);

// The text of an argument file, read whole; false with the reason (also in the trace) when it
// cannot be read, is larger than kArgumentFileLimit or holds a NUL byte.
bool readArgumentFile(const std::string& name, std::string& text, std::string& reason);

}  // namespace zemra
