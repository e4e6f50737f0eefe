/*
 * Builds runtime homes around the prebuilt test JVM library and splash library so the launcher can
 * be run against them, and reads back what those libraries recorded. The script, the record and
 * any waited-for files all live in the JVM library's folder, because the library looks for them
 * beside itself.
 */
#include "testjvm/test_runtime.h"

#include "platform/runtime_layout.h"
#include "support/fake_runtime.h"
#include "support/test_support.h"

namespace zemra::test {
namespace fs = std::filesystem;

#ifdef _WIN32
const char* const kTestJvmKind = "client";
#else
const char* const kTestJvmKind = "server";
#endif

namespace {

// Maps a variant to the library path the build provides; Complete, and any value the switch does
// not list, gets the complete library.
const char* libraryOf(TestJvmVariant variant) {
  switch (variant) {
    case TestJvmVariant::WithoutCreate:
      return ZEMRA_TESTJVM_WITHOUT_CREATE;
    case TestJvmVariant::WithoutDefaultArgs:
      return ZEMRA_TESTJVM_WITHOUT_DEFAULT_ARGS;
    case TestJvmVariant::Complete:
      break;
  }
  return ZEMRA_TESTJVM_COMPLETE;
}

}  // namespace

std::string installTestRuntime(const fs::path& home, const std::string& script,
                               TestJvmVariant variant, const std::string& kind,
                               const std::string& javaVersion) {
  const fs::path library = home / jvmLibraryOf(kind);
  fs::create_directories(library.parent_path());
  // Overwrites, so the same home can be laid out again.
  fs::copy_file(libraryOf(variant), library, fs::copy_options::overwrite_existing);
  // Beside the JVM library, which reads testjvm.script from its own folder.
  writeFile(library.parent_path() / "testjvm.script", script);
  writeFile(home / javaLibrary(), "");
  writeFile(home / "release", releaseLine(javaVersion));
  // make_preferred gives the returned path the platform's separators.
  return fs::path(library).make_preferred().string();
}

fs::path testJvmRecordPath(const std::string& jvmLibraryPath) {
  return fs::path(jvmLibraryPath).parent_path() / "testjvm.record";
}

std::vector<std::string> readTestJvmRecord(const std::string& jvmLibraryPath) {
  std::vector<std::string> lines = linesOf(readFile(testJvmRecordPath(jvmLibraryPath)));
  for (std::string& line : lines) {
    // Drops a '\r' left by CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

fs::path installTestSplashLibrary(const fs::path& home) {
  const fs::path library = home / platform::splashLibraryLocation();
  fs::create_directories(library.parent_path());
  fs::copy_file(ZEMRA_TESTJVM_SPLASH, library, fs::copy_options::overwrite_existing);
  // The splash library records beside itself, so the record lands in the copy's folder.
  return library.parent_path() / "splash.record";
}

void createWaitedFile(const std::string& jvmLibraryPath, const std::string& name) {
  // An empty file in the library's folder, which is where wait-file looks.
  writeFile(fs::path(jvmLibraryPath).parent_path() / name, "");
}

}  // namespace zemra::test
