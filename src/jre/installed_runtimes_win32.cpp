// Windows: the installed runtimes are those the machine's registry lists.
#include "jre/installed_runtimes.h"
#include "jre/registry_search.h"

namespace zemra {

std::unique_ptr<InstalledRuntimes> machineInstalledRuntimes() {
  return std::make_unique<RegistrySearch>(platform::machineRegistryView());
}

}  // namespace zemra
