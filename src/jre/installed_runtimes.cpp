// Portable: the ranking of the runtimes that either implementation accepts.
#include "jre/installed_runtimes.h"

#include <algorithm>

#include "platform/trace.h"

namespace zemra {
namespace {

// Best first: the preferred mark (in a favour mode), then a server JVM (with
// "favor_server"), then the higher version. Candidates that tie keep their search order.
void rankCandidates(std::vector<RuntimeCandidate>& candidates,
                    const RuntimeRequirements& requirements) {
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [&requirements](const RuntimeCandidate& a, const RuntimeCandidate& b) {
        if (requirements.favorMode && a.preferred != b.preferred) return a.preferred;
        if (requirements.jvmType == JvmType::FavorServer && a.serverJvm != b.serverJvm) {
          return a.serverJvm;
        }
        return compareJavaVersions(a.version, b.version) > 0;
      });
}

void traceRanking(const std::vector<RuntimeCandidate>& candidates,
                  const RuntimeRequirements& requirements) {
  if (!traceEnabled()) return;
  trace("installed runtimes: ranked by %s%shigher version",
        requirements.favorMode ? "preferred mark, " : "",
        requirements.jvmType == JvmType::FavorServer ? "server JVM, " : "");
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    trace("  %d. %s%s, home %s", static_cast<int>(i + 1), describeCandidate(candidates[i]).c_str(),
          candidates[i].serverJvm ? ", server JVM" : "", candidates[i].home.c_str());
  }
}

// The first ranked candidate that an entry of "Preferred versions" accepts, the entries
// taken in their order; else the best-ranked one.
const RuntimeCandidate& chooseCandidate(const std::vector<RuntimeCandidate>& candidates,
                                        const RuntimeRequirements& requirements) {
  for (const std::string& entry : requirements.preferredVersions) {
    const JavaVersion wanted = parseJavaVersion(entry, 0);
    for (const RuntimeCandidate& candidate : candidates) {
      if (!matchesPreferredVersion(candidate.version, wanted)) continue;
      trace("installed runtimes: \"Preferred versions\" entry \"%s\" matches %s", entry.c_str(),
            candidate.location.c_str());
      return candidate;
    }
    trace("installed runtimes: \"Preferred versions\" entry \"%s\" matches no candidate",
          entry.c_str());
  }
  trace("installed runtimes: the best-ranked candidate is taken");
  return candidates.front();
}

}  // namespace

bool findInstalledRuntime(const RuntimeRequirements& requirements,
                          const InstalledRuntimes& runtimes, std::string& home) {
  if (traceEnabled()) {
    trace("installed runtimes: versions %s, \"JVM Type\" %s", describeBounds(requirements).c_str(),
          jvmTypeName(requirements.jvmType));
  }
  std::vector<RuntimeCandidate> candidates = runtimes.acceptedRuntimes(requirements);
  if (candidates.empty()) {
    trace("installed runtimes: no candidate accepted");
    return false;
  }
  rankCandidates(candidates, requirements);
  traceRanking(candidates, requirements);
  home = chooseCandidate(candidates, requirements).home;
  trace("installed runtimes: chosen home %s", home.c_str());
  return true;
}

}  // namespace zemra
