#include "jre/registry_search.h"

#include <string_view>

#include "jre/release_file.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

constexpr RuntimeKind kKit = RuntimeKind::DevelopmentKit;
constexpr RuntimeKind kRuntime = RuntimeKind::Runtime;
constexpr RuntimeVendor kJRockit = RuntimeVendor::JRockit;

// How a key lists its installations.
enum class Layout {
  VersionSubkeys,  // a subkey named by the version holds "JavaHome"
  InstallerMsi,    // <version>\hotspot\MSI or <version>\openj9\MSI holds "Path"
  InstallNames,    // a subkey such as "zulu-17", "zulu-8-jre" or "jre-21" holds "InstallationPath"
};

struct RuntimeKey {
  const char* path;
  RuntimeKind kind;  // with InstallNames: the kind of a name that does not say "jre"
  // The runtimes of the installers' own keys count as JavaSoft runtimes too.
  RuntimeVendor vendor = RuntimeVendor::JavaSoft;
  Layout layout = Layout::VersionSubkeys;
  // The JavaSoft runtime key tests "favor_server" as the default order: a runtime holding
  // both a client and a server library then does not rank as a server JVM.
  bool favorServerTestedAsDefault = false;
};

// The keys in the order in which they are searched; candidates that rank equal keep it.
constexpr RuntimeKey kRuntimeKeys[] = {
    {.path = "Software\\JavaSoft\\Java Development Kit\\", .kind = kKit},
    {.path = "Software\\JavaSoft\\Java Runtime Environment\\",
     .kind = kRuntime,
     .favorServerTestedAsDefault = true},
    {.path = "Software\\JRockit\\Java Runtime Environment\\", .kind = kRuntime, .vendor = kJRockit},
    {.path = "Software\\JRockit\\Java Development Kit\\", .kind = kKit, .vendor = kJRockit},
    // From Java 11 on, installers register here instead.
    {.path = "Software\\JavaSoft\\JDK\\", .kind = kKit},
    {.path = "Software\\JavaSoft\\JRE\\", .kind = kRuntime},
    // Today's installers write keys of their own.
    {.path = "Software\\Eclipse Adoptium\\JDK\\", .kind = kKit, .layout = Layout::InstallerMsi},
    {.path = "Software\\Eclipse Adoptium\\JRE\\", .kind = kRuntime, .layout = Layout::InstallerMsi},
    {.path = "Software\\AdoptOpenJDK\\JDK\\", .kind = kKit, .layout = Layout::InstallerMsi},
    {.path = "Software\\AdoptOpenJDK\\JRE\\", .kind = kRuntime, .layout = Layout::InstallerMsi},
    {.path = "Software\\Eclipse Foundation\\JDK\\", .kind = kKit, .layout = Layout::InstallerMsi},
    {.path = "Software\\Eclipse Foundation\\JRE\\",
     .kind = kRuntime,
     .layout = Layout::InstallerMsi},
    {.path = "Software\\Microsoft\\JDK\\", .kind = kKit, .layout = Layout::InstallerMsi},
    {.path = "Software\\Semeru\\JDK\\", .kind = kKit, .layout = Layout::InstallerMsi},
    {.path = "Software\\Semeru\\JRE\\", .kind = kRuntime, .layout = Layout::InstallerMsi},
    {.path = "Software\\Azul Systems\\Zulu\\", .kind = kKit, .layout = Layout::InstallNames},
    {.path = "Software\\BellSoft\\Liberica\\", .kind = kKit, .layout = Layout::InstallNames},
};

// The virtual machines under a version of an installer's key.
constexpr const char* kInstallerMachines[] = {"hotspot", "openj9"};

// Why the key is not searched; null when it is.
const char* reasonToSkip(const RuntimeRequirements& requirements, const RuntimeKey& key) {
  // The names below such a key say their kind each.
  if (key.layout != Layout::InstallNames) {
    if (const char* reason = reasonKindRefused(requirements, key.kind)) return reason;
  }
  return reasonVendorRefused(requirements, key.vendor);
}

JvmType typeToTest(const RuntimeRequirements& requirements, const RuntimeKey& key) {
  if (key.favorServerTestedAsDefault && requirements.jvmType == JvmType::FavorServer) {
    return JvmType::Default;
  }
  return requirements.jvmType;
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
RuntimeKind kindOfName(const RuntimeKey& key, std::string_view name) {
  if (key.layout != Layout::InstallNames) return key.kind;
  const bool runtime =
      (name.size() >= 4 && equalsIgnoringCase(name.substr(name.size() - 4), "-jre")) ||
      (name.size() >= 3 && equalsIgnoringCase(name.substr(0, 3), "jre"));
  return runtime ? kRuntime : key.kind;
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

// Fills the candidate's version, home and library from the installation `name` of the key;
// false (with the reason traced) when it names no usable runtime.
bool inspectCandidate(const RuntimeRequirements& requirements,
                      const platform::RegistryView& registry, const RuntimeKey& key,
                      const std::string& name, RuntimeCandidate& candidate) {
  if (const char* refused = reasonKindRefused(requirements, candidate.kind)) {
    traceRejection(candidate, refused);
    return false;
  }
  const bool versionNamed =
      versionOfName(name, candidate.version) || key.layout == Layout::VersionSubkeys;
  if (key.layout == Layout::VersionSubkeys) candidate.version = parseJavaVersion(name, 0);
  if (versionNamed && rejectOutsideBounds(requirements, candidate)) return false;
  const char* valueName = homeValueName(key.layout);
  std::string javaHome;
  if (!registry.readString(key.path + name, valueName, javaHome) || javaHome.empty()) {
    // An empty value would make the root of the current drive the home.
    traceRejection(candidate, std::string("no \"") + valueName + "\" value");
    return false;
  }
  candidate.home = withFinalPathSeparator(javaHome);
  if (!versionNamed) {
    const std::string release = releaseJavaVersion(candidate.home);
    if (release.empty()) {
      traceRejection(candidate, "no JAVA_VERSION in " + candidate.home + "release");
      return false;
    }
    candidate.version = parseJavaVersion(release, 0);
    if (rejectOutsideBounds(requirements, candidate)) return false;
  }
  return takeCandidateLibrary(candidate, typeToTest(requirements, key));
}

void collectCandidates(const RuntimeRequirements& requirements,
                       const platform::RegistryView& registry, const RuntimeKey& key,
                       std::vector<RuntimeCandidate>& candidates) {
  const std::vector<std::string> names = installationsOf(registry, key);
  trace("installed runtimes: key %s (%s, %s): %d installations", key.path,
        key.layout == Layout::InstallNames ? "kind by name" : kindName(key.kind),
        vendorName(key.vendor), static_cast<int>(names.size()));
  for (const std::string& name : names) {
    RuntimeCandidate candidate =
        makeCandidate(requirements, key.path + name, kindOfName(key, name), key.vendor);
    if (!inspectCandidate(requirements, registry, key, name, candidate)) continue;
    // The installers' own keys often repeat a runtime that an earlier key lists.
    if (key.layout != Layout::VersionSubkeys && countedBefore(candidates, candidate)) continue;
    candidates.push_back(std::move(candidate));
  }
}

}  // namespace

RegistrySearch::RegistrySearch(std::unique_ptr<const platform::RegistryView> registry)
    : registry_(std::move(registry)) {}

std::vector<RuntimeCandidate> RegistrySearch::acceptedRuntimes(
    const RuntimeRequirements& requirements) const {
  std::vector<RuntimeCandidate> candidates;
  for (const RuntimeKey& key : kRuntimeKeys) {
    if (const char* reason = reasonToSkip(requirements, key)) {
      trace("installed runtimes: key %s not searched, %s", key.path, reason);
      continue;
    }
    collectCandidates(requirements, *registry_, key, candidates);
  }
  return candidates;
}

}  // namespace zemra
