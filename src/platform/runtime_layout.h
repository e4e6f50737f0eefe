// Where a runtime keeps its libraries, relative to its home folder.
#pragma once

#include <string>
#include <vector>

namespace zemra::platform {

// The Java library that marks a runtime home ("bin\java.dll"; "lib/libjava.so").
std::vector<std::string> javaLibraryLocations();

// The JVM library of one kind (server, client, classic, hotspot, jrockit):
// "bin\<kind>\jvm.dll"; "lib/<kind>/libjvm.so", or the older "lib/<arch>/<kind>/libjvm.so".
std::vector<std::string> jvmLibraryLocations(const std::string& kind);

// The runtime's splash screen library ("bin\splashscreen.dll"; "lib/libsplashscreen.so"): the
// one that java.awt.SplashScreen loads too, so that the application finds the image it shows.
std::string splashLibraryLocation();

}  // namespace zemra::platform
