// Any file content reads without fault, and a value written into it reads back as written.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/posix/ini_text.h"

namespace {

// A value that the private-profile rules give back unchanged: one line, no blanks at its
// ends, not wrapped in quotes.
bool readsBackUnchanged(const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos) return false;
  if (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                         value.back() == '\t')) {
    return false;
  }
  return !(value.size() >= 2 && value.front() == '"' && value.back() == '"');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string content = input.substr(0, cut);
  const std::string value = cut == std::string::npos ? "C:\\Java\\" : input.substr(cut + 1);

  zemra::platform::findIniValue(content, "Java Runtime Environment", "JRE Path");
  if (!readsBackUnchanged(value)) return 0;
  const std::string written =
      zemra::platform::withIniValue(content, "Java Runtime Environment", "JRE Path", value);
  if (zemra::platform::findIniValue(written, "java runtime environment", "jre path") != value) {
    std::abort();
  }
  return 0;
}
