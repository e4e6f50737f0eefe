/*
 * Gives the runtime libraries' paths relative to a runtime folder; for example, kind "server"
 * gives bin\server\jvm.dll.
 */
#include "platform/runtime_layout.h"

namespace zemra::platform {

std::vector<std::string> javaLibraryLocations() { return {"bin\\java.dll"}; }

std::vector<std::string> jvmLibraryLocations(const std::string& kind) {
  return {"bin\\" + kind + "\\jvm.dll"};
}

std::string splashLibraryLocation() { return "bin\\splashscreen.dll"; }

}  // namespace zemra::platform
