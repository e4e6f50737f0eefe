// A runtime home and the JVM library chosen inside it.
#pragma once

#include <string>

#include "jre/jvm_type.h"

namespace zemra {

// The first JVM library of the type's probe order that exists under `home` (used as given,
// ending in the path separator); empty when none does. `serverJvm` is written only when a
// library is returned.
std::string chooseJvmLibrary(const std::string& home, JvmType type, bool* serverJvm = nullptr);

// How a home came to be looked at. A folder that the settings or the user named ("JRE Path",
// the private runtime, the dialog's pick) is taken with a library of another word size, so
// that the loader's error line says why it cannot run; among the listed (installed) runtimes
// such a library is passed over for one that can.
enum class HomeSource { Named, Listed };

// The one check that every runtime source passes: the JVM library of `type` under `home`
// (ending in the path separator), for a listed home one of the launcher's word size. Empty,
// with the reason (naming the home or the library), when there is none.
std::string acceptedJvmLibrary(const std::string& home, JvmType type, HomeSource source,
                               std::string& reason, bool* serverJvm = nullptr);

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
