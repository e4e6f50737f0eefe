// Runtime folders made of empty files: finding a runtime looks only at the names of its
// libraries, so an empty file is found like a real library. And the keys of the registry
// under which the installed runtimes are listed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zemra::test {

// The JVM library of one kind relative to a home: bin\<kind>\jvm.dll; lib/<kind>/libjvm.so.
std::filesystem::path jvmLibraryOf(const std::string& kind);

// The Java library that marks a home, relative to it: bin\java.dll; lib/libjava.so.
std::filesystem::path javaLibrary();

// Lays out a runtime home: the Java library and an empty JVM library for each kind in
// `kinds` ("client server"). No kinds gives a home without a JVM.
void makeFakeRuntime(const std::filesystem::path& home, const std::string& kinds);

// The first bytes of a library built for a word size of `bits` (32 or 64), as the platform's
// loader reads them: an ELF identification (its class), or a PE file's DOS header pointing at
// a PE header with the machine type (i386, x86-64). `libraryStart` is the platform's own form.
std::string elfLibraryStart(int bits);
std::string peLibraryStart(int bits);
std::string libraryStart(int bits);

// The "release" file's line that names a runtime's version: JAVA_VERSION="<version>".
std::string releaseLine(const std::string& version);

// A runtime folder as the POSIX search of installed runtimes reads it: `release` as the text
// of its "release" file (none: no such file), bin/javac when it is a development kit, and an
// empty libjvm.so in each of the folders `libraryFolders` names ("lib/server jre/lib/client").
void makeRuntimeFolder(const std::filesystem::path& home, const std::optional<std::string>& release,
                       bool kit, const std::string& libraryFolders = {});

// The registry keys under which the installed runtimes are listed, each up to the separator
// before a version; a test names them with `using namespace test::runtime_keys;`.
namespace runtime_keys {
inline constexpr const char* kSunJdk = "Software\\JavaSoft\\Java Development Kit\\";
inline constexpr const char* kSunJre = "Software\\JavaSoft\\Java Runtime Environment\\";
inline constexpr const char* kJRockitJdk = "Software\\JRockit\\Java Development Kit\\";
inline constexpr const char* kJRockitJre = "Software\\JRockit\\Java Runtime Environment\\";
inline constexpr const char* kJdk = "Software\\JavaSoft\\JDK\\";
inline constexpr const char* kJre = "Software\\JavaSoft\\JRE\\";
inline constexpr const char* kAdoptiumJdk = "Software\\Eclipse Adoptium\\JDK\\";
inline constexpr const char* kAdoptiumJre = "Software\\Eclipse Adoptium\\JRE\\";
inline constexpr const char* kAdoptOpenJdkJdk = "Software\\AdoptOpenJDK\\JDK\\";
inline constexpr const char* kEclipseFoundationJre = "Software\\Eclipse Foundation\\JRE\\";
inline constexpr const char* kMicrosoftJdk = "Software\\Microsoft\\JDK\\";
inline constexpr const char* kSemeruJdk = "Software\\Semeru\\JDK\\";
inline constexpr const char* kSemeruJre = "Software\\Semeru\\JRE\\";
inline constexpr const char* kZulu = "Software\\Azul Systems\\Zulu\\";
inline constexpr const char* kLiberica = "Software\\BellSoft\\Liberica\\";
}  // namespace runtime_keys

}  // namespace zemra::test
