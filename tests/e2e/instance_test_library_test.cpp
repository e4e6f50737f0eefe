// A single instance against the test JVM library: the whole channel of the Windows build
// under Wine, and on both targets what a real JVM cannot be made to do on demand (both
// secondaryMain forms in one class, requests held until the first instance ends).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "e2e/instance_process.h"
#include "e2e/launch_support.h"
#include "platform/instance_transport.h"
#include "support/platform_names.h"
#include "support/test_support.h"
#include "testjvm/test_runtime.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "platform/win32/instance_objects.h"
#endif

namespace zemra {
namespace {

using test::BackgroundProcess;
using test::contains;
using test::eventually;
using test::kFailureExitCode;
using test::ProcessResult;
using test::statusOf;

constexpr const char* kMainCall = "call com/example/App main ([Ljava/lang/String;)V 0";
constexpr const char* kIntForm = "([Ljava/lang/String;)I";
constexpr const char* kVoidForm = "([Ljava/lang/String;)V";

// A class whose main ends after `calls` requests, and a secondaryMain of its own.
std::string scriptWith(int calls, const std::string& secondaryMain) {
  return "class com.example.App\nmethod main ([Ljava/lang/String;)V\n  wait-call secondaryMain " +
         std::to_string(calls) + "\n" + secondaryMain;
}

// The launcher as "app" beside a runtime around the test JVM library.
class InstanceApplication {
 public:
  explicit InstanceApplication(const std::string& script,
                               const std::string& applicationKeys = "Single Instance=yes\n") {
    app_ = test::installLauncher(folder_.path(), "app");
    library_ = test::installTestRuntime(folder_.path() / "jre", script);
    test::writeFile(
        folder_.path() / "app.ini",
        "[Java Runtime Environment]\nMain Class=com.example.App\nJRE Path=" + folder_.file("jre") +
            "\n[Class Path]\nClass Path=app.jar\n[Application]\n" + applicationKeys);
  }

  // Starts the launcher with a trace; `name` keeps its files apart.
  std::unique_ptr<BackgroundProcess> start(const std::string& name,
                                           const std::vector<std::string>& arguments = {}) const {
    const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");
    return std::make_unique<BackgroundProcess>(app_, arguments, folder_.path() / (name + ".out"),
                                               folder_.path() / (name + ".trace"));
  }

  // Starts the first instance and waits until its main runs.
  std::unique_ptr<BackgroundProcess> startFirst() const {
    auto first = start("first");
    EXPECT_TRUE(eventually([&] { return recorded(kMainCall) || !first->running(); }))
        << trace("first");
    return first;
  }

  ProcessResult later(const std::vector<std::string>& arguments) const {
    return test::runProcess(app_, arguments);
  }

  std::vector<std::string> record() const { return test::readTestJvmRecord(library_); }
  bool recorded(const std::string& line) const { return test::hasLine(record(), line); }
  // The secondaryMain calls in the record: the descriptor, then each argument.
  std::vector<std::vector<std::string>> secondaryCalls() const {
    std::vector<std::vector<std::string>> calls;
    for (const std::string& line : record()) {
      if (line.rfind("call com/example/App secondaryMain ", 0) == 0) {
        calls.push_back({line.substr(35, line.rfind(' ') - 35)});
      } else if (line.rfind("arg ", 0) == 0 && !calls.empty()) {
        calls.back().push_back(line.substr(4));
      }
    }
    return calls;
  }
  std::string trace(const std::string& name) const {
    return test::readFile(folder_.path() / (name + ".trace"));
  }
  const std::string& path() const { return app_; }
  const std::filesystem::path& folder() const { return folder_.path(); }
  // Makes the file that a script's `wait-file NAME` waits for.
  void makeFile(const std::string& name) const {
    test::writeFile(std::filesystem::path(library_).parent_path() / name, "");
  }
  // What the starts from now on run; a running first instance keeps the script it read.
  void replaceScript(const std::string& script) const {
    test::writeFile(std::filesystem::path(library_).parent_path() / "testjvm.script", script);
  }

 private:
  test::TempFolder folder_;
  std::string app_;
  std::string library_;
};

struct FormCase {
  const char* name;
  std::string secondaryMain;  // the script's methods
  int exitCode;               // of each later start
  const char* form;           // the descriptor called
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

const FormCase kForms[] = {
    {"int_form", "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n", 7, kIntForm},
    {"negative_int", "method secondaryMain ([Ljava/lang/String;)I\n  return -5\n", -5, kIntForm},
    {"void_form", "method secondaryMain ([Ljava/lang/String;)V\n", 0, kVoidForm},
    {"void_form_looked_up_first",
     "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n"
     "method secondaryMain ([Ljava/lang/String;)V\n",
     0, kVoidForm},
    {"throwing_int_form",
     "method secondaryMain ([Ljava/lang/String;)I\n  throw java/lang/IllegalStateException no\n",
     -1, kIntForm},
    {"throwing_void_form",
     "method secondaryMain ([Ljava/lang/String;)V\n  throw java/lang/IllegalStateException no\n", 0,
     kVoidForm},
};

class SecondaryMainForm : public testing::TestWithParam<FormCase> {};

TEST_P(SecondaryMainForm, LaterStartsExitWithTheAnswerAndTheArgumentsArriveAsPacked) {
  const FormCase& form = GetParam();
  const struct {
    std::vector<std::string> handed;
    std::vector<std::string> arriving;  // none: refused
  } starts[] = {
      {{"a", "b c"}, {"a", "b c"}},
      {{std::string(1039, 'x')}, {}},
      {{}, {""}},
      {{"a", "", "b"}, {"a"}},
      {{"", "b"}, {"", "b"}},
      {{test::narrow("\xC3\xA4\xC3\xB6")}, {test::narrow("\xC3\xA4\xC3\xB6")}},
      {{std::string(1038, 'x')}, {std::string(1038, 'x')}},
  };
  InstanceApplication app(scriptWith(6, form.secondaryMain));
  auto first = app.startFirst();
  std::vector<std::vector<std::string>> expectedCalls;
  for (const auto& start : starts) {
    const ProcessResult result = test::runProcessCapturingErrors(app.path(), start.handed);
    EXPECT_EQ(result.output, "");
    if (start.arriving.empty()) {
      EXPECT_EQ(result.exitCode, kFailureExitCode) << "refused";
      EXPECT_TRUE(contains(result.errors,
                           "The arguments take more than 1040 bytes and cannot be "
                           "handed to the running instance"))
          << result.errors;
      continue;
    }
    EXPECT_EQ(result.exitCode, statusOf(form.exitCode)) << start.handed.size() << " argument(s)";
    std::vector<std::string> call{form.form};
    call.insert(call.end(), start.arriving.begin(), start.arriving.end());
    expectedCalls.push_back(call);
  }
  // main ends after the sixth call; the void form's calls may come after their answers.
  EXPECT_EQ(first->exitCode(), 0) << app.trace("first");
  std::vector<std::vector<std::string>> calls = app.secondaryCalls();
  // The test JVM library records the text that Java would see (UTF-8).
  for (auto& call : expectedCalls) {
    for (auto& argument : call) {
      if (argument == test::narrow("\xC3\xA4\xC3\xB6")) argument = "\xC3\xA4\xC3\xB6";
    }
  }
  EXPECT_EQ(calls, expectedCalls);
  if (contains(form.name, "throwing")) {
    EXPECT_TRUE(app.recorded("describe java/lang/IllegalStateException"));
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, SecondaryMainForm, testing::ValuesIn(kForms), test::CaseName());

// A main class without secondaryMain: each later start ends at once with a line on standard
// error and -1, and the first instance goes on, describing nothing.
TEST(SingleInstanceChannel, WithoutSecondaryMainALaterStartEndsAtOnceAndTheFirstGoesOn) {
  InstanceApplication app(
      "class com.example.App\nmethod main ([Ljava/lang/String;)V\n  wait-file may-end\n");
  auto first = app.startFirst();
  for (int start = 0; start < 2; ++start) {
    const ProcessResult result = test::runProcessCapturingErrors(app.path(), {"file.txt"});
    EXPECT_EQ(result.exitCode, kFailureExitCode) << app.trace("first");
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(contains(result.errors,
                         "The running instance takes no arguments from a later start (its main "
                         "class has no secondaryMain): this start ends"))
        << result.errors;
    EXPECT_TRUE(first->running());
  }
  app.makeFile("may-end");
  EXPECT_EQ(first->exitCode(), 0) << app.trace("first");
  const std::vector<std::string> lines = app.record();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind("describe ", 0) == 0; }),
            0);
}

// A later start reads only what finds the running instance and says nothing but what concerns
// the hand-over: a per-user file that is not used (here one too large) is not looked at.
TEST(SingleInstanceChannel, ALaterStartSaysNothingOfThePerUserFile) {
  const test::TempFolder data;
  const test::ScopedEnvironment dataFolder(test::kUserDataVariable, data.path().string());
  test::writeFile(data.path() / "app.ini", std::string(2 << 20, ';'));  // past its 1 MiB
  InstanceApplication app(
      scriptWith(1, "method secondaryMain ([Ljava/lang/String;)I\n  return 0\n"));
  auto first = app.startFirst();
  const ProcessResult later = test::runProcessCapturingErrors(app.path(), {"x"});
  EXPECT_EQ(later.exitCode, 0) << app.trace("first");
  EXPECT_EQ(later.output, "");
  EXPECT_EQ(later.errors, "");
  EXPECT_EQ(first->exitCode(), 0) << app.trace("first");
  EXPECT_TRUE(contains(app.trace("first"), "Per-user file not used")) << app.trace("first");
}

// main ends with the restart code after one hand-over: the launcher starts again as the
// running instance (Windows: a new process, Linux: the same one), and a later start after the
// restart reaches the second run.
TEST(SingleInstanceChannel, ARestartedFirstInstanceIsTheRunningInstance) {
  InstanceApplication app(
      "class com.example.App\nmethod main ([Ljava/lang/String;)V\n"
      "  wait-call secondaryMain 1\n  exit-unless-file restarted 5\n"
      "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n",
      "Single Instance=yes\nRestart Exit Code=5\n");
  const auto count = [&app](const std::string& line) {
    const std::vector<std::string> lines = app.record();
    return std::count(lines.begin(), lines.end(), line);
  };
  auto first = app.startFirst();
  EXPECT_EQ(app.later({"before"}).exitCode, 7);
  ASSERT_TRUE(eventually([&] { return count(kMainCall) == 2; })) << app.trace("first");
  EXPECT_EQ(app.later({"after"}).exitCode, 7);
  // The first run ends through System.exit, the second at main's end.
  ASSERT_TRUE(eventually([&] { return count("destroy") == 1; })) << app.trace("first");
  EXPECT_EQ(app.secondaryCalls(),
            (std::vector<std::vector<std::string>>{{kIntForm, "before"}, {kIntForm, "after"}}));
#ifdef _WIN32
  // The first launcher ends with the restart code once it has started the second one.
  EXPECT_EQ(first->exitCode(), 5);
#else
  EXPECT_EQ(first->exitCode(), 0);
#endif
}

// Two later starts wait in secondaryMain, which does not answer before a third call; main
// ends the first instance with System.exit(3) after the second.
TEST(SingleInstanceEnd, WaitingLaterStartsTakeTheExitCodeOfTheFirstInstance) {
#ifndef _WIN32
  // Here the library's "exit" is _exit, which skips what exit() runs (a real JVM's
  // System.exit calls exit()): the Linux tests show this with a real JVM.
  GTEST_SKIP() << "the test JVM library's exit bypasses exit()";
#endif
  InstanceApplication app(
      "class com.example.App\nmethod main ([Ljava/lang/String;)V\n"
      "  wait-call secondaryMain 2\n  exit 3\n"
      "method secondaryMain ([Ljava/lang/String;)I\n  wait-call secondaryMain 3\n  return 7\n");
  auto first = app.startFirst();
  auto waitingA = app.start("a", {"a"});
  auto waitingB = app.start("b", {"b"});
  EXPECT_EQ(first->exitCode(), 3) << app.trace("first");
  EXPECT_EQ(waitingA->exitCode(), 3) << app.trace("a");
  EXPECT_EQ(waitingB->exitCode(), 3) << app.trace("b");
  EXPECT_TRUE(contains(app.trace("a"), "single instance: later start on channel"));
}

TEST(SingleInstanceChannel, TwentyLaterStartsAtOnceEachHandOverTheirOwnArguments) {
  constexpr int kStarts = 20;
  InstanceApplication app(
      scriptWith(kStarts, "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n"));
  auto first = app.startFirst();
  // Each start names itself in two arguments of lengths of its own.
  auto argumentsOf = [](int start) {
    return std::vector<std::string>{"start-" + std::to_string(start),
                                    std::string(static_cast<std::size_t>(start + 1) * 45, 'p')};
  };
  std::vector<std::unique_ptr<BackgroundProcess>> starts;
  for (int start = 0; start < kStarts; ++start) {
    starts.push_back(app.start("start-" + std::to_string(start), argumentsOf(start)));
  }
  std::multiset<std::vector<std::string>> expected;
  for (int start = 0; start < kStarts; ++start) {
    EXPECT_EQ(starts[static_cast<std::size_t>(start)]->exitCode(), 7)
        << app.trace("start-" + std::to_string(start));
    std::vector<std::string> call{kIntForm};
    const std::vector<std::string> arguments = argumentsOf(start);
    call.insert(call.end(), arguments.begin(), arguments.end());
    expected.insert(call);
  }
  EXPECT_EQ(first->exitCode(), 0);
  const std::vector<std::vector<std::string>> calls = app.secondaryCalls();
  EXPECT_EQ(std::multiset<std::vector<std::string>>(calls.begin(), calls.end()), expected);
}

// How many later starts the burst test makes: ZEMRA_INSTANCE_BURST, else a number that a test
// run under Wine takes in well under a minute (scripts/bench-instance-burst runs 500).
int burstSize() {
  const char* size = std::getenv("ZEMRA_INSTANCE_BURST");
  return size != nullptr && std::atoi(size) > 0 ? std::atoi(size) : 40;
}

// Waits for the end of a start, and kills it when it has not ended after the patience and as
// many more seconds as `slowness` says.
bool endsWithin(BackgroundProcess& process, int slowness) {
  const auto deadline =
      std::chrono::steady_clock::now() + test::kInstancePatience + std::chrono::seconds(slowness);
  while (process.running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      process.kill();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Many later starts at once, as when a user opens many files together from the desktop: each
// is answered, and the first instance serves them with no more threads than its bound.
TEST(SingleInstanceChannel, ABurstOfLaterStartsIsAnsweredByABoundedNumberOfThreads) {
  const int kStarts = burstSize();
  // main waits for every call; each wait of the test JVM library gives up after a minute, in
  // which a loaded machine under Wine starts some twenty launchers at least.
  std::string script = "class com.example.App\nmethod main ([Ljava/lang/String;)V\n";
  for (int wait = 0; wait <= kStarts / 20; ++wait) {
    script += "  wait-call secondaryMain " + std::to_string(kStarts) + "\n";
  }
  InstanceApplication app(script +
                          "method secondaryMain ([Ljava/lang/String;)I\n  sleep 20\n  return 7\n");
  auto first = app.startFirst();
  const int threadsBefore = first->threadCount();
  std::atomic<int> mostThreads{threadsBefore};
  std::atomic<bool> burstOver{false};
  std::thread counter([&] {
    while (!burstOver) {
      mostThreads = std::max(mostThreads.load(), first->threadCount());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::vector<std::unique_ptr<BackgroundProcess>> starts;
  for (int start = 0; start < kStarts; ++start) {
    starts.push_back(
        app.start("burst-" + std::to_string(start), {"burst-" + std::to_string(start)}));
  }
  std::multiset<std::vector<std::string>> expected;
  for (int start = 0; start < kStarts; ++start) {
    BackgroundProcess& process = *starts[static_cast<std::size_t>(start)];
    const std::string name = "burst-" + std::to_string(start);
    // Under Wine each start takes a good part of a second of the machine.
    ASSERT_TRUE(endsWithin(process, kStarts)) << app.trace(name);
    EXPECT_EQ(process.exitCode(), 7) << app.trace(name);
    expected.insert({kIntForm, name});
  }
  burstOver = true;
  counter.join();
  EXPECT_EQ(first->exitCode(), 0) << app.trace("first");
  EXPECT_LE(mostThreads.load(), threadsBefore + static_cast<int>(platform::kRequestsServedAtOnce));
  const std::vector<std::vector<std::string>> calls = app.secondaryCalls();
  EXPECT_EQ(std::multiset<std::vector<std::string>>(calls.begin(), calls.end()), expected);
}

TEST(SingleInstanceChannel, AKilledFirstInstanceLeavesTheRoleToTheNextStart) {
  InstanceApplication app(
      scriptWith(1, "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n"));
  auto first = app.startFirst();
  first->kill();
  auto next = app.start("next");
  EXPECT_TRUE(eventually([&] { return contains(app.trace("next"), "first instance of channel"); }))
      << app.trace("next");
  EXPECT_EQ(app.later({"z"}).exitCode, 7);
  EXPECT_EQ(next->exitCode(), 0);
}

TEST(SingleInstanceChannel, CopiesUnderTwoPathsDoNotSeeEachOther) {
  InstanceApplication one(
      scriptWith(1, "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n"));
  InstanceApplication two("class com.example.App\nmethod main ([Ljava/lang/String;)V\n");
  auto first = one.startFirst();
  // The copy elsewhere runs its own main and ends.
  const ProcessResult other = two.later({});
  EXPECT_EQ(other.exitCode, 0);
  EXPECT_TRUE(two.recorded(kMainCall));
  EXPECT_TRUE(one.secondaryCalls().empty());
  EXPECT_EQ(one.later({"y"}).exitCode, 7);
  EXPECT_EQ(first->exitCode(), 0);
}

TEST(SingleInstanceChannel, NoChannelWithoutTheExactYesOrForAService) {
  const struct {
    const char* name;
    const char* keys;
    const char* traced;
  } cases[] = {
      {"\"Yes\"", "Single Instance=Yes\n",
       "single instance: none (\"Single Instance\" is not \"yes\")"},
      {"a service", "Single Instance=yes\nApplication Type=service\n",
       "single instance: none, the application runs as a service"},
  };
  for (const auto& c : cases) {
    InstanceApplication app("class com.example.App\nmethod main ([Ljava/lang/String;)V\n", c.keys);
    auto start = app.start("start");
    EXPECT_TRUE(eventually([&] { return contains(app.trace("start"), c.traced); }))
        << c.name << "\n"
        << app.trace("start");
  }
}

TEST(SingleInstanceChannel, TheTraceTellsTheRoleAndEachRequest) {
  InstanceApplication app(
      scriptWith(1, "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n"));
  auto first = app.startFirst();
  auto later = app.start("later", {"p", "q"});
  EXPECT_EQ(later->exitCode(), statusOf(7));
  EXPECT_EQ(first->exitCode(), 0);
  const std::string name = test::channelNameOf(app.path());
  EXPECT_TRUE(contains(app.trace("first"), "single instance: first instance of channel " + name))
      << app.trace("first");
  EXPECT_TRUE(contains(app.trace("first"), "single instance: request of "));
  EXPECT_TRUE(contains(app.trace("first"), "with 2 argument(s)"));
  EXPECT_TRUE(contains(app.trace("first"), "secondaryMain (int form) answered 7"));
  EXPECT_TRUE(contains(app.trace("later"), "single instance: later start on channel " + name))
      << app.trace("later");
  EXPECT_TRUE(contains(app.trace("later"), "single instance: this start ends with 7"));
}

#ifdef _WIN32
// Said once on standard error by a start that was configured as a single instance and is not.
constexpr const char* kPromiseNotKept =
    "Single instance not available, this start runs on its own: ";

int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The argument bytes that the block of the application's channel holds, without the zeros at
// their end: empty when no start's arguments are left in it.
std::string argumentBytesLeftIn(const InstanceApplication& app) {
  platform::ChannelObjectNames names;
  platform::SystemError error;
  if (!platform::channelObjectNames(test::channelNameOf(app.path()), 0, names, error)) return "?";
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, names.block.c_str());
  if (mapping == nullptr) return "?";
  std::string bytes;
  if (const void* block = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
    // The argument bytes follow the header of three 32-bit values.
    bytes.assign(static_cast<const char*>(block) + 12, platform::kArgumentBytesSize);
    UnmapViewOfFile(block);
  }
  CloseHandle(mapping);
  bytes.erase(bytes.find_last_not_of('\0') + 1);
  return bytes;
}

// The listener takes each later start's arguments from the block and clears them there, so
// that nothing of them (a password, say) can be read back from it afterwards.
TEST(SingleInstanceChannel, TheArgumentsDoNotStayInTheBlockOnceCopied) {
  InstanceApplication app(
      scriptWith(3, "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n"));
  auto first = app.startFirst();
  for (const char* argument : {"--password=secret", "x"}) {
    EXPECT_EQ(app.later({argument}).exitCode, 7);
    EXPECT_EQ(argumentBytesLeftIn(app), "") << argument;
  }
  // The third request lets main return.
  EXPECT_EQ(app.later({"end"}).exitCode, 7);
  EXPECT_EQ(first->exitCode(), 0);
}

// The shared block names a process that does not exist: the owner cannot be checked, so a
// later start hands nothing over; it is a first instance under fresh names and says so.
TEST(SingleInstanceChannel, ALaterStartThatCannotOpenTheOwnerHandsNothingOver) {
  InstanceApplication app(
      scriptWith(1, "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n"));
  auto first = app.startFirst();
  platform::ChannelObjectNames names;
  platform::SystemError error;
  ASSERT_TRUE(platform::channelObjectNames(test::channelNameOf(app.path()), 0, names, error));
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, names.block.c_str());
  ASSERT_NE(mapping, nullptr);
  void* block = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
  ASSERT_NE(block, nullptr);
  // The owner's process id, at offset 4 of the block; no process has the id 0xFFFFFFF0.
  const std::uint32_t noProcess = 0xFFFFFFF0u;
  std::memcpy(static_cast<char*>(block) + 4, &noProcess, sizeof noProcess);
  UnmapViewOfFile(block);
  CloseHandle(mapping);

  app.replaceScript("class com.example.App\nmethod main ([Ljava/lang/String;)V\n");
  const ProcessResult later = test::runProcessCapturingErrors(app.path(), {"q", "r"});
  EXPECT_EQ(later.exitCode, 0);
  EXPECT_EQ(countOf(later.errors, kPromiseNotKept), 1) << later.errors;
  EXPECT_TRUE(app.secondaryCalls().empty());
  EXPECT_TRUE(first->running());
}

// Another program of the same user, in the same session, that takes or overwrites the named
// objects of the application's channel (tests/e2e/win32/instance_attacker.cpp) and holds them
// until the test ends.
class Attacker {
 public:
  Attacker(const InstanceApplication& app, const std::string& mode, const std::string& count = "0")
      : ready_(app.folder() / (mode + ".ready")),
        capture_(app.folder() / (mode + ".capture")),
        errors_(app.folder() / (mode + ".attacker")),
        process_(ZEMRA_INSTANCE_ATTACKER_PATH,
                 {mode, test::channelNameOf(app.path()), ready_.string(), capture_.string(), count},
                 app.folder() / (mode + ".attacker-out"), errors_) {
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(ready_) || !process_.running(); }));
    EXPECT_TRUE(std::filesystem::exists(ready_)) << test::readFile(errors_);
  }

  // The argument bytes that reached it, empty when none did.
  std::string captured() const {
    return std::filesystem::exists(capture_) ? test::readFile(capture_) : std::string();
  }

 private:
  std::filesystem::path ready_;
  std::filesystem::path capture_;
  std::filesystem::path errors_;
  BackgroundProcess process_;
};

// Waits for the end of a start, killing it when it does not end.
bool endsByItself(BackgroundProcess& process) {
  const bool ended = eventually([&] { return !process.running(); });
  if (!ended) process.kill();
  return ended;
}

// A block that another program made first, with itself named as owner and listener, all zero,
// or an object of another kind under the block's name: the first start of the application is
// a first instance under other names, and later starts find it there. Nothing reaches the
// other program. The first instance keeps the other program's block open, so that every later
// start passes it over as long as the first instance runs, and says that the promise is not
// kept only when it cannot: an object of another kind that goes away leaves its name to a
// later start.
TEST(SingleInstanceAttack, ABlockTakenByAnotherProgramGetsNoArgumentsAndStopsNoStart) {
  const struct {
    const char* mode;
    int promiseNotKept;  // how often the first instance says so
  } cases[] = {{"squat", 0}, {"zero", 0}, {"other-kind", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    InstanceApplication app(
        scriptWith(1, "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n"));
    Attacker attacker(app, c.mode);
    auto first = app.startFirst();
    auto later = app.start("later", {"--password=later"});
    ASSERT_TRUE(endsByItself(*later)) << app.trace("later");
    EXPECT_EQ(later->exitCode(), 7) << app.trace("later");
    ASSERT_TRUE(endsByItself(*first)) << app.trace("first");
    EXPECT_EQ(first->exitCode(), 0) << app.trace("first");
    EXPECT_EQ(countOf(app.trace("first"), kPromiseNotKept), c.promiseNotKept) << app.trace("first");
    EXPECT_EQ(countOf(app.trace("later"), kPromiseNotKept), 0) << app.trace("later");
    EXPECT_EQ(app.secondaryCalls(),
              (std::vector<std::vector<std::string>>{{kIntForm, "--password=later"}}));
    EXPECT_EQ(attacker.captured(), "");
  }
}

// The header of a running first instance overwritten by another program: a later start hands
// nothing over to it and runs on its own.
TEST(SingleInstanceAttack, AnOverwrittenHeaderGetsNoArguments) {
  InstanceApplication app(
      scriptWith(1, "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n"));
  auto first = app.startFirst();
  Attacker attacker(app, "overwrite");
  app.replaceScript("class com.example.App\nmethod main ([Ljava/lang/String;)V\n  print own\n");
  const ProcessResult later = test::runProcessCapturingErrors(app.path(), {"--password=later"});
  EXPECT_EQ(later.exitCode, 0);
  EXPECT_TRUE(contains(later.output, "own")) << later.output;
  EXPECT_EQ(countOf(later.errors, kPromiseNotKept), 1) << later.errors;
  EXPECT_EQ(attacker.captured(), "");
  EXPECT_TRUE(first->running());
}

// Another program holds the channel's hand-over lock: a start waits for it a few seconds at
// most and then runs on its own, and a first instance whose main has returned still ends.
TEST(SingleInstanceAttack, AHeldHandOverLockKeepsNoStartWaiting) {
  InstanceApplication app(
      "class com.example.App\nmethod main ([Ljava/lang/String;)V\n  sleep 3000\n");
  auto first = app.startFirst();
  Attacker attacker(app, "hold-lock");
  ASSERT_TRUE(endsByItself(*first)) << app.trace("first");
  EXPECT_EQ(first->exitCode(), 0);

  app.replaceScript("class com.example.App\nmethod main ([Ljava/lang/String;)V\n  print own\n");
  auto start = app.start("start", {"a"});
  ASSERT_TRUE(endsByItself(*start)) << app.trace("start");
  EXPECT_EQ(start->exitCode(), 0);
  EXPECT_TRUE(contains(test::readFile(app.folder() / "start.out"), "own"));
  EXPECT_EQ(countOf(app.trace("start"), kPromiseNotKept), 1) << app.trace("start");
}

// Messages that the listener does not expect, from another program of the user, a quit message
// first: the listener takes no notice of them and serves the next later start as before.
TEST(SingleInstanceAttack, StrayMessagesLeaveTheListenerServing) {
  InstanceApplication app(
      scriptWith(1, "method secondaryMain ([Ljava/lang/String;)I\n  return 7\n"));
  auto first = app.startFirst();
  Attacker attacker(app, "stray");
  auto later = app.start("later", {"after"});
  ASSERT_TRUE(endsByItself(*later)) << app.trace("later");
  EXPECT_EQ(later->exitCode(), 7) << app.trace("later");
  ASSERT_TRUE(endsByItself(*first)) << app.trace("first");
  EXPECT_EQ(first->exitCode(), 0);
  EXPECT_EQ(app.secondaryCalls(), (std::vector<std::vector<std::string>>{{kIntForm, "after"}}));
}

constexpr const char* kTaken = "single instance: taken: the request of ";
constexpr const char* kNotTaken = "single instance: not taken: the request of ";

// More requests than the first instance serves and keeps, posted by another program of the
// user while secondaryMain holds each request until the test lets it go: the first instance
// keeps its threads to its bound and takes no more requests than its bound; a later start
// beyond it hears that the first instance is busy and runs on its own; and once main has
// returned, the first instance ends without serving the requests that still wait.
TEST(SingleInstanceFlood, PostedRequestsBeyondTheBoundAreNotTakenAndKeepNoFirstInstanceAlive) {
  constexpr int kRequests = 300;
  const int served = static_cast<int>(platform::kRequestsServedAtOnce);
  const int taken = served + static_cast<int>(platform::kRequestsWaiting);
  InstanceApplication app(
      "class com.example.App\nmethod main ([Ljava/lang/String;)V\n  wait-file main-may-end\n"
      "method secondaryMain ([Ljava/lang/String;)I\n  wait-file release\n  return 7\n");
  auto first = app.startFirst();
  const int threadsBefore = first->threadCount();
  int mostThreads = threadsBefore;
  Attacker flood(app, "flood", std::to_string(kRequests));
  EXPECT_TRUE(eventually([&] {
    mostThreads = std::max(mostThreads, first->threadCount());
    const std::string trace = app.trace("first");
    return countOf(trace, kTaken) + countOf(trace, kNotTaken) >= kRequests;
  })) << app.trace("first");
  EXPECT_LE(mostThreads, threadsBefore + served);
  EXPECT_EQ(countOf(app.trace("first"), kTaken), taken);

  app.replaceScript("class com.example.App\nmethod main ([Ljava/lang/String;)V\n  print own\n");
  auto late = app.start("late", {"--password=late"});
  ASSERT_TRUE(endsByItself(*late)) << app.trace("late");
  EXPECT_EQ(late->exitCode(), 0);
  EXPECT_TRUE(contains(test::readFile(app.folder() / "late.out"), "own"));
  EXPECT_EQ(countOf(app.trace("late"), std::string(kPromiseNotKept) +
                                           "the first instance is busy with earlier requests"),
            1)
      << app.trace("late");
  EXPECT_EQ(argumentBytesLeftIn(app), "");

  app.makeFile("main-may-end");
  EXPECT_TRUE(eventually([&] {
    return contains(app.trace("first"), "single instance: " + std::to_string(taken - served) +
                                            " waiting request(s) dropped at the end");
  })) << app.trace("first");
  app.makeFile("release");
  ASSERT_TRUE(endsByItself(*first)) << app.trace("first");
  EXPECT_EQ(first->exitCode(), 0);
  EXPECT_EQ(app.secondaryCalls().size(), platform::kRequestsServedAtOnce);
}
#endif

}  // namespace
}  // namespace zemra
