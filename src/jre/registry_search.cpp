#include "jre/registry_search.h"

#include <algorithm>
#include <vector>

#include "jre/library_bitness.h"
#include "jre/runtime_home.h"
#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/release_file.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

enum class Kind { DevelopmentKit, Runtime };
enum class Vendor { JavaSoft, JRockit };

// How a key lists its installations.
enum class Layout {
  VersionSubkeys,  // a subkey named by the version holds "JavaHome"
  InstallerMsi,    // <version>\hotspot\MSI or <version>\openj9\MSI holds "Path"
  InstallNames,    // a subkey such as "zulu-17", "zulu-8-jre" or "jre-21" holds "InstallationPath"
};

struct RuntimeKey {
  const char* path;
  Kind kind;  // with InstallNames: the kind of a name that does not say "jre"
  Vendor vendor;
  // The JavaSoft runtime key tests "favor_server" as the default order: a runtime holding
  // both a client and a server library then does not rank as a server JVM.
  bool favorServerTestedAsDefault;
  Layout layout = Layout::VersionSubkeys;
};

// The keys in the order in which they are searched; candidates that rank equal keep it. The
// runtimes of the installers' own keys after the first six count as JavaSoft runtimes.
constexpr RuntimeKey kRuntimeKeys[] = {
    {"Software\\JavaSoft\\Java Development Kit\\", Kind::DevelopmentKit, Vendor::JavaSoft, false},
    {"Software\\JavaSoft\\Java Runtime Environment\\", Kind::Runtime, Vendor::JavaSoft, true},
    {"Software\\JRockit\\Java Runtime Environment\\", Kind::Runtime, Vendor::JRockit, false},
    {"Software\\JRockit\\Java Development Kit\\", Kind::DevelopmentKit, Vendor::JRockit, false},
    // From Java 11 on, installers register here instead.
    {"Software\\JavaSoft\\JDK\\", Kind::DevelopmentKit, Vendor::JavaSoft, false},
    {"Software\\JavaSoft\\JRE\\", Kind::Runtime, Vendor::JavaSoft, false},
    // Today's installers write keys of their own.
    {"Software\\Eclipse Adoptium\\JDK\\", Kind::DevelopmentKit, Vendor::JavaSoft, false,
     Layout::InstallerMsi},
    {"Software\\Eclipse Adoptium\\JRE\\", Kind::Runtime, Vendor::JavaSoft, false,
     Layout::InstallerMsi},
    {"Software\\AdoptOpenJDK\\JDK\\", Kind::DevelopmentKit, Vendor::JavaSoft, false,
     Layout::InstallerMsi},
    {"Software\\AdoptOpenJDK\\JRE\\", Kind::Runtime, Vendor::JavaSoft, false, Layout::InstallerMsi},
    {"Software\\Eclipse Foundation\\JDK\\", Kind::DevelopmentKit, Vendor::JavaSoft, false,
     Layout::InstallerMsi},
    {"Software\\Eclipse Foundation\\JRE\\", Kind::Runtime, Vendor::JavaSoft, false,
     Layout::InstallerMsi},
    {"Software\\Microsoft\\JDK\\", Kind::DevelopmentKit, Vendor::JavaSoft, false,
     Layout::InstallerMsi},
    {"Software\\Semeru\\JDK\\", Kind::DevelopmentKit, Vendor::JavaSoft, false,
     Layout::InstallerMsi},
    {"Software\\Semeru\\JRE\\", Kind::Runtime, Vendor::JavaSoft, false, Layout::InstallerMsi},
    {"Software\\Azul Systems\\Zulu\\", Kind::DevelopmentKit, Vendor::JavaSoft, false,
     Layout::InstallNames},
    {"Software\\BellSoft\\Liberica\\", Kind::DevelopmentKit, Vendor::JavaSoft, false,
     Layout::InstallNames},
};

// The virtual machines under a version of an installer's key.
constexpr const char* kInstallerMachines[] = {"hotspot", "openj9"};

struct JreCandidate {
  const RuntimeKey* key = nullptr;
  std::string name;      // the path below the key: the version, or "<version>\\hotspot\\MSI"
  std::string location;  // what the trace names: the key, or the folder
  Kind kind = Kind::Runtime;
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

// The key as the trace names it: by its path where runtimes are registered, else by what it
// holds.
std::string describeKey(const RuntimeKey& key) {
  if (!platform::kRuntimesAreFolders) return std::string("key ") + key.path;
  return std::string(key.kind == Kind::DevelopmentKit ? "development kits" : "runtimes") + " (" +
         vendorName(key.vendor) + ")";
}

// Where the trace says a candidate is: its subkey, or where runtimes are folders, its folder.
std::string candidateLocation(const platform::RegistryView& registry, const RuntimeKey& key,
                              const std::string& name) {
  std::string folder;
  if (platform::kRuntimesAreFolders && registry.readString(key.path + name, "JavaHome", folder)) {
    return folder;
  }
  return key.path + name;
}

bool kindAccepted(const RuntimeRequirements& state, Kind kind) {
  return kind == Kind::DevelopmentKit ? state.acceptJdk : state.acceptJre;
}

bool vendorAccepted(const RuntimeRequirements& state, Vendor vendor) {
  return vendor == Vendor::JavaSoft ? state.acceptSun || state.favorSun
                                    : state.acceptJRockit || state.favorJRockit;
}

bool vendorFavoured(const RuntimeRequirements& state, Vendor vendor) {
  return vendor == Vendor::JavaSoft ? state.favorSun : state.favorJRockit;
}

// Why the key is not searched; null when it is.
const char* reasonKindRefused(const RuntimeRequirements& state, Kind kind) {
  if (state.favorMode || kindAccepted(state, kind)) return nullptr;
  return kind == Kind::DevelopmentKit ? "\"JVM Source\" accepts no development kits"
                                      : "\"JVM Source\" accepts no runtimes";
}

const char* reasonToSkip(const RuntimeRequirements& state, const RuntimeKey& key) {
  // The names below such a key say their kind each.
  if (key.layout != Layout::InstallNames) {
    if (const char* reason = reasonKindRefused(state, key.kind)) return reason;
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
bool hasUpperBound(const RuntimeRequirements& state) {
  return !isUnboundedVersion(state.maxVersion);
}

std::string describeBounds(const RuntimeRequirements& state) {
  const bool lower = !sameJavaVersion(state.minVersion, openLowerBound());
  return "from " + (lower ? formatJavaVersion(state.minVersion) : std::string("any")) + " to " +
         (hasUpperBound(state) ? formatJavaVersion(state.maxVersion) : std::string("any"));
}

// Why the version is outside the bounds (both inclusive); null when it is inside.
const char* reasonOutsideBounds(const RuntimeRequirements& state, const JavaVersion& version) {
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

JvmType typeToTest(const RuntimeRequirements& state, const RuntimeKey& key) {
  if (key.favorServerTestedAsDefault && state.jvmType == JvmType::FavorServer) {
    return JvmType::Default;
  }
  return state.jvmType;
}

std::string describeCandidate(const JreCandidate& candidate) {
  return candidate.location + ": version " + formatJavaVersion(candidate.version) + ", " +
         kindName(candidate.kind) + ", " + vendorName(candidate.key->vendor) + ", " +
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

const char* homeValueName(Layout layout) {
  switch (layout) {
    case Layout::InstallerMsi:
      return "Path";
    case Layout::InstallNames:
      return "InstallationPath";
    case Layout::VersionSubkeys:
      break;
  }
  return "JavaHome";
}

// A name such as "zulu-8-jre" or "jre-21" is a runtime's; other names take the key's kind.
Kind kindOfName(const RuntimeKey& key, std::string_view name) {
  if (key.layout != Layout::InstallNames) return key.kind;
  const bool runtime =
      (name.size() >= 4 && equalsIgnoringCase(name.substr(name.size() - 4), "-jre")) ||
      (name.size() >= 3 && equalsIgnoringCase(name.substr(0, 3), "jre"));
  return runtime ? Kind::Runtime : key.kind;
}

// The installations a key lists, as paths below it.
std::vector<std::string> installationsOf(const platform::RegistryView& registry,
                                         const RuntimeKey& key) {
  std::vector<std::string> names = registry.listSubkeys(key.path);
  if (key.layout != Layout::InstallerMsi) return names;
  std::vector<std::string> installations;
  for (const std::string& version : names) {
    for (const std::string& machine : registry.listSubkeys(key.path + version)) {
      for (const char* known : kInstallerMachines) {
        if (equalsIgnoringCase(machine, known)) {
          installations.push_back(formatMessage("%s\\%s\\MSI", version.c_str(), machine.c_str()));
        }
      }
    }
  }
  return installations;
}

// The version a name gives when it starts with one ("17.0.2", "21.0.1.12\\hotspot\\MSI");
// false for names such as "zulu-17", whose version the runtime's "release" file gives.
bool versionOfName(std::string_view name, JavaVersion& version) {
  if (name.empty() || name.front() < '0' || name.front() > '9') return false;
  const std::size_t separator = findCharacter(name, '\\');
  version = parseJavaVersion(std::string(name.substr(0, separator)), 0);
  return true;
}

bool rejectOutsideBounds(const RuntimeRequirements& state, const JreCandidate& candidate) {
  const char* outside = reasonOutsideBounds(state, candidate.version);
  if (outside == nullptr) return false;
  traceRejection(candidate, std::string("version ") + outside + " (" + describeBounds(state) + ")");
  return true;
}

// Fills the candidate's home and library; false (with the reason traced) when the path
// names no usable runtime.
bool inspectCandidate(const RuntimeRequirements& state, const platform::RegistryView& registry,
                      JreCandidate& candidate) {
  const RuntimeKey& key = *candidate.key;
  if (const char* refused = reasonKindRefused(state, candidate.kind)) {
    traceRejection(candidate, refused);
    return false;
  }
  const bool versionNamed =
      versionOfName(candidate.name, candidate.version) || key.layout == Layout::VersionSubkeys;
  if (key.layout == Layout::VersionSubkeys) candidate.version = parseJavaVersion(candidate.name, 0);
  if (versionNamed && rejectOutsideBounds(state, candidate)) return false;
  const char* valueName = homeValueName(key.layout);
  std::string javaHome;
  if (!registry.readString(key.path + candidate.name, valueName, javaHome) || javaHome.empty()) {
    // An empty value would make the root of the current drive the home.
    traceRejection(candidate, std::string("no \"") + valueName + "\" value");
    return false;
  }
  candidate.home = withFinalPathSeparator(javaHome);
  if (!versionNamed) {
    const std::string release = platform::releaseJavaVersion(candidate.home);
    if (release.empty()) {
      traceRejection(candidate, "no JAVA_VERSION in " + candidate.home + "release");
      return false;
    }
    candidate.version = parseJavaVersion(release, 0);
    if (rejectOutsideBounds(state, candidate)) return false;
  }
  if (candidate.kind == Kind::DevelopmentKit) candidate.home = developmentKitHome(candidate.home);
  const JvmType type = typeToTest(state, key);
  candidate.library = chooseJvmLibrary(candidate.home, type, &candidate.serverJvm);
  if (candidate.library.empty()) {
    if (traceEnabled()) traceRejection(candidate, whyNoLibrary(candidate.home, type));
    return false;
  }
  if (const std::string mismatch = bitnessMismatch(candidate.library); !mismatch.empty()) {
    traceRejection(candidate, candidate.library + ": " + mismatch);
    return false;
  }
  if (traceEnabled()) {
    trace("candidate %s: accepted, home %s, library %s%s", describeCandidate(candidate).c_str(),
          candidate.home.c_str(), candidate.library.c_str(),
          candidate.serverJvm ? " (server JVM)" : "");
  }
  return true;
}

bool sameHome(const std::string& a, const std::string& b) {
  return equalsIgnoringCase(withoutFinalSeparator(a), withoutFinalSeparator(b));
}

// The candidate found earlier with the same home; null when there is none.
const JreCandidate* foundBefore(const std::vector<JreCandidate>& candidates,
                                const JreCandidate& candidate) {
  for (const JreCandidate& earlier : candidates) {
    if (sameHome(earlier.home, candidate.home)) return &earlier;
  }
  return nullptr;
}

void collectCandidates(const RuntimeRequirements& state, const platform::RegistryView& registry,
                       const RuntimeKey& key, std::vector<JreCandidate>& candidates) {
  const std::vector<std::string> names = installationsOf(registry, key);
  if (!platform::kRuntimesAreFolders) {
    trace("installed runtimes: key %s (%s, %s): %d installations", key.path,
          key.layout == Layout::InstallNames ? "kind by name" : kindName(key.kind),
          vendorName(key.vendor), static_cast<int>(names.size()));
  } else if (!names.empty()) {  // the folders were traced as they were found
    trace("installed runtimes: %s: %d found", describeKey(key).c_str(),
          static_cast<int>(names.size()));
  }
  for (const std::string& name : names) {
    JreCandidate candidate;
    candidate.key = &key;
    candidate.name = name;
    if (traceEnabled()) candidate.location = candidateLocation(registry, key, name);
    candidate.kind = kindOfName(key, name);
    candidate.preferred = kindAccepted(state, candidate.kind) && vendorFavoured(state, key.vendor);
    if (!inspectCandidate(state, registry, candidate)) continue;
    // The installers' own keys often repeat a runtime that an earlier key lists.
    if (key.layout != Layout::VersionSubkeys) {
      if (const JreCandidate* earlier = foundBefore(candidates, candidate)) {
        trace("candidate %s: counted once, under %s", candidate.location.c_str(),
              earlier->location.c_str());
        continue;
      }
    }
    candidates.push_back(std::move(candidate));
  }
}

// Best first: the preferred mark (in a favour mode), then a server JVM (with
// "favor_server"), then the higher version. Candidates that tie keep their search order.
void rankCandidates(std::vector<JreCandidate>& candidates, const RuntimeRequirements& state) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&state](const JreCandidate& a, const JreCandidate& b) {
                     if (state.favorMode && a.preferred != b.preferred) return a.preferred;
                     if (state.jvmType == JvmType::FavorServer && a.serverJvm != b.serverJvm) {
                       return a.serverJvm;
                     }
                     return compareJavaVersions(a.version, b.version) > 0;
                   });
}

void traceRanking(const std::vector<JreCandidate>& candidates, const RuntimeRequirements& state) {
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
                                    const RuntimeRequirements& state) {
  for (const std::string& entry : state.preferredVersions) {
    const JavaVersion wanted = parseJavaVersion(entry, 0);
    for (const JreCandidate& candidate : candidates) {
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

bool findRegistryRuntime(const RuntimeRequirements& state, std::string& home) {
  trace("runtime source installed runtimes");
  return findRegistryRuntime(state, *platform::machineRegistryView(), home);
}

bool findRegistryRuntime(const RuntimeRequirements& state, const platform::RegistryView& registry,
                         std::string& home) {
  if (traceEnabled()) {
    trace("installed runtimes: versions %s, \"JVM Type\" %s", describeBounds(state).c_str(),
          jvmTypeName(state.jvmType));
  }
  std::vector<JreCandidate> candidates;
  for (const RuntimeKey& key : kRuntimeKeys) {
    if (const char* reason = reasonToSkip(state, key)) {
      // The installers' own keys are the Windows registry's: runtime folders never hold them.
      if (!platform::kRuntimesAreFolders || key.layout == Layout::VersionSubkeys) {
        trace("installed runtimes: %s not searched, %s", describeKey(key).c_str(), reason);
      }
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
