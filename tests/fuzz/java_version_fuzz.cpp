// Any version text parses without undefined behaviour into a well-formed version.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "jre/java_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zemra::JavaVersion v = zemra::parseJavaVersion(text, 0);
  // For any text, at most four components are kept and none of them is negative.
  if (v.count < 0 || v.count > 4) std::abort();
  for (std::int32_t component : v.components) {
    if (component < 0) std::abort();
  }
  // Formatting and then parsing again must compare equal, except for a version with no components.
  const zemra::JavaVersion again = zemra::parseJavaVersion(zemra::formatJavaVersion(v), 0);
  if (v.count > 0 && zemra::compareJavaVersions(again, v) != 0) std::abort();
  // This call is made only to run matching for faults, and its result is ignored; the input's
  // second half, from size / 2, serves as the preferred version.
  zemra::matchesPreferredVersion(v, zemra::parseJavaVersion(text.substr(size / 2), 0));
  return 0;
}
