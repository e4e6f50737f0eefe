// Linux: the installed runtimes are the runtime folders under the machine's roots.
#include "jre/installed_runtimes.h"
#include "jre/runtime_folder_scan.h"

namespace zemra {

std::unique_ptr<InstalledRuntimes> machineInstalledRuntimes() {
  return std::make_unique<RuntimeFolderScan>(machineRuntimeRoots());
}

}  // namespace zemra
