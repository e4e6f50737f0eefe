// Remembering a runtime folder in any existing per-user file: the text the writer puts in
// the file's place keeps every byte of the old one but the value of the one "JRE Path" line
// it replaces, or adds that line (with its section when the file has none) at one place,
// and the folder reads back as written whenever the file's rules can hold it at all. The
// input is the old file, a NUL and the folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/launcher_ini.h"
#include "fuzz/profile_value.h"
#include "platform/posix/ini_text.h"

namespace {

using zemra::kKeyJrePath;
using zemra::kSectionRuntime;

std::size_t commonPrefix(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

std::size_t commonSuffix(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

// `written` is `old` with the rest of one line after an "=" replaced by `value`; the line
// end stays.
bool replacesOneValue(std::string_view old, std::string_view written, std::string_view value) {
  const std::size_t prefix = commonPrefix(old, written);
  for (std::size_t at = old.find('='); at != std::string_view::npos && at < prefix;
       at = old.find('=', at + 1)) {
    const std::size_t start = at + 1;
    if (written.substr(start, value.size()) != value) continue;
    const std::string_view rest = written.substr(start + value.size());
    if (rest.size() > old.size() - start || !old.ends_with(rest)) continue;
    const std::string_view replaced = old.substr(start, old.size() - start - rest.size());
    if (replaced.find('\n') != std::string_view::npos) continue;
    if (rest.empty() || rest.front() == '\n' || rest.front() == '\r') return true;
  }
  return false;
}

// The text added at `at` of `old`: the key's line (after the section's header when
// `withSection`), in the file's own line end, after a line end that closes the line before
// when that one has none.
bool isAddedText(std::string_view old, std::size_t at, std::string_view added,
                 std::string_view value, bool withSection) {
  const std::string line = std::string(kKeyJrePath) + "=" + std::string(value);
  const std::string header = "[" + std::string(kSectionRuntime) + "]";
  const bool closesLine = at > 0 && old[at - 1] != '\n';
  for (const std::string_view lineEnd : {"\n", "\r\n"}) {
    std::string expected = closesLine ? std::string(lineEnd) : std::string();
    if (withSection) expected += header + std::string(lineEnd);
    expected += line + std::string(lineEnd);
    if (added == expected) return true;
  }
  return false;
}

// `written` is `old` with the key's line (or its section and the line, at the end) added at
// one place.
bool addsOneLine(std::string_view old, std::string_view written, std::string_view value) {
  if (written.size() <= old.size()) return false;
  const std::size_t addedSize = written.size() - old.size();
  const std::size_t prefix = commonPrefix(old, written);
  const std::size_t suffix = commonSuffix(old, written);
  for (std::size_t at = old.size() - std::min(suffix, old.size());
       at <= std::min(prefix, old.size()); ++at) {
    const std::string_view added = written.substr(at, addedSize);
    if (isAddedText(old, at, added, value, false) ||
        (at == old.size() && isAddedText(old, at, added, value, true))) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string_view old = input.substr(0, cut);
  const std::string_view folder =
      cut == std::string_view::npos ? std::string_view("/opt/java/jdk-21/") : input.substr(cut + 1);

  const std::string written =
      zemra::platform::withIniValue(old, kSectionRuntime, kKeyJrePath, folder);
  if (!replacesOneValue(old, written, folder) && !addsOneLine(old, written, folder)) std::abort();
  if (zemra::fuzz::readsBackUnchanged(folder) &&
      zemra::platform::findIniValue(written, kSectionRuntime, kKeyJrePath) != folder) {
    std::abort();
  }
  return 0;
}
