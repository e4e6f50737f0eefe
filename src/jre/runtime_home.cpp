#include "jre/runtime_home.h"

#include <span>

#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/runtime_layout.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// The five kinds of JVM library, in the order probed for each JVM type.
constexpr const char* kDefaultOrder[] = {"client", "classic", "hotspot", "server", "jrockit"};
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

}  // namespace

std::string chooseJvmLibrary(const std::string& home, JvmType type, bool* serverJvm) {
  for (const char* kind : libraryKinds(type)) {
    for (const std::string& relative : platform::jvmLibraryLocations(kind)) {
      std::string path = home + relative;
      if (!platform::pathExists(path)) continue;
      if (serverJvm != nullptr) *serverJvm = std::string_view(kind) == "server";
      return path;
    }
  }
  return {};
}

std::string jvmLibraryKindsText(JvmType type) {
  std::string text;
  for (const char* kind : libraryKinds(type)) {
    if (!text.empty()) text += ", ";
    text += kind;
  }
  return text;
}

bool holdsJavaDll(const std::string& home) {
  for (const std::string& relative : platform::javaLibraryLocations()) {
    if (platform::pathExists(home + relative)) return true;
  }
  return false;
}

bool findPrivateRuntime(const std::string& folder, std::string& home) {
  home.clear();
  if (folder.empty()) return false;
  const std::string jreFolder = folder + "jre" + platform::kPathSeparator;
  if (holdsJavaDll(folder)) {
    home = folder;
  } else if (holdsJavaDll(jreFolder)) {
    home = jreFolder;
  } else {
    trace("runtime source private runtime: none (neither %s nor %s holds %s)", folder.c_str(),
          jreFolder.c_str(), platform::javaLibraryLocations().front().c_str());
    return false;
  }
  trace("runtime source private runtime: home %s", home.c_str());
  return true;
}

}  // namespace zemra
