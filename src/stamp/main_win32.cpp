// The stamp tool on Windows: the arguments come as UTF-16, split by the C runtime's rules as
// every other command-line tool's, and are held in UTF-8.
#include <string>
#include <vector>

#include "platform/text.h"
#include "stamp/stamp_command.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int index = 1; index < argc; ++index) {
    const std::wstring_view argument = argv[index];
    arguments.push_back(zemra::utf8FromUtf16(std::u16string(argument.begin(), argument.end())));
  }
  return zemra::stamp::runStampCommand(arguments);
}
