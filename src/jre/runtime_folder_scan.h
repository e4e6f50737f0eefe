// Installed runtimes as folders: every subfolder of the roots whose "release" file names a
// JAVA_VERSION is a runtime of that version, a development kit when it holds bin/javac. They
// all count as JavaSoft runtimes for "VM Provider". Portable code over the standard library's
// file system.
#pragma once

#include <string>
#include <vector>

#include "jre/installed_runtimes.h"

namespace zemra {

struct RuntimeFolder {
  std::string path;     // as found under its root, without a final separator
  std::string version;  // the JAVA_VERSION of its "release" file
  bool developmentKit = false;
};

class RuntimeFolderScan final : public InstalledRuntimes {
 public:
  // Looks at the subfolders of the roots now, root by root, and traces what each one is.
  explicit RuntimeFolderScan(const std::vector<std::string>& roots);

  // The runtime folders found, each once, in the order of the roots and, within a root, by
  // name, real folders before links.
  const std::vector<RuntimeFolder>& folders() const { return folders_; }

  // The development kits, then the other runtimes, each in the order of the folders.
  std::vector<RuntimeCandidate> acceptedRuntimes(
      const RuntimeRequirements& requirements) const override;

 private:
  std::vector<RuntimeFolder> folders_;
};

// The roots of the machine's runtime folders: /usr/lib/jvm, /usr/java and /opt/java, or the
// ":"-separated list of ZEMRA_JVM_ROOTS in their place.
std::vector<std::string> machineRuntimeRoots();

}  // namespace zemra
