// The machine's real Java runtimes, which the Linux end-to-end tests load into the launcher.
// OpenJDK 17 is always there (its development kit builds the launcher and the Java
// fixtures); Temurin 25 may be missing, and a test that needs it then skips as a whole: in
// its body or its SetUp, never in a helper, whose skip would only end the helper.
#pragma once

#include <filesystem>
#include <string>

namespace zemra::test {

struct RealRuntime {
  const char* name;  // in the names of parameterised tests
  const char* home;
};

inline constexpr RealRuntime kOpenJdk17{"OpenJdk17", "/usr/lib/jvm/java-17-openjdk-amd64"};
inline constexpr RealRuntime kTemurin25{"Temurin25", "/usr/lib/jvm/temurin-25-jdk-amd64"};
inline constexpr RealRuntime kRealRuntimes[] = {kOpenJdk17, kTemurin25};

// True when the runtime's "release" file and its server JVM library are there.
inline bool isInstalled(const RealRuntime& runtime) {
  const std::filesystem::path home = runtime.home;
  return std::filesystem::exists(home / "release") &&
         std::filesystem::exists(home / "lib" / "server" / "libjvm.so");
}

}  // namespace zemra::test
