// The environment the JVM and the application's children see, and the library path.
#pragma once

#include <string>

#include "jvm/java_launch.h"

namespace zemra {

// Sets the launcher's environment variables (ZEMRA_APP_DIR, ZEMRA_JVM_PATH, ZEMRA_JVM_HOME)
// and the new search path. The library-path option when "Library Path" is set, else empty.
std::string prepareJvmEnvironment(const JavaLaunch& launch);

// ZEMRA_APP_DIR: the executable's folder without its final separator, except for a root
// folder, which keeps it.
std::string applicationFolderOf(const std::string& launcherFolder);

// The value of the library-path option on Windows, before expansion: "Library Path", the
// launcher's folder, the current folder, the search path and the runtime's "lib" folder, in
// that order. (On Linux it is "Library Path" and the runtime's default folders.)
std::string composeLibraryPath(const std::string& libraryPath, const std::string& launcherFolder,
                               const std::string& runtimeHome);

}  // namespace zemra
