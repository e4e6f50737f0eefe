// A share of memory is taken of the memory limit that holds for the process, as the JVM takes
// its own defaults. In a mount namespace of its own (the machine's control groups stay as they
// are), a folder whose limit file says 1 GiB is mounted over the process's own control group;
// the launcher prints the command it would run, and the runtime's `java` shows what it sees.
#include <gtest/gtest.h>
#include <sys/sysinfo.h>

#include <filesystem>
#include <optional>
#include <string>

#include "e2e/jvm_application.h"
#include "e2e/launch_support.h"
#include "platform/posix/control_group.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

using test::ProcessResult;

constexpr const char* kUnshare = "/usr/bin/unshare";

// The folder of the process's own memory control group.
std::optional<std::string> ownControlGroupFolder() {
  const std::optional<platform::MemoryLimitFolders> limits = platform::memoryLimitFolders(
      test::readFile("/proc/self/cgroup"), test::readFile("/proc/self/mountinfo"));
  if (!limits) return std::nullopt;
  return limits->folders.front();
}

// "-Xmx<n>K" for half the machine's physical memory.
std::string halfThePhysicalMemory() {
  struct sysinfo info {};
  sysinfo(&info);
  const std::uint64_t kibibytes = (static_cast<std::uint64_t>(info.totalram) * info.mem_unit) >> 10;
  return "-Xmx" + std::to_string(kibibytes / 2) + "K";
}

// The "-Xmx" option of a printed command.
std::string heapOption(const std::string& printed) {
  for (const std::string& line : test::linesOf(printed)) {
    if (line.rfind("  -Xmx", 0) == 0) return line.substr(2, line.find(' ', 2) - 2);
  }
  return {};
}

class MemoryLimit : public ::testing::TestWithParam<test::RealRuntime> {
 protected:
  void SetUp() override {
    if (!test::isInstalled(GetParam())) GTEST_SKIP() << GetParam().home << " is not installed";
    if (!std::filesystem::exists(kUnshare) ||
        test::runProcessCapturingErrors(kUnshare, {"--mount", "true"}).exitCode != 0) {
      GTEST_SKIP() << "no mount namespace of its own can be made here (unshare --mount)";
    }
    const std::optional<std::string> folder = ownControlGroupFolder();
    if (!folder) GTEST_SKIP() << "the process is in no memory control group";
    ownFolder_ = *folder;
    test::ApplicationSettings settings;
    settings["JRE Path"] = GetParam().home;
    settings["Main Class"] = "fixtures.Probe";
    settings["Class Path"] = ZEMRA_JVM_FIXTURE_CLASSES;
    settings["Virtual Machine Parameters"] = "-Xmx50p";
    app_.configure(settings);
  }

  // The launcher, and before it `java -XshowSettings:system -version` (whose output lands in
  // `javaSettings_`), in a mount namespace where `limitFolder` stands for the process's own
  // control group. Exit code 97: the mount was refused.
  ProcessResult runUnderLimit(const std::filesystem::path& limitFolder) const {
    const std::string script =
        "mount --bind \"$1\" \"$2\" || exit 97\n"
        "\"$3\" -XshowSettings:system -version >\"$4\" 2>&1\n"
        "exec \"$5\"\n";
    return test::runProcessCapturingErrors(
        kUnshare,
        {"--mount", "/bin/sh", "-c", script, "sh", limitFolder.string(), ownFolder_,
         std::string(GetParam().home) + "/bin/java", javaSettings_.string(),
         (app_.folder() / "app").string()},
        app_.folder().string());
  }

  test::Application app_;
  std::string ownFolder_;
  test::TempFolder limitFolder_;
  const std::filesystem::path javaSettings_ = app_.folder() / "java-settings.txt";
  const test::ScopedEnvironment print_{"ZEMRA_PRINT_COMMAND", "1"};
  const test::ScopedEnvironment trace_{"ZEMRA_TRACE", "1"};
};

TEST_P(MemoryLimit, HeapShareIsTakenOfTheControlGroupsLimit) {
  const ProcessResult outside = app_.runCapturingErrors();
  ASSERT_EQ(outside.exitCode, 0) << outside.errors;
  // A machine that limits the test itself already gives less than half its memory.
  if (test::traceHasLine(outside.errors, {"memory share: -Xmx50p", "the physical memory"})) {
    EXPECT_EQ(heapOption(outside.output), halfThePhysicalMemory()) << outside.output;
  }

  // Both versions' files: the hierarchy decides which one is read.
  for (const char* file : {"memory.limit_in_bytes", "memory.max"}) {
    test::writeFile(limitFolder_.path() / file, "1073741824\n");
  }
  const ProcessResult limited = runUnderLimit(limitFolder_.path());
  if (limited.exitCode == 97) GTEST_SKIP() << "mount --bind refused: " << limited.errors;
  ASSERT_EQ(limited.exitCode, 0) << limited.errors;
  EXPECT_EQ(heapOption(limited.output), "-Xmx524288K") << limited.output;
  EXPECT_TRUE(test::traceHasLine(limited.errors,
                                 {"memory share: -Xmx50p is -Xmx524288K",
                                  "the memory limit of the control group", "(1073741824 bytes)"}))
      << limited.errors;
  const std::string javaSees = test::readFile(javaSettings_);
  EXPECT_TRUE(test::contains(javaSees, "Memory Limit: 1.00G")) << javaSees;
}

INSTANTIATE_TEST_SUITE_P(Installed, MemoryLimit, ::testing::ValuesIn(test::kRealRuntimes),
                         test::CaseName());

}  // namespace
}  // namespace zemra
