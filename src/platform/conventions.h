// The few spelling conventions in which the two platforms differ. Everything that calls the
// operating system lives behind the other headers of this folder.
#pragma once

namespace zemra::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr char kListSeparator = ';';
inline constexpr const char* kPathVariable = "Path";
// "%path%" names the variable "Path".
inline constexpr bool kVariableNamesIgnoreCase = true;
// Windows forms the INI file's path from the whole executable path ("app.exe" -> "app.ini").
inline constexpr bool kIniNamedAfterFileName = false;
// The command line comes in UTF-16; the launcher holds its arguments in UTF-8, so that a
// character outside the ANSI code page (a Chinese file name on a German system) reaches Java.
inline constexpr bool kArgumentsInUtf8 = true;
// Windows finds a native library's own dependencies along Path: the library path names it.
inline constexpr bool kLibrariesFoundAlongSearchPath = true;
#else
inline constexpr char kPathSeparator = '/';
inline constexpr char kListSeparator = ':';
inline constexpr const char* kPathVariable = "PATH";
inline constexpr bool kVariableNamesIgnoreCase = false;
// POSIX executables have no extension: the INI file is named after the file name alone,
// so "/home/u/.local/bin/app" reads "/home/u/.local/bin/app.ini", not "/home/u/.ini".
inline constexpr bool kIniNamedAfterFileName = true;
// The arguments are the bytes the shell handed over, in the locale's encoding, as every other
// text of the process.
inline constexpr bool kArgumentsInUtf8 = false;
// PATH means nothing for libraries on Linux: the library path ends with the runtime's own
// default folders instead.
inline constexpr bool kLibrariesFoundAlongSearchPath = false;
#endif

}  // namespace zemra::platform
