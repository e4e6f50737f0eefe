// An application folder for the JVM host's tests: a copy of the launcher named "app" and
// the INI file beside it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace zemra::test {

// The INI file's values by key, as the launcher names them ("Main Class"); each is written
// in the section the launcher reads it from, and an empty value leaves its line out. A name
// the launcher does not read fails the test.
class ApplicationSettings {
 public:
  // "Main Class" is com.example.App, "Class Path" app.jar.
  ApplicationSettings();

  std::string& operator[](const std::string& key);

  std::string iniText() const;

 private:
  std::map<std::string, std::string> values_;
};

class Application {
 public:
  Application();

  const std::filesystem::path& folder() const { return folder_.path(); }
  std::string file(const std::string& relative) const { return folder_.file(relative); }

  void configure(const ApplicationSettings& settings) const;

  // Runs the launcher in its own folder.
  ProcessResult run(const std::vector<std::string>& arguments = {}) const;
  // Runs the launcher in another folder.
  ProcessResult runIn(const std::string& workingDirectory,
                      const std::vector<std::string>& arguments = {}) const;
  // The same with standard error captured as well.
  ProcessResult runCapturingErrors(const std::vector<std::string>& arguments = {}) const;

 private:
  TempFolder folder_;
  std::string launcher_;
};

}  // namespace zemra::test
