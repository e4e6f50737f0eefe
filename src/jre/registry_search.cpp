#include "jre/registry_search.h"

namespace zemra {

bool findRegistryRuntime(const LauncherState&, std::string&) {
  // The installed-runtime search is not built yet: nothing is found.
  return false;
}

}  // namespace zemra
