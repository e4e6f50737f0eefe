// The runtimes installed on the machine: one interface over where the system lists them (the
// registry on Windows, runtime folders on Linux), and the ranking that picks one of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "jre/runtime_candidate.h"
#include "jre/runtime_requirements.h"

namespace zemra {

class InstalledRuntimes {
 public:
  virtual ~InstalledRuntimes() = default;

  // The runtimes that the requirements accept, each with its home and JVM library, in the
  // order in which they are listed; the trace says why each other one is left out.
  virtual std::vector<RuntimeCandidate> acceptedRuntimes(
      const RuntimeRequirements& requirements) const = 0;
};

// The machine's installed runtimes, read afresh: the registry search on Windows, the folder
// scan on Linux. The build picks the implementation.
std::unique_ptr<InstalledRuntimes> machineInstalledRuntimes();

// The home of the best runtime that `runtimes` accepts: ranked by the preferred mark (in a
// favour mode), then a server JVM (with "favor_server"), then the higher version, runtimes
// that tie keeping their order; the first entry of "Preferred versions" that matches one of
// them overrides the ranking. False when none is accepted.
bool findInstalledRuntime(const RuntimeRequirements& requirements,
                          const InstalledRuntimes& runtimes, std::string& home);

}  // namespace zemra
