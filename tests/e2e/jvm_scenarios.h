// The scenarios that the test JVM library and the machine's real runtimes both play, written
// once (jvm_scenarios_test.cpp) and run on each Java side: the test JVM library on both
// systems (jvm_test_library_test.cpp), each real runtime on Linux
// (posix/jvm_real_runtime_test.cpp).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/jvm_application.h"

namespace zemra::test {

// Where the launcher finds its JVM, for one test. Its main class does what the Java fixture
// fixtures.Probe does with the same arguments: "echo ..." makes its arguments known, "exit
// STATUS" calls System.exit, "streams" writes "to standard output" and "to standard error",
// "lines THREADS COUNT" writes COUNT numbered lines of 100 bytes from THREADS threads and then
// "done" on standard error; without arguments it only makes known that it was handed none.
class JavaSide {
 public:
  virtual ~JavaSide() = default;

  // Why the side cannot run here (its runtime is not installed); empty when it can.
  virtual std::string absence() const = 0;
  // Points the application's settings at this side's runtime and main class, made ready to
  // be started with `arguments`.
  virtual void prepare(const Application& app, ApplicationSettings& settings,
                       const std::vector<std::string>& arguments) = 0;
  // The arguments that main was handed (UTF-8) in a run with "echo" or with none; nothing
  // when the run does not show them.
  virtual std::optional<std::vector<std::string>> argumentsOfMain(
      const ProcessResult& result) const = 0;
};

// The files that "Log Size Limit" rotates "app.log" in `folder` through, oldest first:
// "app.log.<n>" from the highest number down, then "app.log".
std::vector<std::filesystem::path> rotatedLogs(const std::filesystem::path& folder);

// A Java side by name, the scenarios' parameter; `make` makes one for each test.
struct JavaSideCase {
  const char* name;
  std::unique_ptr<JavaSide> (*make)();
};

inline void PrintTo(const JavaSideCase& c, std::ostream* out) { *out << c.name; }

// An application run on the parameter's Java side.
class JavaMain : public ::testing::TestWithParam<JavaSideCase> {
 protected:
  void SetUp() override;
  // Runs the application with `arguments` (UTF-8) on the side.
  ProcessResult run(const std::vector<std::string>& arguments);

  std::unique_ptr<JavaSide> side_ = GetParam().make();
  Application app_;
  ApplicationSettings settings_;
};

}  // namespace zemra::test
