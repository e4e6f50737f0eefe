/*
 * Finds the JVM library inside a runtime home and maps a library back to its home. Each JVM type
 * has a probe order of library kinds; chooseJvmLibrary tries the platform's locations for each
 * kind under the home and takes the first file that exists, and acceptedJvmLibrary adds a reason
 * on failure and, for listed homes, the word-size check. runtimeHomeOf reverses the layout lookup,
 * and findPrivateRuntime looks for the Java library in the executable's folder, then its "jre"
 * subfolder.
 */
#include "jre/runtime_home.h"

#include <span>

#include "jre/library_bitness.h"
#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/runtime_layout.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// The five kinds of JVM library, in the order probed for each JVM type.
constexpr const char* kDefaultOrder[] = {"client", "classic", "hotspot", "server", "jrockit"};
// Server has no fallback kind: a home without a server library is refused.
constexpr const char* kServerOrder[] = {"server"};
constexpr const char* kFavorServerOrder[] = {"server", "client", "classic", "hotspot", "jrockit"};

std::span<const char* const> libraryKinds(JvmType type) {
  switch (type) {
    case JvmType::Server:
      return kServerOrder;
    case JvmType::FavorServer:
      return kFavorServerOrder;
    case JvmType::Default:
      break;
  }
  return kDefaultOrder;
}

// The path without its last `count` components; a path of fewer keeps its first.
std::string_view withoutComponents(std::string_view path, int count) {
  // The loop stops once no separator is left, so dropping three components of "a/b" leaves the
  // first component rather than an empty path.
  for (int i = 0; i < count && findCharacter(path, platform::kPathSeparator) != kNotFound; ++i) {
    path = folderOf(path);
  }
  return path;
}

}  // namespace

std::string chooseJvmLibrary(const std::string& home, JvmType type, bool* serverJvm) {
  for (const char* kind : libraryKinds(type)) {
    for (const std::string& relative : platform::jvmLibraryLocations(kind)) {
      std::string path = home + relative;
      if (!platform::pathExists(path)) continue;
      // `serverJvm` becomes true only for the "server" kind, and is never touched when nothing is
      // found.
      if (serverJvm != nullptr) *serverJvm = std::string_view(kind) == "server";
      return path;
    }
  }
  return {};
}

std::string acceptedJvmLibrary(const std::string& home, JvmType type, HomeSource source,
                               std::string& reason, bool* serverJvm) {
  std::string library = chooseJvmLibrary(home, type, serverJvm);
  if (library.empty()) {
    // Without its final separator: the file search of Windows does not take a folder with one.
    reason = platform::pathExists(withoutFinalPathSeparator(home))
                 ? "home " + home + " holds no JVM library for \"JVM Type\" " + jvmTypeName(type) +
                       " (looked for " + jvmLibraryKindsText(type) + ")"
                 : "home " + home + " does not exist";
    return {};
  }
  if (source == HomeSource::Named) return library;
  if (const std::string mismatch = bitnessMismatch(library); !mismatch.empty()) {
    reason = library + ": " + mismatch;
    return {};
  }
  return library;
}

std::string jvmLibraryKindsText(JvmType type) {
  std::string text;
  for (const char* kind : libraryKinds(type)) {
    if (!text.empty()) text += ", ";
    text += kind;
  }
  return text;
}

std::string runtimeHomeOf(const std::string& jvmLibraryPath) {
  // The library lies in a folder named after its kind, where the platform's layout of that
  // kind says; the home is what comes before that layout.
  const std::string_view kind = fileNameOf(withoutComponents(jvmLibraryPath, 1));
  for (const std::string& relative : platform::jvmLibraryLocations(std::string(kind))) {
    const std::string suffix = platform::kPathSeparator + relative;
    // The strict size test means a path that is only the suffix yields no home, leaving it to the
    // fallback.
    if (jvmLibraryPath.size() > suffix.size() && jvmLibraryPath.ends_with(suffix)) {
      return jvmLibraryPath.substr(0, jvmLibraryPath.size() - suffix.size());
    }
  }
  // With no layout matching, the last three components are dropped.
  return std::string(withoutComponents(jvmLibraryPath, 3));
}

bool holdsJavaLibrary(const std::string& home) {
  for (const std::string& relative : platform::javaLibraryLocations()) {
    if (platform::pathExists(home + relative)) return true;
  }
  return false;
}

bool findPrivateRuntime(const std::string& executableFolder, std::string& home) {
  home.clear();
  // An unknown folder fails without a trace line.
  if (executableFolder.empty()) return false;
  const std::string jreFolder = executableFolder + "jre" + platform::kPathSeparator;
  // The executable's own folder is tried first, so a runtime there wins over one in "jre".
  if (holdsJavaLibrary(executableFolder)) {
    home = executableFolder;
  } else if (holdsJavaLibrary(jreFolder)) {
    home = jreFolder;
  } else {
    trace("runtime source private runtime: none (neither %s nor %s holds %s)",
          executableFolder.c_str(), jreFolder.c_str(),
          platform::javaLibraryLocations().front().c_str());
    return false;
  }
  trace("runtime source private runtime: home %s", home.c_str());
  return true;
}

}  // namespace zemra
