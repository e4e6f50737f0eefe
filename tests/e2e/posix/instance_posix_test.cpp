// A single instance on Linux with a real JVM: the first start runs the Java fixture, later
// starts hand their arguments to its secondaryMain and exit with the answer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <thread>

#include "e2e/instance_process.h"
#include "e2e/launch_support.h"
#include "support/posix/other_user.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::BackgroundProcess;
using test::contains;
using test::eventually;
using test::kFailureExitCode;
using test::linesOf;
using test::ProcessResult;
using test::statusOf;

const std::string kOpenJdk17Home = test::kOpenJdk17.home;
const test::SystemUser kOtherUser{"nobody", 65534, 65534};

// The launcher as "app" with "Single Instance" = "yes"; the first instance runs the fixture
// with the folder "first" for its record and waits there for "release".
class SingleInstance : public testing::Test {
 protected:
  // A skip in SetUp skips the whole test; one in a helper would return from the helper only.
  void SetUp() override {
    if (!test::isInstalled(test::kOpenJdk17)) GTEST_SKIP() << kOpenJdk17Home << " is not installed";
  }

  void install(const std::string& mainClass, const std::string& runtime = kOpenJdk17Home,
               const std::string& extraApplicationKeys = {}) {
    const fs::path appFolder = fs::path(app_).parent_path();
    test::installLauncher(appFolder, "app");
    // A copy in the test's own folder, which another user can read too: a build tree in a
    // private home folder is not.
    const fs::path classes = folder_.path() / "classes";
    fs::copy(ZEMRA_INSTANCE_FIXTURE_CLASSES, classes, fs::copy_options::recursive);
    test::writeFile(appFolder / "app.ini",
                    "[Java Runtime Environment]\nMain Class=" + mainClass +
                        "\nJRE Path=" + runtime + "\n[Class Path]\nClass Path=" + classes.string() +
                        "\n[Application]\nSingle Instance=yes\n" + extraApplicationKeys);
    fs::create_directories(runtimeFolder_);
  }

  // A first instance (or a start that should become one) recording into `record`; with an
  // exit code its main ends through System.exit.
  std::unique_ptr<BackgroundProcess> startFirst(const fs::path& record,
                                                std::optional<int> exitCode = {}) {
    fs::create_directories(record);
    std::vector<std::string> arguments;
    if (exitCode) arguments.push_back(std::to_string(*exitCode));
    const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");
    const test::ScopedEnvironment recordVariable("ZEMRA_INSTANCE_RECORD", record.string());
    return std::make_unique<BackgroundProcess>(app_, arguments, record / "output",
                                               record / "trace");
  }

  // Starts the first instance and waits until its main runs.
  std::unique_ptr<BackgroundProcess> startRunningFirst(std::optional<int> exitCode = {}) {
    auto first = startFirst(firstRecord(), exitCode);
    EXPECT_TRUE(eventually([&] { return !calls().empty() || !first->running(); }));
    EXPECT_EQ(calls(), std::vector<std::string>{"main"}) << trace(firstRecord());
    return first;
  }

  ProcessResult later(const std::vector<std::string>& arguments) const {
    return test::runProcessCapturingErrors(app_, arguments);
  }

  fs::path firstRecord() const { return folder_.path() / "first"; }
  // The user's folder of channels in the runtime folder, and the files in it.
  fs::path channelFolder() const { return runtimeFolder_ / ("zemra-" + std::to_string(geteuid())); }
  std::vector<fs::path> channelFiles(const std::string& extension) const {
    std::vector<fs::path> found;
    if (!fs::is_directory(channelFolder())) return found;
    for (const fs::directory_entry& entry : fs::directory_iterator(channelFolder())) {
      if (entry.path().extension() == extension) found.push_back(entry.path());
    }
    return found;
  }
  std::vector<std::string> calls(const fs::path& record) const {
    return linesOf(test::readFile(record / "calls"));
  }
  std::vector<std::string> calls() const { return calls(firstRecord()); }
  std::string trace(const fs::path& record) const { return test::readFile(record / "trace"); }
  void release(const fs::path& record) const { test::writeFile(record / "release", ""); }

  test::TempFolder folder_;
  std::string app_ = folder_.file("app");
  fs::path runtimeFolder_ = folder_.path() / "runtime";
  // The channel files in a folder of the test's own; UTF-8 for the arguments' bytes.
  test::ScopedEnvironment runtimeVariable_{"XDG_RUNTIME_DIR", runtimeFolder_.string()};
  test::ScopedEnvironment locale_{"LC_ALL", "C.UTF-8"};
};

struct LaterStart {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  std::string call;  // the line secondaryMain records; empty: no call
};

const LaterStart kIntFormStarts[] = {
    {"an int answer", {"a", "7"}, 7, "int [a] [7]"},
    {"a negative answer", {"-2"}, -2, "int [-2]"},
    {"no arguments arrive as one empty argument", {}, 0, "int []"},
    {"an empty argument ends the list", {"a", "", "b", "5"}, 0, "int [a]"},
    {"an empty first argument is carried", {"", "b", "6"}, 6, "int [] [b] [6]"},
    {"non-ASCII bytes", {"\xC3\xA4\xE2\x82\xAC", "3"}, 3, "int [\xC3\xA4\xE2\x82\xAC] [3]"},
    {"exactly 1040 bytes",
     {std::string(1036, 'x'), "9"},
     9,
     "int [" + std::string(1036, 'x') + "] [9]"},
    {"1041 bytes are refused", {std::string(1037, 'x'), "9"}, -1, ""},
    {"secondaryMain throws", {"throw", "4"}, -1, "int [throw] [4]"},
};

class IntForm : public SingleInstance, public testing::WithParamInterface<test::RealRuntime> {
 protected:
  void SetUp() override {
    if (!test::isInstalled(GetParam())) GTEST_SKIP() << GetParam().home << " is not installed";
  }
};

TEST_P(IntForm, EachLaterStartExitsWithTheAnswerToItsArguments) {
  install("IntAnswer", GetParam().home);
  auto first = startRunningFirst();
  std::vector<std::string> expectedCalls{"main"};
  for (const LaterStart& start : kIntFormStarts) {
    const ProcessResult result = later(start.arguments);
    EXPECT_EQ(result.exitCode, statusOf(start.exitCode)) << start.name;
    EXPECT_EQ(result.output, "") << start.name;
    // A start whose arguments are not handed over says why.
    EXPECT_EQ(contains(result.errors, "The arguments take more than 1040 bytes"),
              start.exitCode == -1 && start.call.empty())
        << start.name << ": " << result.errors;
    if (!start.call.empty()) expectedCalls.push_back(start.call);
  }
  EXPECT_EQ(calls(), expectedCalls);
  // The exception of the throwing call is described (after the answer), and the first
  // instance runs on.
  EXPECT_TRUE(eventually(
      [&] { return contains(trace(firstRecord()), "java.lang.IllegalStateException: asked to"); }));
  EXPECT_TRUE(first->running());
  release(firstRecord());
  EXPECT_EQ(first->exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Runtimes, IntForm, testing::ValuesIn(test::kRealRuntimes),
                         test::CaseName());

// "Arguments" belong to the first instance's main; a later start hands over its command line's
// alone. The fixture's main ends with System.exit of its first argument.
TEST_F(SingleInstance, ALaterStartHandsOverOnlyItsCommandLinesArguments) {
  install("IntAnswer", kOpenJdk17Home, "Arguments=5 fixed\n");
  auto first = startRunningFirst();
  const ProcessResult result = later({"a", "7"});
  EXPECT_EQ(result.exitCode, statusOf(7)) << result.errors;
  EXPECT_EQ(calls(), (std::vector<std::string>{"main", "int [a] [7]"}));
  release(firstRecord());
  EXPECT_EQ(first->exitCode(), 5) << "the first instance's main was given \"Arguments\"";
}

TEST_F(SingleInstance, VoidFormAnswersZeroBeforeItIsCalled) {
  install("VoidAnswer");
  auto first = startRunningFirst();
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"a", "7"}, {"throw"}, {"b"}}) {
    const ProcessResult result = later(arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
  }
  // The answer went before the call: the calls are recorded when they have happened.
  EXPECT_TRUE(eventually([&] { return calls().size() == 4; }));
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"main", "void [a] [7]", "void [throw]", "void [b]"}));
  EXPECT_TRUE(eventually(
      [&] { return contains(trace(firstRecord()), "java.lang.IllegalStateException: asked to"); }));
  release(firstRecord());
  EXPECT_EQ(first->exitCode(), 0);
}

TEST_F(SingleInstance, TheTraceNamesTheRoleAndEachRequest) {
  install("IntAnswer");
  auto first = startRunningFirst();
  const test::ScopedEnvironment traceLater("ZEMRA_TRACE", "1");
  const ProcessResult result = test::runProcessCapturingErrors(app_, {"x", "5"});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_TRUE(contains(result.errors, "zemra: single instance: later start on channel "));
  EXPECT_TRUE(contains(result.errors, "zemra: single instance: 2 argument(s) handed over"));
  release(firstRecord());
  EXPECT_EQ(first->exitCode(), 0);
  const std::string firstTrace = trace(firstRecord());
  EXPECT_TRUE(contains(
      firstTrace, "zemra: single instance: first instance of channel " + test::channelNameOf(app_)))
      << firstTrace;
  EXPECT_TRUE(contains(firstTrace, "zemra: single instance: request of process "));
  EXPECT_TRUE(contains(firstTrace, "zemra: single instance: secondaryMain (int form) answered 5"));
}

TEST_F(SingleInstance, ARequestThatComesBeforeTheJvmIsServedOnceTheJvmExists) {
  install("IntAnswer");
  // Right after the first start: its channel is open long before its JVM.
  auto first = startFirst(firstRecord());
  ASSERT_TRUE(
      eventually([&] { return contains(trace(firstRecord()), "first instance of channel"); }));
  EXPECT_EQ(later({"early", "6"}).exitCode, 6);
  ASSERT_TRUE(eventually([&] { return calls().size() == 2; }));
  const std::vector<std::string> recorded = calls();
  EXPECT_EQ(std::multiset<std::string>(recorded.begin(), recorded.end()),
            (std::multiset<std::string>{"main", "int [early] [6]"}));
  const std::string firstTrace = trace(firstRecord());
  std::cout << "[ observed ] the request came "
            << (contains(firstTrace, "waits for the JVM") ? "before" : "after")
            << " the JVM was created\n";
  release(firstRecord());
  EXPECT_EQ(first->exitCode(), 0);
}

// The first instance ends while a later start waits for an answer that secondaryMain never
// gives: the later start exits with the first instance's exit code.
TEST_F(SingleInstance, LaterStartTakesTheExitCodeOfAFirstInstanceThatEnds) {
  const struct {
    const char* name;
    int exitCode;  // through System.exit: the held secondaryMain keeps the JVM otherwise
    int expected;
  } cases[] = {
      {"System.exit(0)", 0, 0},
      {"System.exit(3)", 3, 3},
  };
  install("IntAnswer");
  for (const auto& c : cases) {
    fs::remove_all(firstRecord());
    auto first = startRunningFirst(c.exitCode);
    BackgroundProcess waiting(app_, {"hold", "8"}, folder_.path() / "waiting-output",
                              folder_.path() / "waiting-errors");
    ASSERT_TRUE(eventually([&] { return calls().size() == 2; })) << c.name;
    EXPECT_TRUE(waiting.running()) << c.name;
    release(firstRecord());
    EXPECT_EQ(first->exitCode(), c.expected) << c.name;
    const auto firstEnded = std::chrono::steady_clock::now();
    EXPECT_EQ(waiting.exitCode(), c.expected) << c.name;
    // Observed, not asserted: how soon the waiting start follows.
    std::cout << "[ observed ] " << c.name << ": the waiting start ended "
              << std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - firstEnded)
                     .count()
              << " ms after the first instance\n";
  }
}

TEST_F(SingleInstance, ARestartedFirstInstanceIsTheRunningInstance) {
  install("IntAnswer", kOpenJdk17Home, "Restart Exit Code=5\n");
  auto first = startRunningFirst(5);
  EXPECT_EQ(later({"before", "8"}).exitCode, 8);
  // main ends with the restart code: the same process runs main again, as the first instance.
  release(firstRecord());
  ASSERT_TRUE(eventually([&] { return calls().size() == 4; })) << trace(firstRecord());
  EXPECT_EQ(calls(), (std::vector<std::string>{"main", "int [before] [8]", "main ends", "main"}));
  EXPECT_TRUE(first->running());
  EXPECT_EQ(later({"after", "9"}).exitCode, 9);
  EXPECT_EQ(calls().back(), "int [after] [9]");
}

TEST_F(SingleInstance, AKilledFirstInstanceLeavesTheRoleToTheNextStart) {
  install("IntAnswer");
  auto first = startRunningFirst();
  EXPECT_EQ(later({"before", "8"}).exitCode, 8);
  first->kill();

  const fs::path nextRecord = folder_.path() / "next";
  auto next = startFirst(nextRecord);
  ASSERT_TRUE(eventually([&] { return !calls(nextRecord).empty() || !next->running(); }));
  EXPECT_TRUE(contains(trace(nextRecord), "single instance: first instance of channel"))
      << trace(nextRecord);
  const ProcessResult result = later({"after", "12"});
  EXPECT_EQ(result.exitCode, 12);
  EXPECT_EQ(calls(nextRecord), (std::vector<std::string>{"main", "int [after] [12]"}));
  release(nextRecord);
  EXPECT_EQ(next->exitCode(), 0);
}

TEST_F(SingleInstance, ALaterStartWaitingOnAKilledFirstInstanceEndsWithFailure) {
  install("IntAnswer");
  auto first = startRunningFirst();
  BackgroundProcess waiting(app_, {"hold"}, folder_.path() / "waiting-output",
                            folder_.path() / "waiting-errors");
  ASSERT_TRUE(eventually([&] { return calls().size() == 2; })) << trace(firstRecord());
  first->kill();
  EXPECT_EQ(waiting.exitCode(), kFailureExitCode);
}

// A main class without secondaryMain takes no arguments of later starts: each later start
// ends at once with a line that says so and -1 (it used to wait for the whole life of the
// first instance), and the first instance goes on.
TEST_P(IntForm, WithoutSecondaryMainALaterStartEndsAtOnceAndTheFirstGoesOn) {
  install("NoAnswer", GetParam().home);
  auto first = startRunningFirst();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"file.txt"}, std::vector<std::string>{}}) {
    const auto started = std::chrono::steady_clock::now();
    const ProcessResult result = later(arguments);
    std::cout << "[ observed ] the later start ended after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - started)
                     .count()
              << " ms\n";
    EXPECT_EQ(result.exitCode, kFailureExitCode);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors,
              "The running instance takes no arguments from a later start (its main class has "
              "no secondaryMain): this start ends\n");
    EXPECT_TRUE(first->running());
  }
  release(firstRecord());
  EXPECT_EQ(first->exitCode(), 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"main", "main ends"}));
  // Its absence is no fault of the application: the first instance describes nothing.
  EXPECT_FALSE(contains(trace(firstRecord()), "NoSuchMethodError")) << trace(firstRecord());
}

TEST_F(SingleInstance, TwentyConcurrentLaterStartsEachGetTheirOwnAnswer) {
  install("IntAnswer");
  auto first = startRunningFirst();
  constexpr int kStarts = 20;
  // Each start names itself in two arguments of lengths of its own.
  auto argumentsOf = [](int start) {
    const std::string id = std::to_string(start);
    return std::vector<std::string>{"start-" + id,
                                    std::string(static_cast<std::size_t>(start + 1) * 41, 'p'),
                                    std::to_string(100 + start)};
  };
  std::vector<int> exitCodes(kStarts, -1);
  std::vector<std::thread> starts;
  for (int start = 0; start < kStarts; ++start) {
    int& exitCode = exitCodes[static_cast<std::size_t>(start)];
    starts.emplace_back([&, start] { exitCode = later(argumentsOf(start)).exitCode; });
  }
  for (std::thread& start : starts) start.join();

  std::multiset<std::string> expected{"main"};
  for (int start = 0; start < kStarts; ++start) {
    EXPECT_EQ(exitCodes[static_cast<std::size_t>(start)], 100 + start) << "start " << start;
    const std::vector<std::string> arguments = argumentsOf(start);
    expected.insert("int [" + arguments[0] + "] [" + arguments[1] + "] [" + arguments[2] + "]");
  }
  const std::vector<std::string> recorded = calls();
  EXPECT_EQ(std::multiset<std::string>(recorded.begin(), recorded.end()), expected);
  release(firstRecord());
  EXPECT_EQ(first->exitCode(), 0);
}

TEST_F(SingleInstance, AnotherUserCannotReachTheChannel) {
  if (geteuid() != 0) GTEST_SKIP() << "switching to another user needs root";
  install("IntAnswer");
  auto first = startRunningFirst();
  // The other user's start runs its own main, which records into a folder it may write and
  // ends at once with System.exit(42): as an answer of the first instance, 42 would have been
  // recorded there.
  const fs::path otherRecord = folder_.path() / "other";
  fs::create_directories(otherRecord);
  fs::permissions(otherRecord, fs::perms::all);

  const struct {
    const char* name;
    std::optional<std::string> runtimeFolder;
    const char* traced;
  } cases[] = {
      {"through this user's runtime folder", runtimeFolder_.string(), "not usable (runtime folder"},
      {"through its own runtime folder", std::nullopt, "first instance of channel"},
  };
  for (const auto& c : cases) {
    const test::ScopedEnvironment runtime("XDG_RUNTIME_DIR", c.runtimeFolder);
    const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");
    const test::ScopedEnvironment tmp("TMPDIR", otherRecord.string());
    const test::ScopedEnvironment state("XDG_STATE_HOME", (otherRecord / "state").string());
    const test::ScopedEnvironment record("ZEMRA_INSTANCE_RECORD", otherRecord.string());
    release(otherRecord);
    const ProcessResult result = test::runAsUser(kOtherUser, app_, {"42"});
    EXPECT_EQ(result.exitCode, 42) << c.name << "\n" << result.errors;
    EXPECT_TRUE(contains(result.errors, c.traced)) << c.name << "\n" << result.errors;
  }
  EXPECT_EQ(calls(otherRecord),
            (std::vector<std::string>{"main", "main ends", "main", "main ends"}));
  EXPECT_EQ(calls(), std::vector<std::string>{"main"});
  // Nor can it so much as see the socket, let alone connect to it or put another in its place.
  const std::vector<fs::path> sockets = channelFiles(".socket");
  ASSERT_EQ(sockets.size(), 1u);
  const std::string socket = sockets.front().string();
  EXPECT_EQ(test::runProcess("/usr/bin/test", {"-S", socket}).exitCode, 0);
  const ProcessResult probe = test::runAsUser(kOtherUser, "/usr/bin/test", {"-e", socket});
  EXPECT_NE(probe.exitCode, 0);
  release(firstRecord());
  EXPECT_EQ(first->exitCode(), 0);
}

// Without HOME and a runtime folder the channel's folder is in the temporary folder, where
// another user may take a name before this user's first start.
TEST_F(SingleInstance, AStartWithoutHomeIsNotKeptFromTheChannelByAnotherUsersFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  install("IntAnswer");
  const fs::path temporary = folder_.path() / "tmp";
  fs::create_directories(temporary);
  fs::permissions(temporary, fs::perms::all | fs::perms::sticky_bit);
  const fs::path taken = temporary / ("zemra-" + std::to_string(geteuid()));
  fs::create_directory(taken);
  ASSERT_EQ(chown(taken.c_str(), 65534, 65534), 0);

  const test::ScopedEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", std::nullopt);
  const test::ScopedEnvironment noHome("HOME", std::nullopt);
  const test::ScopedEnvironment noState("XDG_STATE_HOME", std::nullopt);
  const test::ScopedEnvironment tmp("TMPDIR", temporary.string());
  auto first = startRunningFirst();
  const ProcessResult result = later({"home", "5"});
  EXPECT_EQ(result.exitCode, 5) << result.errors << trace(firstRecord());
  EXPECT_FALSE(contains(result.errors, "Single instance")) << result.errors;
  EXPECT_EQ(calls(), (std::vector<std::string>{"main", "int [home] [5]"}));
  release(firstRecord());
  EXPECT_EQ(first->exitCode(), 0);
}

TEST_F(SingleInstance, AStartFromALongExecutablePathHandsItsArgumentsOver) {
  // Longer than a socket address (108 bytes) and than a file name (255 bytes).
  const fs::path deep =
      folder_.path() / std::string(120, 'a') / std::string(120, 'b') / std::string(120, 'c');
  app_ = (deep / "app").string();
  install("IntAnswer");
  auto first = startRunningFirst();
  const ProcessResult result = later({"long", "13"});
  EXPECT_EQ(result.exitCode, 13);
  EXPECT_EQ(calls(), (std::vector<std::string>{"main", "int [long] [13]"}));
  release(firstRecord());
  EXPECT_EQ(first->exitCode(), 0);
}

// The user's folder of channels taken before the launcher made it: the start runs the
// application on its own and says once, on standard error, that it is not a single instance.
TEST_F(SingleInstance, AStartThatCannotSetUpTheChannelRunsOnItsOwnAndSaysWhy) {
  install("IntAnswer");
  const struct {
    const char* name;
    std::function<bool(const fs::path&)> take;  // false: cannot be done here
  } cases[] = {
      {"a folder of the user's that others may enter",
       [](const fs::path& path) {
         return fs::create_directory(path) && chmod(path.c_str(), 0755) == 0;
       }},
      // Only root can give a folder away.
      {"another user's folder",
       [](const fs::path& path) {
         return fs::create_directory(path) && chmod(path.c_str(), 0700) == 0 &&
                chown(path.c_str(), 65534, 65534) == 0;
       }},
  };
  const fs::path alone = folder_.path() / "alone";
  fs::create_directories(alone);
  for (const auto& c : cases) {
    fs::remove_all(channelFolder());
    if (!c.take(channelFolder())) continue;
    fs::remove(alone / "calls");
    release(alone);
    const test::ScopedEnvironment noTrace("ZEMRA_TRACE", std::nullopt);
    const test::ScopedEnvironment record("ZEMRA_INSTANCE_RECORD", alone.string());
    const ProcessResult result = test::runProcessCapturingErrors(app_, {"42"});
    EXPECT_EQ(result.exitCode, 42) << c.name << "\n" << result.errors;
    EXPECT_EQ(calls(alone), (std::vector<std::string>{"main", "main ends"})) << c.name;
    std::size_t said = 0;
    for (const std::string& line : linesOf(result.errors)) {
      if (contains(line, "Single instance")) {
        ++said;
        EXPECT_TRUE(contains(line, channelFolder().string())) << c.name << ": " << line;
      }
    }
    EXPECT_EQ(said, 1u) << c.name << "\n" << result.errors;
  }
}

TEST_F(SingleInstance, WithoutTheExactYesOrAsAServiceNoChannelIsSetUp) {
  const struct {
    const char* name;
    const char* keys;
  } cases[] = {
      {"\"Yes\" in another case", "Single Instance=Yes\n"},
      {"a service", "Single Instance=yes\nApplication Type=service\n"},
  };
  for (const auto& c : cases) {
    test::TempFolder folder;
    const std::string app = test::installLauncher(folder.path(), "app");
    test::writeFile(folder.path() / "app.ini",
                    "[Java Runtime Environment]\nMain Class=IntAnswer\nJRE Path=" + kOpenJdk17Home +
                        "\n[Class Path]\nClass Path=" ZEMRA_INSTANCE_FIXTURE_CLASSES
                        "\n[Application]\n" +
                        c.keys);
    release(folder.path());
    const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");
    const test::ScopedEnvironment record("ZEMRA_INSTANCE_RECORD", folder.path().string());
    BackgroundProcess start(app, {}, folder.path() / "output", folder.path() / "trace");
    EXPECT_TRUE(eventually([&] {
      return contains(test::readFile(folder.path() / "trace"), "single instance: none");
    })) << c.name;
    EXPECT_TRUE(channelFiles(".lock").empty()) << c.name;
  }
}

}  // namespace
}  // namespace zemra
