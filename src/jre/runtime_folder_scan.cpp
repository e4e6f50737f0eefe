#include "jre/runtime_folder_scan.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "jre/release_file.h"
#include "platform/environment.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultRoots = "/usr/lib/jvm:/usr/java:/opt/java";

// The subfolders of a root by name, real folders before links, so that a link to a folder
// of the same root (as Debian's java-1.17.0-openjdk-amd64) gives way to the folder itself.
std::vector<fs::path> subfoldersOf(const fs::path& root) {
  std::vector<fs::path> folders;
  std::vector<fs::path> links;
  std::error_code error;
  for (fs::directory_iterator entry(root, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    if (!entry->is_directory(ignored)) continue;
    (entry->is_symlink(ignored) ? links : folders).push_back(entry->path());
  }
  std::sort(folders.begin(), folders.end());
  std::sort(links.begin(), links.end());
  folders.insert(folders.end(), links.begin(), links.end());
  return folders;
}

// The JAVA_VERSION of a folder's "release" file; empty, with the reason traced, when there
// is none.
std::string releaseVersion(const fs::path& folder) {
  std::string content;
  platform::SystemError error;
  if (!readReleaseFile((folder / "release").string(), content, error)) {
    trace("installed runtimes: folder %s: \"release\" not read: %s", folder.string().c_str(),
          error.text.c_str());
    return {};
  }
  return javaVersionOfRelease(content);
}

// The runtime the folder holds; false, traced, when its "release" file names no version.
bool readRuntimeFolder(const fs::path& folder, RuntimeFolder& runtime) {
  runtime.path = folder.string();
  runtime.version = releaseVersion(folder);
  if (runtime.version.empty()) {
    trace("installed runtimes: folder %s: no \"release\" file with JAVA_VERSION, left out",
          runtime.path.c_str());
    return false;
  }
  std::error_code error;
  runtime.developmentKit = fs::exists(folder / "bin" / "javac", error);
  trace("installed runtimes: folder %s: version %s (JAVA_VERSION of %s), %s", runtime.path.c_str(),
        runtime.version.c_str(), (folder / "release").string().c_str(),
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
  const char* refused = reasonKindRefused(requirements, kind);
  if (refused == nullptr) refused = reasonVendorRefused(requirements, RuntimeVendor::JavaSoft);
  if (refused != nullptr) {
    trace("installed runtimes: %s not searched, %s", describeGroup(kind).c_str(), refused);
    return;
  }
  const auto count =
      std::count_if(folders.begin(), folders.end(),
                    [kind](const RuntimeFolder& folder) { return kindOf(folder) == kind; });
  if (count > 0) {
    trace("installed runtimes: %s: %d found", describeGroup(kind).c_str(), static_cast<int>(count));
  }
  for (const RuntimeFolder& folder : folders) {
    if (kindOf(folder) != kind) continue;
    RuntimeCandidate candidate =
        makeCandidate(requirements, folder.path, kind, RuntimeVendor::JavaSoft);
    candidate.version = parseJavaVersion(folder.version, 0);
    if (rejectOutsideBounds(requirements, candidate)) continue;
    candidate.home = withFinalPathSeparator(folder.path);
    if (!takeCandidateLibrary(candidate, requirements.jvmType)) continue;
    candidates.push_back(std::move(candidate));
  }
}

}  // namespace

RuntimeFolderScan::RuntimeFolderScan(const std::vector<std::string>& roots) {
  std::map<std::string, fs::path> seen;  // by canonical path
  for (const std::string& root : roots) {
    std::error_code error;
    if (!fs::is_directory(root, error)) {
      trace("installed runtimes: root %s is not a folder", root.c_str());
      continue;
    }
    trace("installed runtimes: root %s", root.c_str());
    for (const fs::path& folder : subfoldersOf(root)) {
      const std::string identity = fs::canonical(folder, error).string();
      if (error) continue;
      const auto [first, isNew] = seen.emplace(identity, folder);
      if (!isNew) {
        trace("installed runtimes: folder %s: the same folder as %s, left out",
              folder.string().c_str(), first->second.string().c_str());
        continue;
      }
      RuntimeFolder runtime;
      if (readRuntimeFolder(folder, runtime)) folders_.push_back(std::move(runtime));
    }
  }
}

std::vector<RuntimeCandidate> RuntimeFolderScan::acceptedRuntimes(
    const RuntimeRequirements& requirements) const {
  std::vector<RuntimeCandidate> candidates;
  for (const RuntimeKind kind : {RuntimeKind::DevelopmentKit, RuntimeKind::Runtime}) {
    collectCandidates(requirements, folders_, kind, candidates);
  }
  return candidates;
}

std::vector<std::string> machineRuntimeRoots() {
  std::string list;
  if (!platform::readEnvironmentVariable("ZEMRA_JVM_ROOTS", list) || list.empty()) {
    list = kDefaultRoots;
  }
  std::vector<std::string> roots = splitText(list, ":");
  std::erase(roots, std::string());
  return roots;
}

}  // namespace zemra
