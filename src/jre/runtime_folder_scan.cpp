/*
 * Scans each root's subfolders once, at construction, and keeps a folder as a runtime only when
 * its "release" file yields a JAVA_VERSION, marking it a development kit when bin/javac exists. A
 * folder reached twice, through a link or a second root, is recognized by its file identity and
 * kept under the first name met. acceptedRuntimes later filters the stored folders against the
 * requirements, development kits first, and each must pass the version bounds and the JVM library
 * check to become a candidate. machineRuntimeRoots supplies the roots, from the environment or the
 * defaults.
 */
#include "jre/runtime_folder_scan.h"

#include <algorithm>
#include <map>

#include "jre/release_file.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// The fallback in the same ":"-separated form as ZEMRA_JVM_ROOTS, so both go through one split.
constexpr const char* kDefaultRoots = "/usr/lib/jvm:/usr/java:/opt/java";

// The subfolders of a root by name, real folders before links, so that a link to a folder
// of the same root (as Debian's java-1.17.0-openjdk-amd64) gives way to the folder itself.
void sortSubfolders(std::vector<platform::SubfolderEntry>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const platform::SubfolderEntry& a, const platform::SubfolderEntry& b) {
              // When exactly one entry is a link, a sorts first only if b is that link; otherwise
              // names decide, so a link "a" sorts after a folder "b".
              return a.isLink != b.isLink ? b.isLink : a.name < b.name;
            });
}

// The JAVA_VERSION of a folder's "release" file; empty, with the reason traced, when there
// is none.
std::string releaseVersion(const std::string& folder, const std::string& release) {
  std::string content;
  platform::SystemError error;
  // A failed read gives an empty version, the same as a file without JAVA_VERSION, so the caller
  // leaves out both alike.
  if (!readReleaseFile(release, content, error)) {
    trace("installed runtimes: folder %s: \"release\" not read: %s", folder.c_str(),
          error.text.c_str());
    return {};
  }
  return javaVersionOfRelease(content);
}

// The runtime the folder holds; false, traced, when its "release" file names no version.
bool readRuntimeFolder(std::string folder, RuntimeFolder& runtime) {
  // The release path is built before `folder` is moved into runtime.path; in the other order it
  // would be joined from a moved-from string.
  const std::string release = joinPath(folder, "release");
  runtime.path = std::move(folder);
  runtime.version = releaseVersion(runtime.path, release);
  if (runtime.version.empty()) {
    trace("installed runtimes: folder %s: no \"release\" file with JAVA_VERSION, left out",
          runtime.path.c_str());
    return false;
  }
  // Only the existence of bin/javac is tested, not whether it can run.
  runtime.developmentKit = platform::pathExists(joinPath(runtime.path, "bin/javac"));
  trace("installed runtimes: folder %s: version %s (JAVA_VERSION of %s), %s", runtime.path.c_str(),
        runtime.version.c_str(), release.c_str(),
        runtime.developmentKit ? "development kit (bin/javac)" : "runtime");
  return true;
}

RuntimeKind kindOf(const RuntimeFolder& folder) {
  return folder.developmentKit ? RuntimeKind::DevelopmentKit : RuntimeKind::Runtime;
}

// The folders of one kind as the trace names them, such as "development kits (JavaSoft)".
std::string describeGroup(RuntimeKind kind) {
  return std::string(kind == RuntimeKind::DevelopmentKit ? "development kits" : "runtimes") + " (" +
         vendorName(RuntimeVendor::JavaSoft) + ")";
}

// The accepted runtimes among the folders of one kind, in their order.
void collectCandidates(const RuntimeRequirements& requirements,
                       const std::vector<RuntimeFolder>& folders, RuntimeKind kind,
                       std::vector<RuntimeCandidate>& candidates) {
  // The vendor is asked only when the kind passes, so the whole group is skipped with a single
  // traced reason.
  const char* refused = reasonKindRefused(requirements, kind);
  if (refused == nullptr) refused = reasonVendorRefused(requirements, RuntimeVendor::JavaSoft);
  if (refused != nullptr) {
    trace("installed runtimes: %s not searched, %s", describeGroup(kind).c_str(), refused);
    return;
  }
  const auto count =
      std::count_if(folders.begin(), folders.end(),
                    [kind](const RuntimeFolder& folder) { return kindOf(folder) == kind; });
  // A group with no folders of its kind leaves no count line.
  if (count > 0) {
    trace("installed runtimes: %s: %d found", describeGroup(kind).c_str(), static_cast<int>(count));
  }
  for (const RuntimeFolder& folder : folders) {
    if (kindOf(folder) != kind) continue;
    RuntimeCandidate candidate =
        makeCandidate(requirements, folder.path, kind, RuntimeVendor::JavaSoft);
    // The version must be set from the release text before the bounds test reads it.
    candidate.version = parseJavaVersion(folder.version, 0);
    if (rejectOutsideBounds(requirements, candidate)) continue;
    // The home gets its final separator, the form the JVM library checks take.
    candidate.home = withFinalPathSeparator(folder.path);
    // Folders without a library of the configured type are dropped here, after the bounds test.
    if (!takeCandidateLibrary(candidate, requirements.jvmType)) continue;
    candidates.push_back(std::move(candidate));
  }
}

}  // namespace

RuntimeFolderScan::RuntimeFolderScan(const std::vector<std::string>& roots) {
  std::map<platform::FileIdentity, std::string> seen;  // the first name of each folder
  for (const std::string& root : roots) {
    std::vector<platform::SubfolderEntry> subfolders;
    platform::SystemError error;
    // An unlistable root is traced and skipped; the other roots are still scanned.
    if (!platform::listSubfolders(root, subfolders, error)) {
      trace("installed runtimes: root %s is not a folder", root.c_str());
      continue;
    }
    trace("installed runtimes: root %s", root.c_str());
    sortSubfolders(subfolders);
    for (const platform::SubfolderEntry& entry : subfolders) {
      std::string folder = withFinalPathSeparator(root) + entry.name;
      // A duplicate identity makes emplace fail and hand back the entry already stored, whose name
      // the trace reports.
      const auto [first, isNew] = seen.emplace(entry.identity, folder);
      if (!isNew) {
        trace("installed runtimes: folder %s: the same folder as %s, left out", folder.c_str(),
              first->second.c_str());
        continue;
      }
      RuntimeFolder runtime;
      // A folder that fails is still recorded in `seen`, so a later link to it is reported as the
      // same folder, not read again.
      if (readRuntimeFolder(std::move(folder), runtime)) folders_.push_back(std::move(runtime));
    }
  }
}

std::vector<RuntimeCandidate> RuntimeFolderScan::acceptedRuntimes(
    const RuntimeRequirements& requirements) const {
  std::vector<RuntimeCandidate> candidates;
  // This order puts every development kit ahead of every other runtime in the result.
  for (const RuntimeKind kind : {RuntimeKind::DevelopmentKit, RuntimeKind::Runtime}) {
    collectCandidates(requirements, folders_, kind, candidates);
  }
  return candidates;
}

std::vector<std::string> machineRuntimeRoots() {
  std::string list;
  // An unset or empty variable falls back to the defaults.
  if (!platform::readEnvironmentVariable("ZEMRA_JVM_ROOTS", list) || list.empty()) {
    list = kDefaultRoots;
  }
  std::vector<std::string> roots = splitText(list, ":");
  // Empty pieces are dropped, so "/a::/b:" gives /a and /b; a value of only ":" leaves no roots
  // and no defaults.
  std::erase(roots, std::string());
  return roots;
}

}  // namespace zemra
