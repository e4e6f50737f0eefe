// The launcher against the machine's real Java runtimes: everything a real JVM can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "e2e/jvm_application.h"
#include "e2e/jvm_scenarios.h"
#include "e2e/launch_support.h"
#include "support/posix/virtual_display.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"
#include "support/zip_writer.h"

namespace zemra {
namespace {

using test::Application;
using test::ApplicationSettings;
using test::contains;
using test::JavaMain;
using test::linesOf;
using test::ProcessResult;

// A JVM leaves its memory to the end of the process: in a launcher built with the address
// sanitizer, leaks found at exit are the JVM's, not the launcher's.
std::string asanOptionsWithoutLeakCheck() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string(options != nullptr ? options : "") + ":detect_leaks=0";
}

// The fixtures' main class run through a launcher whose "JRE Path" is the runtime.
class RealRuntime : public ::testing::TestWithParam<test::RealRuntime> {
 protected:
  RealRuntime() : noLeakCheck_("ASAN_OPTIONS", asanOptionsWithoutLeakCheck()) {
    settings_["JRE Path"] = GetParam().home;
    settings_["Main Class"] = "fixtures.Probe";
    settings_["Class Path"] = ZEMRA_JVM_FIXTURE_CLASSES;
  }
  void SetUp() override {
    if (!test::isInstalled(GetParam())) GTEST_SKIP() << GetParam().home << " is not installed";
  }
  ProcessResult run(const std::vector<std::string>& arguments) {
    app_.configure(settings_);
    return app_.run(arguments);
  }
  std::string read(const std::string& name) const { return test::readFile(app_.folder() / name); }

  test::ScopedEnvironment noLeakCheck_;
  Application app_;
  ApplicationSettings settings_;
};

TEST_P(RealRuntime, EnvironmentNamesTheRuntime) {
  std::string searchPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  settings_["System Path"] = "/opt/tools";
  const ProcessResult result = run({"env", "ZEMRA_JVM_PATH", "ZEMRA_JVM_HOME", "PATH"});
  const std::string home = GetParam().home;
  EXPECT_EQ(result.output, "ZEMRA_JVM_PATH=" + home + "/lib/server/libjvm.so\n" +
                               "ZEMRA_JVM_HOME=" + home + "\n" + "PATH=/opt/tools:" + searchPath +
                               ":" + home + "/bin\n");
}

// "Library Path" comes first, and the runtime's own default follows, as the runtime's `java`
// composes it (its fixed folders, the distribution's, LD_LIBRARY_PATH before them): a JNI
// library that the system installed is found as under `java`.
TEST_P(RealRuntime, LibraryPathEndsWithTheRuntimesDefault) {
  const std::optional<std::string> ldLibraryPaths[] = {std::nullopt, "", "/opt/one:/opt/two"};
  for (const std::optional<std::string>& ldLibraryPath : ldLibraryPaths) {
    SCOPED_TRACE(ldLibraryPath.value_or("(LD_LIBRARY_PATH not set)"));
    const test::ScopedEnvironment variable("LD_LIBRARY_PATH", ldLibraryPath);
    const ProcessResult java = test::runProcessCapturingErrors(
        std::string(GetParam().home) + "/bin/java",
        {"-cp", ZEMRA_JVM_FIXTURE_CLASSES, "fixtures.Probe", "property", "java.library.path"});
    ASSERT_EQ(java.exitCode, 0) << java.errors;
    const std::string prefix = "java.library.path=";
    ASSERT_EQ(java.output.rfind(prefix, 0), 0u) << java.output;
    std::cout << "java: " << java.output;

    settings_["Library Path"] = "%ZEMRA_APP_DIR%/native:/opt/vendor/lib";
    const std::string expected = prefix + app_.folder().string() +
                                 "/native:/opt/vendor/lib:" + java.output.substr(prefix.size());
    EXPECT_EQ(run({"property", "java.library.path"}).output, expected);
    // A list that ends in its separator gets no second one.
    settings_["Library Path"] = "/opt/vendor/lib:";
    EXPECT_EQ(run({"property", "java.library.path"}).output,
              prefix + "/opt/vendor/lib:" + java.output.substr(prefix.size()));
  }
}

std::uint64_t physicalMemoryKiB() {
  std::ifstream meminfo("/proc/meminfo");
  std::string label;
  std::uint64_t kib = 0;
  meminfo >> label >> kib;  // "MemTotal: <n> kB"
  return kib;
}

TEST_P(RealRuntime, ApplicationFolderNamesItsFilesFromAnyCurrentFolder) {
  std::filesystem::create_directory_symlink(ZEMRA_JVM_FIXTURE_CLASSES, app_.folder() / "lib");
  settings_["Class Path"] = "%ZEMRA_APP_DIR%/lib";
  settings_["Virtual Machine Parameters"] = "-Dapp.home=%ZEMRA_APP_DIR%";
  app_.configure(settings_);
  const test::TempFolder elsewhere;
  const std::string folder = app_.folder().string();
  EXPECT_EQ(
      app_.runIn(elsewhere.path().string(), {"property", "app.home", "java.class.path", "user.dir"})
          .output,
      "app.home=" + folder + "\njava.class.path=" + folder +
          "/lib\nuser.dir=" + elsewhere.path().string() + "\n");
}

TEST_P(RealRuntime, ToolsNameTheMainClassAndItsArguments) {
  EXPECT_EQ(run({"listed", "one", "two words"}).output,
            "jps fixtures.Probe\njava_command: fixtures.Probe listed one two words\n");
  // A name of the application's own choice stands alone.
  settings_["Virtual Machine Parameters"] = "-Dsun.java.command=MyApplication";
  EXPECT_EQ(run({"listed"}).output, "jps MyApplication\njava_command: MyApplication\n");
}

TEST_P(RealRuntime, MemorySharesGiveTheHeapTheJvmReports) {
  struct Case {
    std::string parameter;
    std::string option;
    std::string maxMemory;  // empty: not checked
  };
  const std::vector<Case> cases{
      {"-Xmx1:64:64p", "-Xmx65536K", "67108864"},
      {"-Xmx1:96:64p", "-Xmx98304K", "100663296"},  // the minimum wins over the maximum
      {"-Xmx50p", "-Xmx" + std::to_string(physicalMemoryKiB() / 2) + "K", ""},
      {"-Xmx64m", "-Xmx64m", "67108864"}};
  for (const Case& c : cases) {
    settings_["Virtual Machine Parameters"] = c.parameter;
    const ProcessResult result = run({"heap"});
    EXPECT_TRUE(contains(result.output, "input " + c.option + "\n")) << c.parameter << "\n"
                                                                     << result.output;
    if (!c.maxMemory.empty()) {
      EXPECT_TRUE(contains(result.output, "maxMemory " + c.maxMemory + "\n")) << c.parameter << "\n"
                                                                              << result.output;
    }
  }
}

// The per-user file's "Virtual Machine Parameters" come after the INI file's: the user's -Xmx
// wins, in the printed command and in the JVM; ZEMRA_USER_FILE names the file, also before it
// exists, so that the application can write it.
TEST_P(RealRuntime, PerUserParametersWinOverTheIniFilesAndTheFileIsNamed) {
  const test::TempFolder config;
  const test::ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path().string());
  const test::ScopedEnvironment inherited("ZEMRA_USER_FILE", "/somewhere/else.ini");
  const std::string userFile = config.file("app.ini");
  settings_["Virtual Machine Parameters"] = "-Xmx64m";
  EXPECT_EQ(run({"env", "ZEMRA_USER_FILE"}).output, "ZEMRA_USER_FILE=" + userFile + "\n");

  test::writeFile(userFile, "[Java Runtime Environment]\nVirtual Machine Parameters=-Xmx96m\n");
  const ProcessResult result = run({"heap"});
  EXPECT_TRUE(contains(result.output, "input -Xmx64m\ninput -Xmx96m\n")) << result.output;
  EXPECT_TRUE(contains(result.output, "maxMemory 100663296\n")) << result.output;
  const test::ScopedEnvironment print("ZEMRA_PRINT_COMMAND", "1");
  const std::string printed = run({}).output;
  EXPECT_TRUE(contains(printed, "  -Xmx64m \\\n  -Xmx96m \\\n")) << printed;
}

TEST_P(RealRuntime, XssSetsTheStackOfTheJavaMainThread) {
  // 200000 calls need far more than the library's default of 1 MiB, and fit in 64 MiB.
  settings_["Virtual Machine Parameters"] = "-Xss64m";
  EXPECT_EQ(run({"recurse", "200000"}).output, "reached\n");
  settings_["Virtual Machine Parameters"] = "";
  EXPECT_EQ(run({"recurse", "200000"}).output, "overflow\n");
}

TEST_P(RealRuntime, XssBelowTheRuntimesMinimumIsRefusedByTheJvm) {
  // The Java main thread keeps a stack the JVM can start on: the JVM itself names the bad
  // value, and the launcher ends on its error path rather than by a signal.
  for (const char* tooSmall : {"-Xss16k", "-Xss1k"}) {
    SCOPED_TRACE(tooSmall);
    settings_["Virtual Machine Parameters"] = tooSmall;
    app_.configure(settings_);
    const ProcessResult result = app_.runCapturingErrors({"echo"});
    EXPECT_EQ(result.exitCode, test::kFailureExitCode) << result.output << result.errors;
    EXPECT_TRUE(contains(result.output + result.errors, "stack size specified is too small"))
        << result.output << result.errors;
    EXPECT_TRUE(contains(result.output, "Error: JNI exception: ")) << result.output;
  }
}

TEST_P(RealRuntime, QuotedParameterIsOneOptionAndReferencesAreExpanded) {
  test::ScopedEnvironment value("ZEMRA_TEST_VALUE", "expanded value");
  settings_["Virtual Machine Parameters"] =
      "\"-Dapp.title=My App\"  -Dapp.value=%ZEMRA_TEST_VALUE%";
  EXPECT_EQ(run({"property", "app.title", "app.value"}).output,
            "app.title=My App\napp.value=expanded value\n");
}

// One file named by both settings, also spelled differently: the two streams share it and
// every line of both arrives, in the order written.
TEST_P(RealRuntime, OneFileForBothStreamsKeepsEveryLine) {
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    expected += "output " + std::to_string(i) + "\nerror " + std::to_string(i) + "\n";
  }
  for (const char* errorFile : {"both.log", "./both.log"}) {
    SCOPED_TRACE(errorFile);
    test::writeFile(app_.folder() / "both.log", "earlier content that must go\n");
    settings_["Output File"] = "both.log";
    settings_["Error File"] = errorFile;
    const ProcessResult result = run({"interleave", "200"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(read("both.log"), expected);
  }
}

// Every line written before the JVM crashes is in the rotated files.
TEST_P(RealRuntime, RotatedFilesKeepEveryLineBeforeACrash) {
  // The JVM's own crash handler writes its report, not the address sanitizer's of its build.
  const test::ScopedEnvironment jvmHandlesTheCrash(
      "ASAN_OPTIONS", asanOptionsWithoutLeakCheck() + ":handle_segv=0");
  settings_["Output File"] = "app.log";
  settings_["Log Size Limit"] = "4K";
  settings_["Virtual Machine Parameters"] = "-XX:ErrorFile=" + app_.file("hs_err.log");
  const ProcessResult result = run({"crash", "1000"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(app_.folder() / "hs_err.log"));
  std::vector<std::string> lines;
  for (const auto& file : test::rotatedLogs(app_.folder())) {
    for (const std::string& line : linesOf(test::readFile(file))) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 1000u);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], "line " + std::to_string(i));
}

TEST_P(RealRuntime, UncaughtExceptionPrintsItsTraceAndTheRunFailsWithOne) {
  settings_["Error File"] = "err.log";
  const ProcessResult result = run({"throw"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "");
  const std::string trace = read("err.log");
  EXPECT_TRUE(contains(trace,
                       "java.lang.IllegalStateException: broken on purpose\n"
                       "\tat fixtures.Probe.main("))
      << trace;
}

TEST_P(RealRuntime, RestartCodeStartsTheApplicationAgainAsItWasStarted) {
  settings_["Restart Exit Code"] = "3";
  app_.configure(settings_);
  const test::TempFolder elsewhere;
  const ProcessResult result =
      app_.runIn(elsewhere.path().string(), {"restart-once", "marker", "3", "two words"});
  const std::string run = "[restart-once]\n[marker]\n[3]\n[two words]\nfolder " +
                          elsewhere.path().string() + "\nZEMRA_RESTARTS unset\n";
  // The caller waits for the second run and takes its status; nothing of the first is open.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, run + run + "second run\n");
}

TEST_P(RealRuntime, QuickRestartsEndWithTheErrorLine) {
  settings_["Restart Exit Code"] = "3";
  app_.configure(settings_);
  const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");
  const ProcessResult result = app_.runCapturingErrors({"exit", "3"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.output,
            "Error: Restarted more than 5 times within 60 seconds: the application is not "
            "started again \n");
  const auto lines = linesOf(result.errors);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return contains(line, "restart: the application ended");
                          }),
            5);
}

TEST_P(RealRuntime, NonDaemonThreadKeepsTheProcessAliveAfterMain) {
  // The thread's file is there only when the JVM waited for it before the process ended.
  struct Case {
    const char* mainEnd;
    int exitCode;
  };
  for (const Case& c : {Case{"return", 0}, Case{"throw", 1}}) {
    SCOPED_TRACE(c.mainEnd);
    std::filesystem::remove(app_.folder() / "late.txt");
    const ProcessResult result = run({"linger", app_.file("late.txt"), "300", c.mainEnd});
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(read("late.txt"), "written after main returned");
  }
}

TEST_P(RealRuntime, FailedStartSaysWhyAndEndsWithTheFailureCode) {
  // The launcher's error line on standard output; where the JVM describes the failure, its
  // description in the error file.
  struct Case {
    const char* name;
    const char* mainClass;  // null: the fixture's
    const char* classPath;  // null: the fixture's
    const char* vmParameters;
    const char* output;
    const char* description;  // null: no error file
  };
  const Case cases[] = {
      {"missing class", "fixtures.Missing", nullptr, "",
       "Error: Konnte die Hauptklasse fixtures/Missing nicht finden.\n \n",
       "java.lang.NoClassDefFoundError: fixtures/Missing"},
      {"class without main", "fixtures.NoMain", nullptr, "", "", "java.lang.NoSuchMethodError"},
      {"unknown option", nullptr, nullptr, "-XX:+NoSuchOptionAnywhere",
       "Error: JNI exception: konnte die Java VM nicht erzeugen\nReason: ungültige Argumente.\n \n",
       nullptr},
      {"no class path", nullptr, "", "",
       "Error: Java Class Path war in der INI-Datei nicht angegeben. \n", nullptr}};
  const ApplicationSettings fixture = settings_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_ = fixture;
    if (c.mainClass != nullptr) settings_["Main Class"] = c.mainClass;
    if (c.classPath != nullptr) settings_["Class Path"] = c.classPath;
    settings_["Virtual Machine Parameters"] = c.vmParameters;
    if (c.description != nullptr) settings_["Error File"] = "err.log";
    std::filesystem::remove(app_.folder() / "err.log");
    const ProcessResult result = run({});
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.exitCode, test::kFailureExitCode);
    if (c.description != nullptr) {
      EXPECT_TRUE(contains(read("err.log"), c.description)) << read("err.log");
    }
  }
}

TEST_P(RealRuntime, FixedArgumentsComeBeforeTheCommandLines) {
  const test::ScopedEnvironment place("ZEMRA_TEST_PLACE", "two words");
  settings_["Arguments"] = "echo \"%ZEMRA_TEST_PLACE%\" \"it's here\" -Da=\"b c\"";
  const ProcessResult result = run({"given", "x y", "%ZEMRA_TEST_PLACE%"});
  EXPECT_EQ(result.output,
            "[echo]\n[two words]\n[it's here]\n[-Da=\"b]\n[c\"]\n[given]\n[x y]\n"
            "[%ZEMRA_TEST_PLACE%]\n")
      << "the command line's arguments are not expanded";
  EXPECT_EQ(result.exitCode, 0);
}

// A "JRE Path" through a variable; one that expands to nothing, or names a variable that is
// not set, leaves the search to the next source, here a private runtime beside the launcher.
TEST_P(RealRuntime, JrePathNamesTheRuntimeThroughAVariable) {
  std::filesystem::create_directory_symlink(GetParam().home, app_.folder() / "jre");
  settings_["JRE Path"] = "%ZEMRA_TEST_JRE%";
  app_.configure(settings_);
  const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");
  const std::string home = GetParam().home;
  const std::string privateHome = (app_.folder() / "jre").string();
  const struct {
    const char* name;
    std::optional<std::string> value;
    std::string library;
  } cases[] = {
      {"set", home, home + "/lib/server/libjvm.so"},
      {"set to a folder with a final separator", home + "/", home + "/lib/server/libjvm.so"},
      {"empty", "", privateHome + "/lib/server/libjvm.so"},
      {"not set", std::nullopt, privateHome + "/lib/server/libjvm.so"},
  };
  for (const auto& c : cases) {
    const test::ScopedEnvironment variable("ZEMRA_TEST_JRE", c.value);
    const ProcessResult result = app_.runCapturingErrors({"echo"});
    EXPECT_EQ(result.output, "[echo]\n") << c.name << ": " << result.errors;
    EXPECT_EQ(test::chosenLibrary(result.errors), c.library) << c.name;
  }
}

// Asked what would run, the launcher names the runtime and prints the command, one word a
// line, and ends without creating a JVM; the command run by a shell gives what the launcher
// gives.
TEST_P(RealRuntime, PrintedCommandRunsTheSameApplicationInAShell) {
  settings_["Arguments"] = "echo \"it's here\"";
  settings_["Virtual Machine Parameters"] = "-Xmx64m -Dapp.name=\"My App\"";
  const std::string expected = "[echo]\n[it's here]\n[a b]\n";
  ASSERT_EQ(run({"a b"}).output, expected);
  const test::ScopedEnvironment print("ZEMRA_PRINT_COMMAND", "1");
  const std::string home = GetParam().home;
  for (const char* type : {"", "service"}) {
    settings_["Application Type"] = type;
    const ProcessResult printed = run({"a b"});
    EXPECT_EQ(printed.exitCode, 0) << type;
    const std::vector<std::string> lines = linesOf(printed.output);
    ASSERT_EQ(lines.size(), 11U) << type << ":\n" << printed.output;
    EXPECT_EQ(lines[0], "# runtime home: " + home);
    EXPECT_EQ(lines[1], "# JVM library: " + home + "/lib/server/libjvm.so");
    EXPECT_EQ(lines[2], home + "/bin/java \\");
    EXPECT_EQ(lines[3], std::string("  -Djava.class.path=") + ZEMRA_JVM_FIXTURE_CLASSES + " \\");
    EXPECT_EQ(lines[4], "  -Xmx64m \\");
    EXPECT_EQ(lines[5], "  '-Dapp.name=My App' \\");
    EXPECT_EQ(lines[6], "  '-Dsun.java.command=fixtures.Probe echo it'\\''s here a b' \\");
    EXPECT_EQ(lines[7], "  fixtures.Probe \\");
    EXPECT_EQ(lines[8], "  echo \\");
    EXPECT_EQ(lines[9], "  'it'\\''s here' \\");
    EXPECT_EQ(lines[10], "  'a b'");
    EXPECT_EQ(test::runProcess("/bin/sh", {"-c", printed.output}).output, expected) << type;
  }
}

// The splash screen as java shows it, from "-splash:" and from a main jar's
// "SplashScreen-Image": the runtime's splash library shows the picture before the JVM starts,
// the application finds it through java.awt.SplashScreen, and the JVM never sees the option
// (it would refuse it). Each case runs through the launcher and through java, on a display of
// its own; the screens are kept as PNG files in the test's folder.
TEST_P(RealRuntime, SplashScreenShowsAsUnderJava) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    bool mainJar;       // started as the jar app.jar, whose manifest names the picture
    const char* shows;  // what the application reports, after the picture's URL
  };
  const std::string picture = test::readFile(ZEMRA_SPLASH_PICTURE);
  const std::string folder = app_.folder().string();
  const Case cases[] = {
      {"option", {"-splash:splash.png"}, false, "file:/splash.png 240x120 centre 2a7ab0"},
      {"missing", {"-splash:missing.png"}, false, nullptr},
      {"last-option-wins", {"-splash:splash.png", "-splash:"}, false, nullptr},
      {"main-jar", {}, true, "jar:file:/app.jar!/splash.png 240x120 centre 2a7ab0"},
      {"option-over-main-jar",
       {"-splash:other.png"},
       true,
       "file:/other.png 120x240 centre 2a7ab0"},
      {"empty-option-over-main-jar", {"-splash:"}, true, nullptr},
  };
  const test::VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  test::writeFile(app_.folder() / "splash.png", picture);
  ASSERT_EQ(std::system(
                ("convert " + folder + "/splash.png -rotate 90 " + folder + "/other.png").c_str()),
            0);
  const std::string probe = std::string(ZEMRA_JVM_FIXTURE_CLASSES) + "/fixtures/SplashProbe.class";
  test::writeFile(app_.folder() / "app.jar",
                  test::zipOf({{"META-INF/MANIFEST.MF",
                                "Manifest-Version: 1.0\r\nMain-Class: fixtures.SplashProbe\r\n"
                                "SplashScreen-Image: splash.png\r\n\r\n"},
                               {"fixtures/SplashProbe.class", test::readFile(probe)},
                               {"splash.png", picture}}));
  const std::string java = std::string(GetParam().home) + "/bin/java";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string screen = (std::filesystem::current_path() /
                                ("splash-" + std::string(GetParam().name) + "-" + c.name))
                                   .string();
    settings_["Virtual Machine Parameters"].clear();
    for (const std::string& option : c.options)
      settings_["Virtual Machine Parameters"] += option + " ";
    settings_["Main Class"] = c.mainJar ? "" : "fixtures.SplashProbe";
    settings_["Class Path"] = c.mainJar ? "" : ZEMRA_JVM_FIXTURE_CLASSES;
    settings_["Main Jar"] = c.mainJar ? "app.jar" : "";
    const ProcessResult launched = run({screen + ".png"});
    std::vector<std::string> javaArguments = c.options;
    if (c.mainJar) {
      javaArguments.insert(javaArguments.end(), {"-jar", "app.jar"});
    } else {
      javaArguments.insert(javaArguments.end(),
                           {"-cp", ZEMRA_JVM_FIXTURE_CLASSES, "fixtures.SplashProbe"});
    }
    javaArguments.push_back(screen + "-java.png");
    const ProcessResult reference = test::runProcess(java, javaArguments, folder);
    EXPECT_EQ(launched.output, reference.output);
    EXPECT_EQ(launched.exitCode, 0);
    std::string expected = "none\n";
    if (c.shows != nullptr) {
      expected = std::string("splash ") + c.shows + "\n";
      expected.insert(expected.find(":/") + 1, folder);
    }
    EXPECT_EQ(launched.output, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Installed, RealRuntime, ::testing::ValuesIn(test::kRealRuntimes),
                         test::CaseName());

// The scenarios of jvm_scenarios.h on a real runtime: the fixture itself runs, and main's
// arguments are the ones it echoes.
class RealRuntimeSide : public test::JavaSide {
 public:
  explicit RealRuntimeSide(const test::RealRuntime& runtime) : runtime_(runtime) {}

  std::string absence() const override {
    return test::isInstalled(runtime_) ? std::string()
                                       : runtime_.home + std::string(" is not installed");
  }

  void prepare(const Application&, ApplicationSettings& settings,
               const std::vector<std::string>&) override {
    settings["JRE Path"] = runtime_.home;
    settings["Main Class"] = "fixtures.Probe";
    settings["Class Path"] = ZEMRA_JVM_FIXTURE_CLASSES;
  }

  std::optional<std::vector<std::string>> argumentsOfMain(
      const ProcessResult& result) const override {
    if (result.output == "no arguments: an array of length 0\n") return std::vector<std::string>{};
    std::vector<std::string> arguments;
    for (const std::string& line : linesOf(result.output)) {
      if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
      arguments.push_back(line.substr(1, line.size() - 2));
    }
    // An echo shows its command at least.
    if (arguments.empty()) return std::nullopt;
    return arguments;
  }

 private:
  const test::RealRuntime& runtime_;
  test::ScopedEnvironment noLeakCheck_{"ASAN_OPTIONS", asanOptionsWithoutLeakCheck()};
  // The bytes of a UTF-8 locale: without a locale (a minimal system, a service) the runtime
  // reads arguments as ASCII, through the launcher as through `java`.
  test::ScopedEnvironment utf8_{"LC_ALL", "C.UTF-8"};
};

template <const test::RealRuntime& kRuntime>
std::unique_ptr<test::JavaSide> realRuntimeSide() {
  return std::make_unique<RealRuntimeSide>(kRuntime);
}

const test::JavaSideCase kRealRuntimeSides[] = {
    {test::kOpenJdk17.name, &realRuntimeSide<test::kOpenJdk17>},
    {test::kTemurin25.name, &realRuntimeSide<test::kTemurin25>},
};

INSTANTIATE_TEST_SUITE_P(Installed, JavaMain, ::testing::ValuesIn(kRealRuntimeSides),
                         test::CaseName());

}  // namespace
}  // namespace zemra
