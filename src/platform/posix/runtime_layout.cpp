/*
 * Gives the paths, relative to a runtime folder, where the Java, JVM and splash libraries are
 * looked for; each list puts the flat "lib" layout first and the Java 8 layout, with its
 * architecture folder, second.
 */
#include "platform/runtime_layout.h"

namespace zemra::platform {
namespace {

// The architecture folder of the Java 8 layout.
#if defined(__x86_64__)
constexpr const char* kArchitecture = "amd64";
#elif defined(__aarch64__)
constexpr const char* kArchitecture = "aarch64";
#elif defined(__i386__)
constexpr const char* kArchitecture = "i386";
#else
// On any other architecture the second path has an empty folder, as "lib//libjava.so".
constexpr const char* kArchitecture = "";
#endif

}  // namespace

std::vector<std::string> javaLibraryLocations() {
  return {"lib/libjava.so", std::string("lib/") + kArchitecture + "/libjava.so"};
}

std::vector<std::string> jvmLibraryLocations(const std::string& kind) {
  return {"lib/" + kind + "/libjvm.so",
          std::string("lib/") + kArchitecture + "/" + kind + "/libjvm.so"};
}

std::string splashLibraryLocation() { return "lib/libsplashscreen.so"; }

}  // namespace zemra::platform
