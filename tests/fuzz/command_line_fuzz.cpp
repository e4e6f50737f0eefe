// Any command line splits without fault, and every entry is a piece of the line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launcher/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  for (const std::string& entry : zemra::argumentsOfCommandLine(line)) {
    if (entry.size() > line.size() || line.find(entry) == std::string::npos) std::abort();
    if (entry.find(' ') != std::string::npos && line.find('"') == std::string::npos) {
      std::abort();  // only quotes can keep a blank inside an entry
    }
  }
  return 0;
}
