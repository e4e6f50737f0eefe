// The folders in which a Linux runtime looks for native libraries when no java.library.path
// is given: LD_LIBRARY_PATH, then the list compiled into its JVM library, which distributions
// change (Debian's OpenJDK adds its multiarch and JNI folders).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zemra {

// What every runtime since Java 9 takes when its distribution changed nothing.
inline constexpr std::string_view kUpstreamLibraryFolders =
    "/usr/java/packages/lib:/usr/lib64:/lib64:/lib:/usr/lib";

// The list of folders that the JVM library's bytes hold as its default, found after its
// format's "%s%s" (the place of LD_LIBRARY_PATH and its separator); empty when the bytes hold
// no such list. `bytes` may be any piece of the library that holds the whole text.
std::string compiledLibraryFolders(std::string_view bytes);

// The runtime's default java.library.path: `ldLibraryPath` (when the variable is set, even
// empty) and a separator, then the JVM library's own list, else the upstream one.
std::string runtimeLibraryFolders(const std::string& jvmLibrary,
                                  const std::optional<std::string>& ldLibraryPath);

}  // namespace zemra
