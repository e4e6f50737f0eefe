// What the end-to-end tests share: a copy of the launcher under an application's name, a
// launcher run with its trace, and the library that its trace says it chose.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "support/platform_names.h"
#include "support/test_support.h"

namespace zemra::test {

// Copies the launcher into `folder` (made when missing) as `name` followed by `suffix`, by
// default the platform's executable suffix; the copy's path.
inline std::string installLauncher(const std::filesystem::path& folder, const std::string& name,
                                   const std::string& suffix = kExecutableSuffix) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path target = folder / (name + suffix);
  std::filesystem::copy_file(ZEMRA_LAUNCHER_PATH, target,
                             std::filesystem::copy_options::overwrite_existing);
  return target.string();
}

// The launcher as "app" in the folder "app" of a folder of the test's own, run with its
// trace on; `base` is where that folder is made.
class TracedLauncher : public testing::Test {
 protected:
  TracedLauncher() : TracedLauncher(std::filesystem::temp_directory_path()) {}
  explicit TracedLauncher(const std::filesystem::path& base) : folder_(base) {}

  // Runs it with "Main Class=App" and `settings` in "Java Runtime Environment"; its trace
  // is the result's `errors`.
  ProcessResult run(const std::string& settings, const std::string& workingDirectory = {}) {
    writeFile(folder_.path() / "app" / "app.ini",
              "[Java Runtime Environment]\nMain Class=App\n" + settings + "\n");
    return runProcessCapturingErrors(app_, {}, workingDirectory);
  }

  TempFolder folder_;
  ScopedEnvironment trace_{"ZEMRA_TRACE", "1"};
  const std::string app_ = installLauncher(folder_.path() / "app", "app");
};

// The JVM library named by the trace line "zemra: JVM library chosen: <path> (from <source>)";
// empty when there is no such line.
inline std::string chosenLibrary(const std::string& trace) {
  static const std::string kPrefix = "zemra: JVM library chosen: ";
  for (const std::string& line : linesOf(trace)) {
    if (line.rfind(kPrefix, 0) != 0) continue;
    const std::size_t source = line.rfind(" (from ");
    return line.substr(kPrefix.size(),
                       source == std::string::npos ? std::string::npos : source - kPrefix.size());
  }
  return {};
}

// True when a trace line holds every one of the texts.
inline bool traceHasLine(const std::string& trace, std::initializer_list<std::string> texts) {
  for (const std::string& line : linesOf(trace)) {
    bool all = true;
    for (const std::string& text : texts) all = all && line.find(text) != std::string::npos;
    if (all) return true;
  }
  return false;
}

}  // namespace zemra::test
