// Any argument file's text splits into arguments without fault, none longer in total than the
// text, and the arguments survive a round trip: written back, each in double quotes with its
// special characters escaped, the text splits into the same arguments again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "jvm/argument_file.h"

namespace {

// One argument as an argument file holds it whatever its characters.
std::string quoted(const std::string& argument) {
  std::string text = "\"";
  for (const char c : argument) {
    switch (c) {
      case '"':
      case '\\':
        text += '\\';
        text += c;
        break;
      case '\n':
        text += "\\n";
        break;
      case '\r':
        text += "\\r";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\f':
        text += "\\f";
        break;
      default:
        text += c;
    }
  }
  return text + '"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> arguments = zemra::splitArgumentFile(text);

  std::size_t total = 0;
  std::string written;
  for (const std::string& argument : arguments) {
    total += argument.size();
    written += quoted(argument) + (written.size() % 2 == 0 ? " " : "\n");
  }
  if (total > size) std::abort();
  if (zemra::splitArgumentFile(written) != arguments) std::abort();
  return 0;
}
