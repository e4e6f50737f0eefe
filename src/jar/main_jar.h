// The main jar: the jar that the setting "Main Jar" names, whose manifest names the main class
// and says how the runtime starts it, as `java -jar` reads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "jar/manifest.h"
#include "jar/zip_archive.h"
#include "ui/failure.h"

namespace zemra {

// The largest manifest read: far above any real one, also a signed jar's, which lists every
// entry.
inline constexpr std::size_t kLargestManifest = std::size_t{8} * 1024 * 1024;

struct MainJar {
  std::string path;  // absolute
  Manifest manifest;
  std::string mainClass;  // the manifest's Main-Class, with "/" between the package parts
};

// The setting's path with its %NAME% references expanded, taken from the launcher's folder
// (ending in its separator) when it is relative.
std::string mainJarPath(std::string setting, const std::string& launcherFolder);

// The jar at `path` (absolute) with its manifest and main class. A failure that names the jar
// when it cannot be read, is damaged, or its manifest names no main class.
Expected<MainJar> readMainJar(const std::string& path);

// The content of the entry `name` of the jar at `path`, as readArchiveEntry gives it; a jar
// that cannot be opened is refused with the system's reason.
EntryLookup readJarEntry(const std::string& path, std::string_view name, std::size_t limit,
                         std::string& bytes, std::string& reason);

// The manifest of the jar at `path`; an empty one when the jar has none. A failure when the jar
// cannot be read or is damaged.
Expected<Manifest> readJarManifest(const std::string& path);

}  // namespace zemra
