// What the end-to-end tests of runtime discovery share: a copy of the launcher under an
// application's name, and the library that its trace says it chose.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>

namespace zemra::test {

#ifdef _WIN32
inline constexpr const char* kExecutableSuffix = ".exe";
#else
inline constexpr const char* kExecutableSuffix = "";
#endif

// Copies the launcher into `folder` as `name` with the platform's executable suffix.
inline std::string installLauncher(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path target = folder / (name + kExecutableSuffix);
  std::filesystem::copy_file(ZEMRA_LAUNCHER_PATH, target,
                             std::filesystem::copy_options::overwrite_existing);
  return target.string();
}

// The JVM library named by the trace line "zemra: JVM library chosen: <path> (from <source>)";
// empty when there is no such line.
inline std::string chosenLibrary(const std::string& trace) {
  static const std::string kPrefix = "zemra: JVM library chosen: ";
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(kPrefix, 0) != 0) continue;
    const std::size_t source = line.rfind(" (from ");
    return line.substr(kPrefix.size(),
                       source == std::string::npos ? std::string::npos : source - kPrefix.size());
  }
  return {};
}

// True when a trace line holds every one of the texts.
inline bool traceHasLine(const std::string& trace, std::initializer_list<std::string> texts) {
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    bool all = true;
    for (const std::string& text : texts) all = all && line.find(text) != std::string::npos;
    if (all) return true;
  }
  return false;
}

}  // namespace zemra::test
