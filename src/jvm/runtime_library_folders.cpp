#include "jvm/runtime_library_folders.h"

#include "platform/file_system.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// The runtime composes its default from a format that begins with the places of
// LD_LIBRARY_PATH and its separator, and then names its first fixed folder.
constexpr std::string_view kFormatStart = "%s%s/usr/java/packages/lib";
constexpr std::string_view kPlaces = "%s%s";
// A longer text is no list of folders: the search stops looking at it.
constexpr std::size_t kLongestList = 4096;
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

}  // namespace

std::string compiledLibraryFolders(std::string_view bytes) {
  for (std::size_t at = bytes.find(kFormatStart); at != std::string_view::npos;
       at = bytes.find(kFormatStart, at + 1)) {
    const std::string_view rest = bytes.substr(at + kPlaces.size());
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
  // The library is read in pieces; each search also sees the end of the piece before, so
  // that a list across two pieces is found whole.
  std::string window;
  std::string found;
  platform::SystemError error;
  const bool read = platform::readFileInPieces(
      jvmLibrary, kPieceSize,
      [&](std::string_view piece) {
        if (!found.empty()) return;
        window.append(piece);
        found = compiledLibraryFolders(window);
        const std::size_t keep = kFormatStart.size() + kLongestList;
        if (window.size() > keep) window.erase(0, window.size() - keep);
      },
      error);
  if (found.empty()) {
    trace("library path: %s names no default folders (%s), the upstream ones are taken",
          jvmLibrary.c_str(), read ? "none found" : error.text.c_str());
    found = kUpstreamLibraryFolders;
  }
  if (!ldLibraryPath) return found;
  return *ldLibraryPath + ':' + found;
}

}  // namespace zemra
