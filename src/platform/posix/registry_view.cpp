// The runtime folders of the machine, seen as the registry of installed runtimes: every
// subfolder of the roots that holds a "release" file with JAVA_VERSION is a subkey named by
// that version, whose "JavaHome" is the folder. A development kit (one with bin/javac) is
// listed under the development-kit key, any other runtime under the runtime key.
#include "platform/registry_view.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

#include "platform/environment.h"
#include "platform/release_file.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultRoots = "/usr/lib/jvm:/usr/java:/opt/java";
constexpr const char* kDevelopmentKitKey = "Software\\JavaSoft\\JDK\\";
constexpr const char* kRuntimeKey = "Software\\JavaSoft\\JRE\\";

// ZEMRA_JVM_ROOTS, a ":"-separated list, replaces the default roots.
std::vector<std::string> runtimeRoots() {
  std::string list;
  if (!readEnvironmentVariable("ZEMRA_JVM_ROOTS", list) || list.empty()) list = kDefaultRoots;
  std::vector<std::string> roots = splitText(list, ":");
  std::erase(roots, std::string());
  return roots;
}

// The subfolders of a root by name, real folders before links, so that a link to a folder
// of the same root (as Debian's java-1.17.0-openjdk-amd64) gives way to the folder itself.
std::vector<fs::path> runtimeFolders(const fs::path& root) {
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
  SystemError error;
  if (!readReleaseFile((folder / "release").string(), content, error)) {
    trace("installed runtimes: folder %s: \"release\" not read: %s", folder.c_str(),
          error.text.c_str());
    return {};
  }
  return javaVersionOfRelease(content);
}

std::size_t digitRuns(std::string_view text) {
  std::size_t runs = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    const bool follows = i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9';
    if (digit && !follows) ++runs;
  }
  return runs;
}

// A subkey name for the version that no other subkey of the key has. Two folders of the same
// version both stay: the second name is padded to four numbers, after which anything
// written is no longer part of the version, and the folder follows.
std::string uniqueSubkeyName(const std::string& version, const fs::path& folder,
                             const std::set<std::string>& taken) {
  std::string name = version;
  // A registry name cannot hold the key separator.
  std::replace(name.begin(), name.end(), '\\', '/');
  if (taken.count(name) == 0) return name;
  for (std::size_t runs = digitRuns(name); runs < 4; ++runs) name += ".0";
  name += " (" + folder.string() + ")";
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

class RuntimeFolderView {
 public:
  void add(const fs::path& folder) {
    std::error_code error;
    const std::string identity = fs::canonical(folder, error).string();
    if (error) return;
    const auto [first, isNew] = seen_.emplace(identity, folder);
    if (!isNew) {
      trace("installed runtimes: folder %s: the same folder as %s, left out", folder.c_str(),
            first->second.c_str());
      return;
    }
    const std::string version = releaseVersion(folder);
    if (version.empty()) {
      trace("installed runtimes: folder %s: no \"release\" file with JAVA_VERSION, left out",
            folder.c_str());
      return;
    }
    const bool developmentKit = fs::exists(folder / "bin" / "javac", error);
    const std::string key = developmentKit ? kDevelopmentKitKey : kRuntimeKey;
    std::set<std::string>& taken = names_[key];
    const std::string name = uniqueSubkeyName(version, folder, taken);
    taken.insert(name);
    registry_->setString(key + name, "JavaHome", folder.string());
    trace("installed runtimes: folder %s: version %s (JAVA_VERSION of %s), %s", folder.c_str(),
          version.c_str(), (folder / "release").c_str(),
          developmentKit ? "development kit (bin/javac)" : "runtime");
  }

  std::unique_ptr<MemoryRegistry> take() { return std::move(registry_); }

 private:
  std::unique_ptr<MemoryRegistry> registry_ = std::make_unique<MemoryRegistry>();
  std::map<std::string, fs::path> seen_;  // by canonical path
  std::map<std::string, std::set<std::string>> names_;
};

}  // namespace

std::unique_ptr<RegistryView> machineRegistryView() {
  RuntimeFolderView view;
  for (const std::string& root : runtimeRoots()) {
    std::error_code error;
    if (!fs::is_directory(root, error)) {
      trace("installed runtimes: root %s is not a folder", root.c_str());
      continue;
    }
    trace("installed runtimes: root %s", root.c_str());
    for (const fs::path& folder : runtimeFolders(root)) view.add(folder);
  }
  return view.take();
}

}  // namespace zemra::platform
