// How each platform spells paths, lists of paths and executables, as the tests expect them:
// stated here on their own, so that a test of the launcher's spelling does not take its
// expectation from the launcher.
#pragma once

namespace zemra::test {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr char kListSeparator = ';';
inline constexpr const char* kPathVariable = "Path";
inline constexpr const char* kExecutableSuffix = ".exe";
inline constexpr const char* kUserDataVariable = "APPDATA";  // names the per-user file's folder
#else
inline constexpr char kPathSeparator = '/';
inline constexpr char kListSeparator = ':';
inline constexpr const char* kPathVariable = "PATH";
inline constexpr const char* kExecutableSuffix = "";
inline constexpr const char* kUserDataVariable = "XDG_CONFIG_HOME";
#endif

}  // namespace zemra::test
