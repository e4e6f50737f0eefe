/*
 * Builds fake Java runtime homes and library headers for tests. The per-platform relative paths
 * feed makeFakeRuntime. The byte builders return the first bytes of an ELF or PE library, and
 * libraryStart picks the one for this platform. makeRuntimeFolder lays out a folder as the POSIX
 * search reads it.
 */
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
  // Splitting on whitespace means "client server" writes two JVM libraries and a blank string
  // writes none; the Java library is written either way.
  for (std::string kind; words >> kind;) writeFile(home / jvmLibraryOf(kind), "");
}

std::string elfLibraryStart(int bits) {
  std::string start =
      "\x7F"
      "ELF";
  start += static_cast<char>(bits == 64 ? 2 : 1);  // the class
  // The 4 magic bytes, 1 class byte and 59 zeros make a 64-byte start.
  start += std::string(59, '\0');
  return start;
}

std::string peLibraryStart(int bits) {
  constexpr std::size_t kPeOffset = 0x80;
  std::string start(kPeOffset, '\0');
  start[0] = 'M';
  start[1] = 'Z';
  // A single byte holds the offset 0x80 because it is below 256, and the zero-filled bytes after
  // it keep the rest of the offset zero.
  start[0x3C] = static_cast<char>(kPeOffset);  // e_lfanew, little-endian
  const int machine = bits == 64 ? 0x8664 : 0x014C;
  start += std::string("PE\0\0", 4);
  start += static_cast<char>(machine & 0xFF);
  // The machine type goes low byte first, so 0x8664 becomes 0x64 then 0x86; with 0x80 leading
  // bytes, 4 signature bytes, 2 machine bytes and 18 zeros the string is 152 bytes.
  start += static_cast<char>(machine >> 8);
  start += std::string(18, '\0');
  return start;
}

#ifdef _WIN32
std::string libraryStart(int bits) { return peLibraryStart(bits); }
#else
std::string libraryStart(int bits) { return elfLibraryStart(bits); }
#endif

std::string releaseLine(const std::string& version) { return "JAVA_VERSION=\"" + version + "\"\n"; }

void makeRuntimeFolder(const fs::path& home, const std::optional<std::string>& release, bool kit,
                       const std::string& libraryFolders) {
  // This creates the home even when there is no release text, no javac and no library folder.
  fs::create_directories(home);
  if (release) writeFile(home / "release", *release);
  if (kit) writeFile(home / "bin" / "javac", "");
  std::istringstream folders(libraryFolders);
  for (std::string folder; folders >> folder;) writeFile(home / folder / "libjvm.so", "");
}

}  // namespace zemra::test
