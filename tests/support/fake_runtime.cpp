#include "support/fake_runtime.h"

#include <sstream>

#include "support/test_support.h"

namespace zemra::test {
namespace fs = std::filesystem;

#ifdef _WIN32
fs::path jvmLibraryOf(const std::string& kind) { return fs::path("bin") / kind / "jvm.dll"; }
fs::path javaLibrary() { return fs::path("bin") / "java.dll"; }
#else
fs::path jvmLibraryOf(const std::string& kind) { return fs::path("lib") / kind / "libjvm.so"; }
fs::path javaLibrary() { return fs::path("lib") / "libjava.so"; }
#endif

void makeFakeRuntime(const fs::path& home, const std::string& kinds) {
  writeFile(home / javaLibrary(), "");
  std::istringstream words(kinds);
  for (std::string kind; words >> kind;) writeFile(home / jvmLibraryOf(kind), "");
}

std::string releaseLine(const std::string& version) { return "JAVA_VERSION=\"" + version + "\"\n"; }

void makeRuntimeFolder(const fs::path& home, const std::optional<std::string>& release, bool kit,
                       const std::string& libraryFolders) {
  fs::create_directories(home);
  if (release) writeFile(home / "release", *release);
  if (kit) writeFile(home / "bin" / "javac", "");
  std::istringstream folders(libraryFolders);
  for (std::string folder; folders >> folder;) writeFile(home / folder / "libjvm.so", "");
}

}  // namespace zemra::test
