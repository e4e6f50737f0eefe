// A runtime home and the JVM library chosen inside it.
#pragma once

#include <string>

#include "jre/jvm_type.h"

namespace zemra {

// The first JVM library of the type's probe order that exists under `home` (used as given,
// ending in the path separator); empty when none does. `serverJvm` is written only when a
// library is returned.
std::string chooseJvmLibrary(const std::string& home, JvmType type, bool* serverJvm = nullptr);

// The type's probe order as text, such as "server, client, classic, hotspot, jrockit".
std::string jvmLibraryKindsText(JvmType type);

// The runtime home that holds a JVM library, without a final separator.
std::string runtimeHomeOf(const std::string& jvmLibraryPath);

// True when the home holds the runtime's Java library.
bool holdsJavaLibrary(const std::string& home);

// A runtime shipped beside the executable: the executable's folder (ending in the path
// separator), or its "jre" subfolder, when that holds the Java library. False, with `home`
// empty, when neither does or the folder is not known (empty).
bool findPrivateRuntime(const std::string& executableFolder, std::string& home);

}  // namespace zemra
