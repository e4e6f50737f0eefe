#include "jvm/runtime_library_folders.h"

#include <algorithm>
#include <functional>

#include "jre/elf_section.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// The runtime composes its default from a format that begins with the places of
// LD_LIBRARY_PATH and its separator, and then names its first fixed folder.
constexpr std::string_view kFormatStart = "%s%s/usr/java/packages/lib";
constexpr std::string_view kPlaces = "%s%s";
// A longer text is no list of folders: the search stops looking at it.
constexpr std::size_t kLongestList = 4096;
// The read-only data of a JVM library takes a few MiB.
constexpr std::size_t kLongestData = std::size_t{64} << 20;

}  // namespace

std::string compiledLibraryFolders(std::string_view bytes) {
  // The library's data holds many format texts: a search that skips ahead by the pattern's
  // length takes a fraction of the time of one that stops at every "%".
  const std::boyer_moore_horspool_searcher search(kFormatStart.begin(), kFormatStart.end());
  for (auto at = std::search(bytes.begin(), bytes.end(), search); at != bytes.end();
       at = std::search(at + 1, bytes.end(), search)) {
    const std::string_view rest =
        bytes.substr(static_cast<std::size_t>(at - bytes.begin()) + kPlaces.size());
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos || end > kLongestList) continue;
    const std::string_view list = rest.substr(0, end);
    // A format with more places (Java 8 puts the architecture into the first folder) is not
    // the list as the runtime uses it.
    if (list.find('%') != std::string_view::npos) continue;
    return std::string(list);
  }
  return {};
}

std::string runtimeLibraryFolders(const std::string& jvmLibrary,
                                  const std::optional<std::string>& ldLibraryPath) {
  // The list is a constant text of the library: only its read-only data is read.
  std::string data;
  std::string found;
  if (readElfSection(jvmLibrary, ".rodata", kLongestData, data))
    found = compiledLibraryFolders(data);
  if (found.empty()) {
    trace("library path: %s names no default folders, the upstream ones are taken",
          jvmLibrary.c_str());
    found = kUpstreamLibraryFolders;
  }
  if (!ldLibraryPath) return found;
  return *ldLibraryPath + ':' + found;
}

}  // namespace zemra
