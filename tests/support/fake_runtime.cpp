#include "support/fake_runtime.h"

#include <sstream>

#include "support/test_support.h"

namespace zemra::test {
namespace fs = std::filesystem;

#ifdef _WIN32
fs::path jvmLibraryOf(const std::string& kind) { return fs::path("bin") / kind / "jvm.dll"; }
static const fs::path kJavaLibrary = fs::path("bin") / "java.dll";
#else
fs::path jvmLibraryOf(const std::string& kind) { return fs::path("lib") / kind / "libjvm.so"; }
static const fs::path kJavaLibrary = fs::path("lib") / "libjava.so";
#endif

void makeFakeRuntime(const fs::path& home, const std::string& kinds) {
  writeFile(home / kJavaLibrary, "");
  std::istringstream words(kinds);
  for (std::string kind; words >> kind;) writeFile(home / jvmLibraryOf(kind), "");
}

}  // namespace zemra::test
