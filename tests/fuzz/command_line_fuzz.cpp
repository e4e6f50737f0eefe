// Any command line splits without fault, and every entry is a piece of the line: narrow, and
// the same bytes taken as UTF-16 code units, as Windows hands the command line over.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launcher/command_line.h"

namespace {

template <typename Text>
void checkEntries(const Text& line) {
  for (const Text& entry : zemra::argumentsOfCommandLine(line)) {
    if (entry.size() > line.size() || line.find(entry) == Text::npos) std::abort();
    if (entry.find(' ') != Text::npos && line.find('"') == Text::npos) {
      std::abort();  // only quotes can keep a blank inside an entry
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkEntries(std::string(reinterpret_cast<const char*>(data), size));
  std::u16string units;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  checkEntries(units);
  return 0;
}
