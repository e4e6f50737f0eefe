// The few spelling conventions in which the two platforms differ, one line each with both
// systems' values. Everything that calls the operating system lives behind the other headers of
// this folder.
#pragma once

namespace zemra::platform {

#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

inline constexpr char kPathSeparator = kWindows ? '\\' : '/';
inline constexpr char kListSeparator = kWindows ? ';' : ':';
inline constexpr const char* kPathVariable = kWindows ? "Path" : "PATH";
// Windows: "%path%" names the variable "Path"; POSIX names differ by case.
inline constexpr bool kVariableNamesIgnoreCase = kWindows;
// Windows forms the INI file's path from the whole executable path ("app.exe" -> "app.ini").
// POSIX executables have no extension: the INI file is named after the file name alone, so
// "/home/u/.local/bin/app" reads "/home/u/.local/bin/app.ini", not "/home/u/.ini".
inline constexpr bool kIniNamedAfterFileName = !kWindows;
// Windows: the command line comes in UTF-16; the launcher holds its arguments in UTF-8, so
// that a character outside the ANSI code page (a Chinese file name on a German system) reaches
// Java. POSIX: the arguments are the bytes the shell handed over, in the locale's encoding, as
// every other text of the process.
inline constexpr bool kArgumentsInUtf8 = kWindows;
// Windows finds a native library's own dependencies along Path: the library path names it.
// PATH means nothing for libraries on Linux: the library path ends with the runtime's own
// default folders instead.
inline constexpr bool kLibrariesFoundAlongSearchPath = kWindows;

}  // namespace zemra::platform
