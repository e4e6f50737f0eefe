// A stand-in for a runtime's splash screen library: it shows nothing and appends one line per
// call to "splash.record" beside itself, so that a test sees what a start asked of it.
#include <cstdio>
#include <string>

#include "testjvm/testjvm_platform.h"

#ifdef _WIN32
#define TESTSPLASH_EXPORT extern "C" __declspec(dllexport)
#else
#define TESTSPLASH_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

void record(const std::string& line) {
  std::FILE* file = std::fopen((testjvm::libraryFolder() + "splash.record").c_str(), "ab");
  if (file == nullptr) return;
  std::fputs((line + "\n").c_str(), file);
  std::fclose(file);
}

std::string textOf(const char* text) { return text != nullptr ? text : "(null)"; }

}  // namespace

TESTSPLASH_EXPORT void SplashInit() { record("init"); }

TESTSPLASH_EXPORT void SplashSetFileJarName(const char* file, const char* jar) {
  record("file-jar-name " + textOf(file) + " " + textOf(jar));
}

TESTSPLASH_EXPORT int SplashLoadFile(const char* file) {
  record("load-file " + textOf(file));
  return 1;
}

TESTSPLASH_EXPORT int SplashLoadMemory(void* /*data*/, int size) {
  record("load-memory " + std::to_string(size));
  return 1;
}

TESTSPLASH_EXPORT void SplashClose() { record("close"); }
