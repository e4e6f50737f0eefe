// Runtime folders around the test JVM library, for tests that run the launcher against it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zemra::test {

enum class TestJvmVariant { Complete, WithoutCreate, WithoutDefaultArgs };

// The JVM kind a runtime of the platform usually has: "client" on Windows, "server" on Linux.
extern const char* const kTestJvmKind;

// Lays out a runtime home at `home`: the test JVM library as the JVM library of `kind`
// (bin\<kind>\jvm.dll; lib/<kind>/libjvm.so), an empty Java library that marks the home
// (bin\java.dll; lib/libjava.so), a "release" file naming `javaVersion`, and `script` as
// the library's script. Returns the JVM library's path.
std::string installTestRuntime(const std::filesystem::path& home, const std::string& script,
                               TestJvmVariant variant = TestJvmVariant::Complete,
                               const std::string& kind = kTestJvmKind,
                               const std::string& javaVersion = "17.0.2");

// The record file that a test JVM library at `jvmLibraryPath` writes by default.
std::filesystem::path testJvmRecordPath(const std::string& jvmLibraryPath);

// Its lines (without line ends); none when nothing was recorded.
std::vector<std::string> readTestJvmRecord(const std::string& jvmLibraryPath);

// Puts the test splash library into the runtime home `home` where a runtime keeps its splash
// screen library; returns the file in which it records the calls it gets, one line each:
// "init", "file-jar-name FILE JAR", "load-file FILE", "load-memory SIZE", "close" (a null
// text as "(null)").
std::filesystem::path installTestSplashLibrary(const std::filesystem::path& home);

// Makes the file `name` that a `wait-file NAME` of the script of the test JVM library at
// `jvmLibraryPath` waits for.
void createWaitedFile(const std::string& jvmLibraryPath, const std::string& name);

}  // namespace zemra::test
