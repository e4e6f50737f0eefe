#include "jvm/jvm_environment.h"

#include <algorithm>
#include <optional>
#include <string>

#include "jvm/runtime_library_folders.h"
#include "platform/conventions.h"
#include "platform/process.h"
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

// A variable as `variables` set it, else as `underneath` has it.
bool readOver(const std::vector<EnvironmentVariable>& variables,
              const platform::VariableLookup& underneath, const std::string& name,
              std::string& value) {
  const auto found = std::find_if(variables.begin(), variables.end(),
                                  [&name](const EnvironmentVariable& variable) {
                                    return platform::sameVariableName(variable.name, name);
                                  });
  if (found == variables.end()) return underneath(name, value);
  if (!found->value) return false;
  value = *found->value;
  return true;
}

// The value of the library-path option, its references expanded by `lookup`.
std::string libraryPathValue(const JavaLaunch& launch, const platform::VariableLookup& lookup) {
  if (platform::kLibrariesFoundAlongSearchPath) {
    std::string value = composeLibraryPath(launch.settings.libraryPath, launch.launcherFolder,
                                           launch.runtime.home, lookup);
    platform::expandEnvironmentReferences(value, lookup);
    return value;
  }
  // The folders as written, then what the runtime takes without the option, so that a JNI
  // library that the system installed is found as under `java`.
  std::string value = launch.settings.libraryPath;
  platform::expandEnvironmentReferences(value, lookup);
  appendListSeparatorIfMissing(value);
  std::optional<std::string> ldLibraryPath(std::in_place);
  if (!lookup("LD_LIBRARY_PATH", *ldLibraryPath)) ldLibraryPath.reset();
  return value + runtimeLibraryFolders(launch.runtime.jvmLibrary, ldLibraryPath);
}

}  // namespace

bool JvmEnvironment::read(const std::string& name, std::string& value) const {
  return readOver(variables, platform::readEnvironmentVariable, name, value);
}

void JvmEnvironment::expand(std::string& text) const {
  platform::expandEnvironmentReferences(
      text, [this](const std::string& name, std::string& value) { return read(name, value); });
}

std::string composeLibraryPath(const std::string& libraryPath, const std::string& launcherFolder,
                               const std::string& runtimeHome,
                               const platform::VariableLookup& lookup) {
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
  platform::expandEnvironmentReferences(searchPath, lookup);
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

JvmEnvironment computeJvmEnvironment(const JavaLaunch& launch,
                                     const platform::VariableLookup& given) {
  const std::string& home = launch.runtime.home;
  JvmEnvironment environment;
  // Before any reference of the INI file is expanded: class path entries and options can
  // then name the application's files from whatever folder the launcher was started in.
  environment.variables = {
      {"ZEMRA_APP_DIR", applicationFolderOf(launch.launcherFolder)},
      {"ZEMRA_JVM_PATH", launch.runtime.jvmLibrary},
      {"ZEMRA_JVM_HOME", home},
      {"ZEMRA_USER_FILE",
       launch.userFile.empty() ? std::nullopt : std::optional<std::string>(launch.userFile)}};
  const platform::VariableLookup lookup = [&environment, &given](const std::string& name,
                                                                 std::string& value) {
    return readOver(environment.variables, given, name, value);
  };
  if (!launch.settings.libraryPath.empty()) {
    environment.libraryPathOption = "-Djava.library.path=" + libraryPathValue(launch, lookup);
  }
  std::string searchPath = launch.settings.systemPath;
  appendListSeparatorIfMissing(searchPath);
  searchPath += searchPathReference() + kListSeparator + home + kPathSeparator + "bin";
  platform::expandEnvironmentReferences(searchPath, lookup);
  // One that the system cannot hold leaves the search path the launcher was given: without
  // any, the application's children would find no program by name.
  if (platform::environmentHolds(searchPath)) {
    environment.variables.push_back({platform::kPathVariable, std::move(searchPath)});
  } else {
    environment.unheldSearchPathLength = searchPath.size();
  }
  return environment;
}

void applyJvmEnvironment(const JvmEnvironment& environment) {
  for (const EnvironmentVariable& variable : environment.variables) {
    if (variable.value) {
      platform::setEnvironmentVariable(variable.name, *variable.value);
    } else {
      platform::removeEnvironmentVariable(variable.name);
    }
  }
}

void traceJvmEnvironment(const JvmEnvironment& environment) {
  if (environment.unheldSearchPathLength != 0) {
    trace(
        "JVM environment: %s stays as it was: its new value, %s characters long, is more than "
        "the system holds",
        platform::kPathVariable, std::to_string(environment.unheldSearchPathLength).c_str());
  }
  std::string applicationFolder;
  std::string home;
  std::string searchPath;
  environment.read("ZEMRA_APP_DIR", applicationFolder);
  environment.read("ZEMRA_JVM_HOME", home);
  environment.read(platform::kPathVariable, searchPath);
  trace("JVM environment: ZEMRA_APP_DIR=%s, ZEMRA_JVM_HOME=%s, %s=%s", applicationFolder.c_str(),
        home.c_str(), platform::kPathVariable, searchPath.c_str());
}

void expandFixedArguments(MainCall& main, const JvmEnvironment& environment) {
  for (std::size_t i = 0; i < main.fixedArguments && i < main.arguments.size(); ++i) {
    environment.expand(main.arguments[i]);
    main.arguments[i] = platform::argumentOfNativeText(main.arguments[i]);
  }
  main.fixedArguments = 0;
}

}  // namespace zemra
