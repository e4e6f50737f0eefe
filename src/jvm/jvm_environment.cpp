#include "jvm/jvm_environment.h"

#include <optional>
#include <string>

#include "jvm/runtime_library_folders.h"
#include "platform/conventions.h"
#include "platform/environment.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

using platform::kListSeparator;
using platform::kPathSeparator;

void appendListSeparatorIfMissing(std::string& list) {
  if (!list.empty() && list.back() != kListSeparator) list += kListSeparator;
}

std::string searchPathReference() { return std::string("%") + platform::kPathVariable + "%"; }

// The search path of the JVM and its children; the value in effect. One that the system
// cannot hold leaves the search path the launcher was given: without any, the application's
// children would find no program by name.
std::string setSearchPath(const std::string& searchPath) {
  if (platform::setEnvironmentVariable(platform::kPathVariable, searchPath)) return searchPath;
  trace(
      "JVM environment: %s stays as it was: its new value, %s characters long, is more than "
      "the system holds",
      platform::kPathVariable, std::to_string(searchPath.size()).c_str());
  std::string given;
  platform::readEnvironmentVariable(platform::kPathVariable, given);
  return given;
}

// The value of the library-path option, its references expanded.
std::string libraryPathValue(const JavaLaunch& launch) {
  if (platform::kLibrariesFoundAlongSearchPath) {
    std::string value =
        composeLibraryPath(launch.settings.libraryPath, launch.launcherFolder, launch.runtime.home);
    platform::expandEnvironmentReferences(value);
    return value;
  }
  // The folders as written, then what the runtime takes without the option, so that a JNI
  // library that the system installed is found as under `java`.
  std::string value = launch.settings.libraryPath;
  platform::expandEnvironmentReferences(value);
  appendListSeparatorIfMissing(value);
  std::optional<std::string> ldLibraryPath(std::in_place);
  if (!platform::readEnvironmentVariable("LD_LIBRARY_PATH", *ldLibraryPath)) ldLibraryPath.reset();
  return value + runtimeLibraryFolders(launch.runtime.jvmLibrary, ldLibraryPath);
}

}  // namespace

std::string composeLibraryPath(const std::string& libraryPath, const std::string& launcherFolder,
                               const std::string& runtimeHome) {
  std::string value = libraryPath;
  appendListSeparatorIfMissing(value);
  value += launcherFolder;
  value += kListSeparator;
  value += '.';
  value += kListSeparator;
  value += searchPathReference();
  // The search path joins the runtime's folder with a separator unless it ends in one (or
  // is empty, when the separator before it already stands).
  std::string searchPath = searchPathReference();
  platform::expandEnvironmentReferences(searchPath);
  if (!searchPath.empty() && searchPath.back() != kListSeparator) value += kListSeparator;
  value += runtimeHome + kPathSeparator + "lib";
  return value;
}

std::string applicationFolderOf(const std::string& launcherFolder) {
  if (launcherFolder.empty() || launcherFolder.back() != kPathSeparator) return launcherFolder;
  const std::string folder = launcherFolder.substr(0, launcherFolder.size() - 1);
  // A root folder ("/", "C:\") keeps its separator: without it, it would name no folder or
  // the drive's current one.
  const bool root = folder.empty() ||
                    (folder.back() == ':' && findCharacter(folder, kPathSeparator) == kNotFound);
  return root ? launcherFolder : folder;
}

std::string prepareJvmEnvironment(const JavaLaunch& launch) {
  const std::string& home = launch.runtime.home;
  const std::string& launcherFolder = launch.launcherFolder;
  // Before any reference of the INI file is expanded: class path entries and options can
  // then name the application's files from whatever folder the launcher was started in.
  platform::setEnvironmentVariable("ZEMRA_APP_DIR", applicationFolderOf(launcherFolder));
  platform::setEnvironmentVariable("ZEMRA_JVM_PATH", launch.runtime.jvmLibrary);
  platform::setEnvironmentVariable("ZEMRA_JVM_HOME", home);
  std::string libraryPathOption;
  if (!launch.settings.libraryPath.empty()) {
    libraryPathOption = "-Djava.library.path=" + libraryPathValue(launch);
  }
  std::string searchPath = launch.settings.systemPath;
  appendListSeparatorIfMissing(searchPath);
  searchPath += searchPathReference() + kListSeparator + home + kPathSeparator + "bin";
  platform::expandEnvironmentReferences(searchPath);
  const std::string searchPathInEffect = setSearchPath(searchPath);
  trace("JVM environment: ZEMRA_APP_DIR=%s, ZEMRA_JVM_HOME=%s, %s=%s",
        applicationFolderOf(launcherFolder).c_str(), home.c_str(), platform::kPathVariable,
        searchPathInEffect.c_str());
  return libraryPathOption;
}

}  // namespace zemra
