// Any file content reads without fault, and a value written into it reads back as written.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/profile_value.h"
#include "platform/posix/ini_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // Bytes before the first NUL are the file content and bytes after it are the value; with no NUL
  // the whole input is content and a fixed value is used, so "a\0b" gives content "a" and value
  // "b".
  const std::size_t cut = input.find('\0');
  const std::string content = input.substr(0, cut);
  const std::string value = cut == std::string::npos ? "C:\\Java\\" : input.substr(cut + 1);

  // The result is discarded: this read only checks that any content parses without fault.
  zemra::platform::findIniValue(content, "Java Runtime Environment", "JRE Path");
  // Only values that readsBackUnchanged accepts go on to the round-trip check.
  if (!zemra::fuzz::readsBackUnchanged(value)) return 0;
  const std::string written =
      zemra::platform::withIniValue(content, "Java Runtime Environment", "JRE Path", value);
  // Section and key are asked in lower case, so the lookup must find the written value whatever
  // its case.
  if (zemra::platform::findIniValue(written, "java runtime environment", "jre path") != value) {
    std::abort();
  }
  return 0;
}
