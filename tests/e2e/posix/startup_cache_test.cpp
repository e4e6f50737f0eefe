// "Startup Cache" = "yes" against the machine's real runtimes: a start records what the cache
// needs, an assembler of its own makes it, a later start uses it (a static archive; on Java 25
// its classes linked, and for an application whose starts last long an AOT cache after it); it
// is made anew when its inputs change or the file is damaged, and never costs the application
// a line of output or its start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "e2e/jvm_application.h"
#include "e2e/launch_support.h"
#include "support/platform_support.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;

class StartupCache : public ::testing::TestWithParam<test::RealRuntime> {
 protected:
  StartupCache() {
    fs::copy_file(ZEMRA_JVM_FIXTURE_JAR, app_.folder() / "probe.jar");
    settings_["JRE Path"] = GetParam().home;
    settings_["Main Class"] = "fixtures.Probe";
    settings_["Class Path"] = "probe.jar";
    settings_["Startup Cache"] = "yes";
    settings_["Product Name"] = "Probe: Suite";
    settings_["Product Code"] = "P-1";
  }
  void SetUp() override {
    if (!test::isInstalled(GetParam())) GTEST_SKIP() << GetParam().home << " is not installed";
  }

  // One start with its trace, and the end of the assembler it started; standard output must
  // be the application's alone.
  ProcessResult run(const std::vector<std::string>& arguments = {"echo", "cached"}) {
    ProcessResult result = runWithoutWaiting(arguments);
    waitForAssemblers();
    return result;
  }
  ProcessResult runWithoutWaiting(const std::vector<std::string>& arguments = {"echo", "cached"}) {
    app_.configure(settings_);
    return app_.runCapturingErrors(arguments);
  }
  void waitForAssemblers() const { test::waitForLockFiles(archiveFolder().string()); }
  // The folder where the cache of this application lies.
  fs::path archiveFolder() const { return cache_.path() / "Probe Suite" / "P-1"; }
  // The caches in place, each by its stem (an archive and an AOT cache of the same inputs are
  // one cache).
  std::set<std::string> caches() const {
    std::set<std::string> found;
    if (!fs::exists(archiveFolder())) return found;
    for (const auto& entry : fs::directory_iterator(archiveFolder())) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".jsa" || extension == ".aot") found.insert(stemOf(entry.path().string()));
    }
    return found;
  }
  static std::string stemOf(const std::string& path) {
    return (fs::path(path).parent_path() / fs::path(path).stem()).string();
  }
  // The file this start used ("using") or began to make ("creating"), from the trace.
  static std::string archiveNamed(const std::string& trace, const std::string& verb) {
    const std::string prefix = "zemra: startup cache: " + verb + " ";
    for (const std::string& line : test::linesOf(trace)) {
      if (line.rfind(prefix, 0) != 0) continue;
      // The path, without a remark in parentheses after it.
      const std::string rest = line.substr(prefix.size());
      return rest.back() == ')' ? rest.substr(0, rest.rfind(" (")) : rest;
    }
    return {};
  }
  // Starts until one uses the cache made for its kind of start (the fixture's short start:
  // the archive; a long first start on 25: the AOT cache, which the start after the archive's
  // first use records for).
  ProcessResult runUntilUsed(const char* extension = ".jsa") {
    ProcessResult result = run();
    for (int start = 0; start < 3 && !uses(result.errors, extension); ++start) result = run();
    return result;
  }
  static bool uses(const std::string& trace, const char* extension = ".jsa") {
    const std::string used = archiveNamed(trace, "using");
    return !used.empty() && fs::path(used).extension() == extension;
  }
  static bool makesAotCache() { return std::string(GetParam().home) == test::kTemurin25.home; }
  // A first start long enough that recording for an AOT cache pays; the archive it makes.
  std::string longFirstStart() {
    const ProcessResult lingered =
        run({"linger", (app_.folder() / "lingered").string(), std::to_string(kLongStartMs)});
    EXPECT_EQ(lingered.exitCode, 0) << lingered.errors;
    const std::string made = archiveNamed(lingered.errors, "creating");
    EXPECT_EQ(fs::path(made).extension(), ".jsa") << lingered.errors;
    return made;
  }
  // Far longer than the fixture's archive takes to assemble, also on a busy machine.
  static constexpr int kLongStartMs = 3000;
  static void expectPlainRun(const ProcessResult& result) {
    EXPECT_EQ(result.output, "[echo]\n[cached]\n") << result.errors;
    EXPECT_EQ(result.exitCode, 0);
  }
  // After a change of the class path: the next start makes a cache other than `earlier`, and
  // the starts after it use the new one, whose path is returned.
  std::string expectNewArchiveAfter(const std::string& earlier) {
    const ProcessResult changed = run();
    expectPlainRun(changed);
    const std::string made = archiveNamed(changed.errors, "creating");
    EXPECT_FALSE(made.empty()) << changed.errors;
    EXPECT_NE(stemOf(made), stemOf(earlier));
    const std::string used = archiveNamed(runUntilUsed().errors, "using");
    EXPECT_EQ(stemOf(used), stemOf(made));
    return used;
  }

  test::TempFolder cache_;
  test::ScopedEnvironment cacheHome_{"XDG_CACHE_HOME", cache_.path().string()};
  test::ScopedEnvironment trace_{"ZEMRA_TRACE", "1"};
  test::Application app_;
  test::ApplicationSettings settings_;
};

TEST_P(StartupCache, FirstStartCreatesTheArchiveAndLaterStartsUseIt) {
  // The first start ends through System.exit: what it recorded is assembled on that road too.
  const ProcessResult first = run({"exit", "0"});
  EXPECT_EQ(first.output, "");
  EXPECT_EQ(first.exitCode, 0);
  const std::string created = archiveNamed(first.errors, "creating");
  ASSERT_FALSE(created.empty()) << first.errors;
  EXPECT_EQ(fs::path(created).parent_path(), archiveFolder());
  EXPECT_TRUE(test::traceHasLine(first.errors, {"startup cache: ", "assembles the cache from"}))
      << first.errors;

  const ProcessResult second = run();
  expectPlainRun(second);
  const std::string used = archiveNamed(second.errors, "using");
  EXPECT_EQ(used, created) << second.errors;
  EXPECT_EQ(caches(), std::set<std::string>{stemOf(created)});
  // On 25 the fixture's start is too short for a recording start to pay: the archive serves.
  if (makesAotCache()) {
    EXPECT_TRUE(test::traceHasLine(
        second.errors, {"startup cache: ", "a recording start would cost more than 2.5 starts"}))
        << second.errors;
    EXPECT_EQ(archiveNamed(run().errors, "using"), created);
  }

  // The runtime's own log, asked for by the user, says that it maps the cache; a log option is
  // no reason for another cache.
  settings_["Virtual Machine Parameters"] = "-Xlog:cds=info";
  const ProcessResult logged = run();
  EXPECT_EQ(archiveNamed(logged.errors, "using"), used) << logged.errors;
  EXPECT_TRUE(test::traceHasLine(logged.output, {"[cds] Opened ", " " + used + "."}))
      << logged.output;
  EXPECT_TRUE(test::contains(logged.output, "[cached]\n"));
}

// The first start decides what the archive holds: one that failed loaded only the classes of
// its failure, and its archive would make every later start slower than without one. What it
// recorded is not kept, on every road a start fails by, and nothing is assembled; an archive
// in use stays.
TEST_P(StartupCache, AStartThatFailsLeavesNoArchive) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
  } failures[] = {
      {"System.exit(7)", {"exit", "7"}, 7},
      {"main throws", {"throw"}, 1},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    const ProcessResult failed = run(failure.arguments);
    EXPECT_EQ(failed.exitCode, failure.exitCode);
    const std::string made = archiveNamed(failed.errors, "creating");
    ASSERT_FALSE(made.empty()) << failed.errors;
    EXPECT_TRUE(test::traceHasLine(
        failed.errors, {"startup cache: ", "made by a start that ended with " +
                                               std::to_string(failure.exitCode) + ", not kept"}))
        << failed.errors;
    waitForAssemblers();
    EXPECT_TRUE(caches().empty());
    EXPECT_FALSE(fs::exists(made + ".new"));
    EXPECT_FALSE(fs::exists(fs::path(made).replace_extension(".classes")));
  }
  // A JVM that is not created writes nothing either.
  settings_["Virtual Machine Parameters"] = "-XX:+NoSuchFlag";
  EXPECT_EQ(run().exitCode, test::kFailureExitCode);
  EXPECT_TRUE(caches().empty());
  settings_["Virtual Machine Parameters"].clear();

  // A sound archive that a failed start used stays for the next start.
  const std::string archive = archiveNamed(runUntilUsed().errors, "using");
  ASSERT_FALSE(archive.empty());
  EXPECT_EQ(run({"throw"}).exitCode, 1);
  EXPECT_EQ(archiveNamed(run().errors, "using"), archive);
}

// A start that records for the AOT cache and then fails leaves nothing to assemble; after
// three such starts no start records again (an application that always fails would pay for
// recording at every start), and the archive serves.
TEST_P(StartupCache, RecordingStartsThatMakeNoAotCacheStopAfterThree) {
  if (!makesAotCache()) GTEST_SKIP() << "the runtime records for no AOT cache";
  const std::string archive = longFirstStart();
  ASSERT_FALSE(archive.empty());
  for (int start = 0; start < 3; ++start) {
    const ProcessResult failed = run({"exit", "7"});
    EXPECT_EQ(failed.exitCode, 7);
    EXPECT_EQ(fs::path(archiveNamed(failed.errors, "creating")).extension(), ".aot")
        << failed.errors;
  }
  const ProcessResult next = run();
  expectPlainRun(next);
  EXPECT_EQ(archiveNamed(next.errors, "using"), archive) << next.errors;
  EXPECT_TRUE(test::traceHasLine(next.errors, {"startup cache: ", "3 recording starts made none"}))
      << next.errors;
  EXPECT_EQ(archiveNamed(run().errors, "using"), archive);
}

// A class path entry that is not there (Debian's groovy lists jars of packages that may be
// missing, as dangling links) counts by its absence: the archive is made and used, and the
// entry coming into being makes a new one.
TEST_P(StartupCache, AMissingClassPathEntryIsPartOfTheArchivesKey) {
  fs::create_symlink(app_.folder() / "gone.jar", app_.folder() / "dangling.jar");
  settings_["Class Path"] = "probe.jar:missing.jar:dangling.jar";
  const ProcessResult used = runUntilUsed();
  expectPlainRun(used);
  const std::string first = archiveNamed(used.errors, "using");
  EXPECT_FALSE(first.empty()) << used.errors;

  fs::copy_file(app_.folder() / "probe.jar", app_.folder() / "missing.jar");
  expectNewArchiveAfter(first);
}

TEST_P(StartupCache, AChangedClassPathEntryMakesANewArchive) {
  const std::string first = archiveNamed(runUntilUsed().errors, "using");
  ASSERT_FALSE(first.empty());
  const fs::path jar = app_.folder() / "probe.jar";
  fs::last_write_time(jar, fs::last_write_time(jar) + std::chrono::seconds(5));
  const std::string second = expectNewArchiveAfter(first);
  // One cache per application and runtime: the one of the earlier class path is gone.
  EXPECT_EQ(caches(), std::set<std::string>{stemOf(second)});
}

// 4 KiB of the middle, size and header unchanged: the runtime maps it without a check and
// crashes.
void overwriteInside(const fs::path& archive) {
  std::mt19937 random(26);
  std::string noise(4096, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(fs::file_size(archive) / 2 / 4096 * 4096));
  file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

// A damaged archive file: the start runs as without it and the archive is made anew.
struct Damage {
  const char* name;
  void (*apply)(const fs::path& archive);
};

const Damage kDamages[] = {
    {"Truncated",
     [](const fs::path& archive) { fs::resize_file(archive, fs::file_size(archive) / 2); }},
    {"Foreign",
     [](const fs::path& archive) { test::writeFile(archive, "not an archive at all\n"); }},
    {"OfAnotherRuntime",
     [](const fs::path& archive) {
       // An archive's header with the format version of no runtime.
       std::string header("\xa8\xab\x0b\xf0\0\0\0\0\x7f\0\0\0", 12);
       test::writeFile(archive, header + std::string(8192, '\0'));
     }},
    {"Overwritten", overwriteInside},
};

TEST_P(StartupCache, ADamagedArchiveIsReplacedAndTheApplicationRuns) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    const std::string archive = archiveNamed(runUntilUsed().errors, "using");
    ASSERT_FALSE(archive.empty());
    damage.apply(archive);
    const ProcessResult damaged = run();
    expectPlainRun(damaged);
    EXPECT_TRUE(test::traceHasLine(damaged.errors, {"startup cache: ", archive, " rejected: "}))
        << damaged.errors;
    EXPECT_FALSE(test::traceHasLine(damaged.errors, {"startup cache: using ", archive}))
        << damaged.errors;
    EXPECT_EQ(archiveNamed(runUntilUsed().errors, "using"), archive);
  }
}

// An application whose starts last long: the start after the archive's first use records, an
// assembler makes the AOT cache, later starts use it; one damaged at an unchanged size is
// refused and made anew.
TEST_P(StartupCache, ALongRunningApplicationGetsAnAotCache) {
  if (!makesAotCache()) GTEST_SKIP() << "the runtime records for no AOT cache";
  longFirstStart();
  const ProcessResult recording = run();
  expectPlainRun(recording);
  const std::string made = archiveNamed(recording.errors, "creating");
  EXPECT_EQ(fs::path(made).extension(), ".aot") << recording.errors;
  const ProcessResult used = run();
  expectPlainRun(used);
  EXPECT_EQ(archiveNamed(used.errors, "using"), made) << used.errors;
  EXPECT_EQ(caches(), std::set<std::string>{stemOf(made)});

  settings_["Virtual Machine Parameters"] = "-Xlog:aot=info";
  const ProcessResult logged = run();
  EXPECT_TRUE(test::contains(logged.output, "Opened AOT cache " + made + ".")) << logged.output;
  settings_["Virtual Machine Parameters"].clear();

  overwriteInside(made);
  const ProcessResult damaged = run();
  expectPlainRun(damaged);
  EXPECT_TRUE(test::traceHasLine(damaged.errors, {"startup cache: ", made, " rejected: "}))
      << damaged.errors;
  EXPECT_EQ(archiveNamed(runUntilUsed(".aot").errors, "using"), made);
}

// A record of the archive's size that is a named pipe would make the start wait for a writer.
TEST_P(StartupCache, ARecordThatIsNoRegularFileIsNotWaitedOn) {
  const std::string archive = archiveNamed(runUntilUsed().errors, "using");
  ASSERT_FALSE(archive.empty());
  const fs::path record = fs::path(archive).replace_extension(".ini");
  fs::remove(record);
  ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
  const ProcessResult result = run();
  expectPlainRun(result);
  EXPECT_TRUE(test::traceHasLine(result.errors, {"startup cache: ", archive, " rejected: "}))
      << result.errors;
}

// Ten first starts at once: all run, one lists its classes, and one cache comes of it.
TEST_P(StartupCache, TenFirstStartsAtOnceMakeOneCache) {
  app_.configure(settings_);
  std::vector<std::future<ProcessResult>> starts;
  for (int start = 0; start < 10; ++start) {
    starts.push_back(std::async(std::launch::async, [this] {
      return app_.runCapturingErrors({"echo", "cached"});
    }));
  }
  int listing = 0;
  for (auto& start : starts) {
    const ProcessResult result = start.get();
    expectPlainRun(result);
    if (test::traceHasLine(result.errors, {"listing the classes this start loads"})) ++listing;
  }
  EXPECT_EQ(listing, 1);
  waitForAssemblers();
  // Ten starts at once on two processors make a long first start: on 25 an AOT cache may follow.
  const ProcessResult after = runUntilUsed();
  expectPlainRun(after);
  const std::string used = archiveNamed(after.errors, "using");
  EXPECT_FALSE(used.empty()) << after.errors;
  EXPECT_EQ(caches(), std::set<std::string>{stemOf(used)});
}

// A start while an assembler still writes (after the class list, and on 25 after the recording
// start) runs, and maps nothing but a file put in place.
TEST_P(StartupCache, AStartDuringTheAssemblyUsesNoHalfMadeFile) {
  for (int start = 0; start < 3; ++start) {
    // On 25 the first start lasts long, so that the next one records for an AOT cache.
    const bool lingers = start == 0 && makesAotCache();
    const ProcessResult recording =
        lingers ? runWithoutWaiting({"linger", (app_.folder() / "lingered").string(),
                                     std::to_string(kLongStartMs)})
                : runWithoutWaiting();
    if (!lingers) expectPlainRun(recording);
    const ProcessResult meanwhile = runWithoutWaiting();
    expectPlainRun(meanwhile);
    const std::string used = archiveNamed(meanwhile.errors, "using");
    if (!archiveNamed(recording.errors, "creating").empty()) {
      EXPECT_TRUE(used.empty() || fs::path(used).extension() == ".jsa") << meanwhile.errors;
    }
    EXPECT_FALSE(test::traceHasLine(meanwhile.errors, {".new"})) << meanwhile.errors;
    waitForAssemblers();
  }
  EXPECT_TRUE(uses(run().errors, makesAotCache() ? ".aot" : ".jsa"));
}

// A runtime maps classes linked ahead of time only for the modules they were linked with: the
// assembler gets the application's module options, and the application's classes come from the
// archive.
TEST_P(StartupCache, TheApplicationsModuleOptionsShapeTheArchive) {
  settings_["Virtual Machine Parameters"] = "--add-modules java.sql";
  ASSERT_TRUE(uses(runUntilUsed().errors));
  settings_["Virtual Machine Parameters"] = "--add-modules java.sql -Xlog:class+load=info";
  const ProcessResult logged = run();
  EXPECT_TRUE(uses(logged.errors)) << logged.errors;
  EXPECT_TRUE(test::traceHasLine(logged.output, {"fixtures.Probe source: shared objects file"}))
      << logged.output;
}

TEST_P(StartupCache, AnUnusableCacheFolderChangesNothingButSpeed) {
  // A file where the cache folder should be: nothing can be made below it, not even by root.
  test::writeFile(cache_.path() / "blocked", "");
  const test::ScopedEnvironment blocked("XDG_CACHE_HOME", (cache_.path() / "blocked").string());
  const ProcessResult result = run();
  expectPlainRun(result);
  EXPECT_TRUE(test::traceHasLine(result.errors, {"startup cache: none, ", "cannot be written"}))
      << result.errors;
}

TEST_P(StartupCache, RedirectedStreamsGetTheApplicationsLinesOnly) {
  settings_["Output File"] = "out.log";
  settings_["Error File"] = "err.log";
  for (int start = 0; start < 3; ++start) {
    const ProcessResult result = run({"streams"});
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.exitCode, 0);
  }
  EXPECT_EQ(test::readFile(app_.folder() / "out.log"), "to standard output\n");
  EXPECT_EQ(test::readFile(app_.folder() / "err.log"), "to standard error\n");
  EXPECT_EQ(caches().size(), 1U);
}

TEST_P(StartupCache, AFolderOnTheClassPathLeavesTheStartAsWithoutTheKey) {
  // The runtime archives classes of JAR files only and fails at exit on a folder.
  settings_["Class Path"] = ZEMRA_JVM_FIXTURE_CLASSES;
  const ProcessResult result = run();
  expectPlainRun(result);
  EXPECT_TRUE(test::traceHasLine(result.errors, {"startup cache: none, ", "is no JAR file"}))
      << result.errors;
  EXPECT_TRUE(caches().empty());
}

INSTANTIATE_TEST_SUITE_P(Installed, StartupCache, ::testing::ValuesIn(test::kRealRuntimes),
                         test::CaseName());

}  // namespace
}  // namespace zemra
