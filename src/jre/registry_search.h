// Installed runtimes as the Windows registry lists them under HKEY_LOCAL_MACHINE: the keys of
// the JavaSoft and JRockit installers and those that today's installers write. Portable code
// over a registry view, so that its tests run on every system with a registry held in memory.
#pragma once

#include <memory>
#include <vector>

#include "jre/installed_runtimes.h"
#include "platform/registry_view.h"

namespace zemra {

class RegistrySearch final : public InstalledRuntimes {
 public:
  explicit RegistrySearch(std::unique_ptr<const platform::RegistryView> registry);

  // The keys in their order, each installation in the order its key lists it.
  std::vector<RuntimeCandidate> acceptedRuntimes(
      const RuntimeRequirements& requirements) const override;

 private:
  std::unique_ptr<const platform::RegistryView> registry_;
};

}  // namespace zemra
