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
#else
inline constexpr char kPathSeparator = '/';
inline constexpr char kListSeparator = ':';
inline constexpr const char* kPathVariable = "PATH";
inline constexpr const char* kExecutableSuffix = "";
#endif

}  // namespace zemra::test
