// The few spelling conventions in which the two platforms differ. Everything that calls the
// operating system lives behind the other headers of this folder.
#pragma once

namespace zemra::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr char kListSeparator = ';';
inline constexpr const char* kPathVariable = "Path";
// Windows forms the INI file's path from the whole executable path ("app.exe" -> "app.ini").
inline constexpr bool kIniNamedAfterFileName = false;
// Installed runtimes are recorded in registry keys; the trace names the keys.
inline constexpr bool kRuntimesAreFolders = false;
#else
inline constexpr char kPathSeparator = '/';
inline constexpr char kListSeparator = ':';
inline constexpr const char* kPathVariable = "PATH";
// POSIX executables have no extension: the INI file is named after the file name alone,
// so "/home/u/.local/bin/app" reads "/home/u/.local/bin/app.ini", not "/home/u/.ini".
inline constexpr bool kIniNamedAfterFileName = true;
// Installed runtimes are folders, which the registry view presents as keys; the trace names
// the folders.
inline constexpr bool kRuntimesAreFolders = true;
#endif

}  // namespace zemra::platform
