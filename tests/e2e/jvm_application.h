// An application folder for the JVM host's tests: a copy of the launcher named "app" and
// the INI file beside it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace zemra::test {

// The keys the JVM host reads; an empty value leaves its line out.
struct ApplicationSettings {
  std::string mainClass = "com.example.App";
  std::string mainJar;
  std::string classPath = "app.jar";
  std::string jrePath;
  std::string jvmType;
  std::string vmParameters;
  std::string libraryPath;
  std::string systemPath;
  std::string outputFile;
  std::string errorFile;
  std::string logSizeLimit;
  std::string logsKept;
  std::string failureCheck;
  std::string startupCache;
  std::string productName;
  std::string productCode;
  std::string arguments;
  std::string applicationType;
  std::string restartExitCode;

  std::string iniText() const;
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
