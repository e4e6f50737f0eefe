#include "jre/registry_search.h"

#include <algorithm>
#include <vector>

#include "jre/runtime_home.h"
#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

enum class Kind { DevelopmentKit, Runtime };
enum class Vendor { JavaSoft, JRockit };

struct RuntimeKey {
  const char* path;
  Kind kind;
  Vendor vendor;
  // The JavaSoft runtime key tests "favor_server" as the default order: a runtime holding
  // both a client and a server library then does not rank as a server JVM.
  bool favorServerTestedAsDefault;
};

// The keys in the order in which they are searched; candidates that rank equal keep it.
constexpr RuntimeKey kRuntimeKeys[] = {
    {"Software\\JavaSoft\\Java Development Kit\\", Kind::DevelopmentKit, Vendor::JavaSoft, false},
    {"Software\\JavaSoft\\Java Runtime Environment\\", Kind::Runtime, Vendor::JavaSoft, true},
    {"Software\\JRockit\\Java Runtime Environment\\", Kind::Runtime, Vendor::JRockit, false},
    {"Software\\JRockit\\Java Development Kit\\", Kind::DevelopmentKit, Vendor::JRockit, false},
    // From Java 11 on, installers register here instead.
    {"Software\\JavaSoft\\JDK\\", Kind::DevelopmentKit, Vendor::JavaSoft, false},
    {"Software\\JavaSoft\\JRE\\", Kind::Runtime, Vendor::JavaSoft, false},
};

struct JreCandidate {
  const RuntimeKey* key = nullptr;
  std::string name;  // the subkey name
  JavaVersion version;
  std::string home;
  std::string library;  // kept for the trace only
  bool serverJvm = false;
  bool preferred = false;
};

const char* kindName(Kind kind) {
  return kind == Kind::DevelopmentKit ? "development kit" : "runtime";
}

const char* vendorName(Vendor vendor) {
  return vendor == Vendor::JavaSoft ? "JavaSoft" : "JRockit";
}

bool kindAccepted(const LauncherState& state, Kind kind) {
  return kind == Kind::DevelopmentKit ? state.acceptJdk : state.acceptJre;
}

bool vendorAccepted(const LauncherState& state, Vendor vendor) {
  return vendor == Vendor::JavaSoft ? state.acceptSun || state.favorSun
                                    : state.acceptJRockit || state.favorJRockit;
}

bool vendorFavoured(const LauncherState& state, Vendor vendor) {
  return vendor == Vendor::JavaSoft ? state.favorSun : state.favorJRockit;
}

// Why the key is not searched; null when it is.
const char* reasonToSkip(const LauncherState& state, const RuntimeKey& key) {
  if (!state.favorMode && !kindAccepted(state, key.kind)) {
    return key.kind == Kind::DevelopmentKit ? "\"JVM Source\" accepts no development kits"
                                            : "\"JVM Source\" accepts no runtimes";
  }
  if (!vendorAccepted(state, key.vendor)) {
    return key.vendor == Vendor::JavaSoft ? "\"VM Provider\" accepts no JavaSoft runtimes"
                                          : "\"VM Provider\" accepts no JRockit runtimes";
  }
  return nullptr;
}

// An upper bound that reads as open (a "Maximum Version" that is missing, empty or without
// digits reads as 0.0.0.0) is no bound at all, as the requirement text shown to the user
// says; taken literally it would admit no real runtime.
bool hasUpperBound(const LauncherState& state) { return !isUnboundedVersion(state.maxVersion); }

std::string describeBounds(const LauncherState& state) {
  const bool lower = !sameJavaVersion(state.minVersion, openLowerBound());
  return "from " + (lower ? formatJavaVersion(state.minVersion) : std::string("any")) + " to " +
         (hasUpperBound(state) ? formatJavaVersion(state.maxVersion) : std::string("any"));
}

// Why the version is outside the bounds (both inclusive); null when it is inside.
const char* reasonOutsideBounds(const LauncherState& state, const JavaVersion& version) {
  if (compareJavaVersions(version, state.minVersion) < 0) return "below \"Minimum Version\"";
  if (hasUpperBound(state) && compareJavaVersions(version, state.maxVersion) > 0) {
    return "above \"Maximum Version\"";
  }
  return nullptr;
}

// A development kit is used through its own runtime folder "jre"; from Java 9 on a kit has
// none and is a runtime home itself.
std::string developmentKitHome(const std::string& home) {
  return platform::pathExists(home + "jre") ? home + "jre" + platform::kPathSeparator : home;
}

JvmType typeToTest(const LauncherState& state, const RuntimeKey& key) {
  if (key.favorServerTestedAsDefault && state.jvmType == JvmType::FavorServer) {
    return JvmType::Default;
  }
  return state.jvmType;
}

std::string describeCandidate(const JreCandidate& candidate) {
  return std::string(candidate.key->path) + candidate.name + ": version " +
         formatJavaVersion(candidate.version) + ", " + kindName(candidate.key->kind) + ", " +
         vendorName(candidate.key->vendor) + ", " +
         (candidate.preferred ? "preferred" : "not preferred");
}

void traceRejection(const JreCandidate& candidate, const std::string& reason) {
  if (!traceEnabled()) return;
  trace("candidate %s: rejected, %s", describeCandidate(candidate).c_str(), reason.c_str());
}

// The home without its final separator, which the file search of Windows does not accept.
// The last byte alone may be the trail byte of a double-byte character ("\x95\x5C" is one
// character in code page 932), so the separator is looked for as a character.
std::string withoutFinalSeparator(const std::string& home) {
  const std::size_t separator = findLastCharacter(home, platform::kPathSeparator);
  return separator != kNotFound && separator + 1 == home.size() ? home.substr(0, separator) : home;
}

std::string whyNoLibrary(const std::string& home, JvmType type) {
  if (!platform::pathExists(withoutFinalSeparator(home))) {
    return "home " + home + " does not exist";
  }
  return "home " + home + " holds no JVM library for \"JVM Type\" " + jvmTypeName(type) +
         " (looked for " + jvmLibraryKindsText(type) + ")";
}

// Fills the candidate's home and library; false (with the reason traced) when the subkey
// names no usable runtime.
bool inspectCandidate(const LauncherState& state, const platform::RegistryView& registry,
                      JreCandidate& candidate) {
  const RuntimeKey& key = *candidate.key;
  if (const char* outside = reasonOutsideBounds(state, candidate.version)) {
    traceRejection(candidate,
                   std::string("version ") + outside + " (" + describeBounds(state) + ")");
    return false;
  }
  std::string javaHome;
  if (!registry.readString(key.path + candidate.name, "JavaHome", javaHome) || javaHome.empty()) {
    // An empty value would make the root of the current drive the home.
    traceRejection(candidate, "no \"JavaHome\" value");
    return false;
  }
  candidate.home = withFinalPathSeparator(javaHome);
  if (key.kind == Kind::DevelopmentKit) candidate.home = developmentKitHome(candidate.home);
  const JvmType type = typeToTest(state, key);
  candidate.library = chooseJvmLibrary(candidate.home, type, &candidate.serverJvm);
  if (candidate.library.empty()) {
    if (traceEnabled()) traceRejection(candidate, whyNoLibrary(candidate.home, type));
    return false;
  }
  if (traceEnabled()) {
    trace("candidate %s: accepted, home %s, library %s%s", describeCandidate(candidate).c_str(),
          candidate.home.c_str(), candidate.library.c_str(),
          candidate.serverJvm ? " (server JVM)" : "");
  }
  return true;
}

void collectCandidates(const LauncherState& state, const platform::RegistryView& registry,
                       const RuntimeKey& key, std::vector<JreCandidate>& candidates) {
  const std::vector<std::string> names = registry.listSubkeys(key.path);
  trace("installed runtimes: key %s (%s, %s): %d subkeys", key.path, kindName(key.kind),
        vendorName(key.vendor), static_cast<int>(names.size()));
  for (const std::string& name : names) {
    JreCandidate candidate;
    candidate.key = &key;
    candidate.name = name;
    candidate.version = parseJavaVersion(name, 0);
    candidate.preferred = kindAccepted(state, key.kind) && vendorFavoured(state, key.vendor);
    if (inspectCandidate(state, registry, candidate)) candidates.push_back(std::move(candidate));
  }
}

// Best first: the preferred mark (in a favour mode), then a server JVM (with
// "favor_server"), then the higher version. Candidates that tie keep their search order.
void rankCandidates(std::vector<JreCandidate>& candidates, const LauncherState& state) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&state](const JreCandidate& a, const JreCandidate& b) {
                     if (state.favorMode && a.preferred != b.preferred) return a.preferred;
                     if (state.jvmType == JvmType::FavorServer && a.serverJvm != b.serverJvm) {
                       return a.serverJvm;
                     }
                     return compareJavaVersions(a.version, b.version) > 0;
                   });
}

void traceRanking(const std::vector<JreCandidate>& candidates, const LauncherState& state) {
  if (!traceEnabled()) return;
  trace("installed runtimes: ranked by %s%shigher version",
        state.favorMode ? "preferred mark, " : "",
        state.jvmType == JvmType::FavorServer ? "server JVM, " : "");
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    trace("  %d. %s%s, home %s", static_cast<int>(i + 1), describeCandidate(candidates[i]).c_str(),
          candidates[i].serverJvm ? ", server JVM" : "", candidates[i].home.c_str());
  }
}

// The first ranked candidate that an entry of "Preferred versions" accepts, the entries
// taken in their order; else the best-ranked one.
const JreCandidate& chooseCandidate(const std::vector<JreCandidate>& candidates,
                                    const LauncherState& state) {
  for (const std::string& entry : state.preferredVersions) {
    const JavaVersion wanted = parseJavaVersion(entry, 0);
    for (const JreCandidate& candidate : candidates) {
      if (!matchesPreferredVersion(candidate.version, wanted)) continue;
      trace("installed runtimes: \"Preferred versions\" entry \"%s\" matches %s%s", entry.c_str(),
            candidate.key->path, candidate.name.c_str());
      return candidate;
    }
    trace("installed runtimes: \"Preferred versions\" entry \"%s\" matches no candidate",
          entry.c_str());
  }
  trace("installed runtimes: the best-ranked candidate is taken");
  return candidates.front();
}

}  // namespace

bool findRegistryRuntime(const LauncherState& state, std::string& home) {
  trace("runtime source installed runtimes");
  return findRegistryRuntime(state, *platform::machineRegistryView(), home);
}

bool findRegistryRuntime(const LauncherState& state, const platform::RegistryView& registry,
                         std::string& home) {
  if (traceEnabled()) {
    trace("installed runtimes: versions %s, \"JVM Type\" %s", describeBounds(state).c_str(),
          jvmTypeName(state.jvmType));
  }
  std::vector<JreCandidate> candidates;
  for (const RuntimeKey& key : kRuntimeKeys) {
    if (const char* reason = reasonToSkip(state, key)) {
      trace("installed runtimes: key %s not searched, %s", key.path, reason);
      continue;
    }
    collectCandidates(state, registry, key, candidates);
  }
  if (candidates.empty()) {
    trace("installed runtimes: no candidate accepted");
    return false;
  }
  rankCandidates(candidates, state);
  traceRanking(candidates, state);
  home = chooseCandidate(candidates, state).home;
  trace("installed runtimes: chosen home %s", home.c_str());
  return true;
}

}  // namespace zemra
