#include "jre/runtime_home.h"

#include "platform/runtime_layout.h"
#include "launcher/module_path.h"
#include "platform/conventions.h"
#include "platform/file_system.h"

namespace zemra {
namespace {

// The five kinds of JVM library, in the order probed for each JVM type.
constexpr const char* kDefaultOrder[] = {"client", "classic", "hotspot", "server", "jrockit"};
constexpr const char* kServerOrder[] = {"server"};
constexpr const char* kFavorServerOrder[] = {"server", "client", "classic", "hotspot",
                                             "jrockit"};

template <std::size_t N>
std::string probeLibraries(const std::string& home, const char* const (&kinds)[N],
                           bool* serverJvm) {
  for (const char* kind : kinds) {
    for (const std::string& relative : platform::jvmLibraryLocations(kind)) {
      const std::string path = home + relative;
      if (!platform::pathExists(path)) continue;
      if (serverJvm != nullptr) *serverJvm = std::string_view(kind) == "server";
      return path;
    }
  }
  return {};
}

}  // namespace

std::string chooseJvmLibrary(const std::string& home, JvmType type, bool* serverJvm) {
  switch (type) {
    case JvmType::Server:
      return probeLibraries(home, kServerOrder, serverJvm);
    case JvmType::FavorServer:
      return probeLibraries(home, kFavorServerOrder, serverJvm);
    case JvmType::Default:
      break;
  }
  return probeLibraries(home, kDefaultOrder, serverJvm);
}

bool holdsJavaDll(const std::string& home) {
  for (const std::string& relative : platform::javaLibraryLocations()) {
    if (platform::pathExists(home + relative)) return true;
  }
  return false;
}

bool findPrivateRuntime(std::string& home) {
  home.clear();
  std::string folder;
  if (!getExecutableFolder(folder)) return false;
  if (folder.empty()) return true;
  if (holdsJavaDll(folder)) {
    home = folder;
  } else if (holdsJavaDll(folder + "jre" + platform::kPathSeparator)) {
    home = folder + "jre" + platform::kPathSeparator;
  }
  return true;
}

}  // namespace zemra
