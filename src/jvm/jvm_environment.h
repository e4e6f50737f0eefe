// The environment the JVM and the application's children see, and the library path: computed
// as a value, which changes nothing, then set in one step.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "jvm/java_launch.h"
#include "platform/environment.h"

namespace zemra {

struct EnvironmentVariable {
  std::string name;
  std::optional<std::string> value;  // none: the variable is removed
};

struct JvmEnvironment {
  // In the order they are set: ZEMRA_APP_DIR, ZEMRA_JVM_PATH, ZEMRA_JVM_HOME, ZEMRA_USER_FILE
  // (removed where there is no per-user file), then the new search path, unless the system
  // cannot hold it.
  std::vector<EnvironmentVariable> variables;
  std::string libraryPathOption;  // "-Djava.library.path=..." when "Library Path" is set
  // The new search path's length when the system cannot hold it: it then stays as it was.
  std::size_t unheldSearchPathLength = 0;

  // A variable as the JVM will see it: one of `variables`, else the launcher's own.
  bool read(const std::string& name, std::string& value) const;
  // The %NAME% references of `text` expanded as the JVM's environment has them.
  void expand(std::string& text) const;
};

// The launcher's variables (ZEMRA_APP_DIR, ZEMRA_JVM_PATH, ZEMRA_JVM_HOME, ZEMRA_USER_FILE), the
// new search path and the library-path option of `launch`, with the variables that the launcher was
// `given`; references in the settings name the launcher's variables already.
JvmEnvironment computeJvmEnvironment(const JavaLaunch& launch,
                                     const platform::VariableLookup& given);

// "Arguments"'s entries of `main` with their references expanded as `environment` has them, so
// that they see ZEMRA_APP_DIR, ZEMRA_JVM_HOME and ZEMRA_JVM_PATH: each entry on its own (a value
// with blanks stays one argument), then held as the command line's arguments are.
void expandFixedArguments(MainCall& main, const JvmEnvironment& environment);

// Sets the variables in the launcher's own environment, which the JVM and every program the
// application starts inherit.
void applyJvmEnvironment(const JvmEnvironment& environment);

// Says in the trace what the JVM's environment is.
void traceJvmEnvironment(const JvmEnvironment& environment);

// ZEMRA_APP_DIR: the executable's folder without its final separator, except for a root
// folder, which keeps it.
std::string applicationFolderOf(const std::string& launcherFolder);

// The value of the library-path option on Windows, before expansion: "Library Path", the
// launcher's folder, the current folder, the search path and the runtime's "lib" folder, in
// that order. (On Linux it is "Library Path" and the runtime's default folders.) The search
// path is the one `lookup` gives.
std::string composeLibraryPath(const std::string& libraryPath, const std::string& launcherFolder,
                               const std::string& runtimeHome,
                               const platform::VariableLookup& lookup);

}  // namespace zemra
