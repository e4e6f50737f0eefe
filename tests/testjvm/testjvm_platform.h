// What the test JVM library needs of the operating system.
#pragma once

#include <cstdio>
#include <string>

namespace testjvm {

// The folder of the test JVM library itself, ending in a separator.
std::string libraryFolder();

// The reserved stack of the calling thread, in bytes; 0 when the system does not say.
long long currentThreadStackSize();

// Ends the process at once with the status, as System.exit does.
[[noreturn]] void exitProcess(int status);

// Creates or empties a file for writing; the name is UTF-8. Null when it cannot.
std::FILE* openForWriting(const std::string& name);

// The value of an environment variable as the process has it now; "null" when it is not set.
std::string environmentVariable(const std::string& name);

// The name the process gave its application for the taskbar (Windows: its explicit App User
// Model ID), in UTF-8; "none" when it gave none or the system has no such name, "unknown" when
// the system cannot tell (Wine).
std::string taskbarApplicationName();

// Decodes bytes with the platform's default charset (the ANSI code page on Windows) to UTF-8.
std::string decodeDefaultCharset(const std::string& bytes);

// The name a runtime gives the platform's native encoding ("sun.jnu.encoding"): the ANSI code
// page's on Windows ("Cp1252", "MS932"), "UTF-8" on Linux.
std::string platformNativeEncoding();

// UTF-16 code units as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string utf8OfUtf16(const std::u16string& units);

// Decodes bytes in the charset a runtime knows by `name` to UTF-8, malformed bytes replaced by
// U+FFFD; false when the name is unknown.
bool decodeCharset(const std::string& bytes, const std::string& name, std::string& utf8);

}  // namespace testjvm
