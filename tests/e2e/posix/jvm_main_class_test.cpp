// Main classes and main jars as `java` starts them: each case runs through the launcher and
// through the runtime's own `java` (`java -jar` for a main jar) on the same runtime, and the
// two give the same output and status, except where the launcher's own line is the answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/jvm_application.h"
#include "support/posix/virtual_display.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

using test::ProcessResult;

const std::string kJars = ZEMRA_MAIN_JARS;
const std::string kMains = ZEMRA_MAIN_JAR_FIXTURE_CLASSES;
const std::string kFx = ZEMRA_JAVAFX_FIXTURE_CLASSES;
const std::string kJavaFxParameters =
    std::string("--module-path ") + ZEMRA_OPENJFX_LIB + " --add-modules javafx.controls";

// What the launcher gives where it does not give what `java` gives: its own error line on
// standard output, a text its standard error holds, and the failure's status.
struct LauncherAnswer {
  std::string output;
  std::string errorsHold;
};

struct MainCase {
  const char* name;
  std::vector<const char*> runtimes;        // the runtimes it runs on, by name
  test::ApplicationSettings settings;       // of the launcher, beside "JRE Path"
  std::vector<std::string> javaCommand;     // what `java` is given before the arguments
  std::optional<LauncherAnswer> ownAnswer;  // none: the launcher gives what `java` gives
  bool needsDisplay = false;
};

test::ApplicationSettings mainClass(const std::string& name, const std::string& classPath,
                                    const std::string& vmParameters = {}) {
  test::ApplicationSettings settings;
  settings["Main Class"] = name;
  settings["Class Path"] = classPath;
  settings["Virtual Machine Parameters"] = vmParameters;
  return settings;
}

test::ApplicationSettings mainJar(const std::string& jar, const std::string& mainClassName = {}) {
  test::ApplicationSettings settings;
  settings["Main Class"] = mainClassName;
  settings["Class Path"] = "";
  settings["Main Jar"] = jar;
  return settings;
}

const char* const kBoth[] = {"OpenJdk17", "Temurin25"};

std::vector<MainCase> mainCases() {
  const std::vector<const char*> both(std::begin(kBoth), std::end(kBoth));
  const std::vector<const char*> only17{"OpenJdk17"};
  const std::vector<const char*> only25{"Temurin25"};
  const LauncherAnswer noMainMethod{"", "java.lang.NoSuchMethodError"};
  return {
      {"MainJarWithClassPathAndAddOpens",
       both,
       mainJar(kJars + "/app.jar"),
       {"-jar", kJars + "/app.jar"},
       std::nullopt},
      {"MainJarWithLauncherAgent",
       both,
       mainJar(kJars + "/agent.jar"),
       {"-jar", kJars + "/agent.jar"},
       std::nullopt},
      {"MainJarWithNativeAccess",
       both,
       mainJar(kJars + "/native.jar"),
       {"-jar", kJars + "/native.jar"},
       std::nullopt},
      // A jar's main class is asked for its main before the runtime's preparation, which
      // would end the process with its own line.
      {"MainJarWithoutMainMethod",
       both,
       mainJar(kJars + "/nomain.jar"),
       {"-jar", kJars + "/nomain.jar"},
       noMainMethod},
      // "Main Class" beside a main jar: the jar is on the class path only, as under `java -cp`;
      // its manifest's Class-Path still counts, its Add-Opens does not.
      {"MainClassBesideAMainJar",
       both,
       mainJar(kJars + "/app.jar", "jarapp.Main"),
       {"-cp", kJars + "/app.jar", "jarapp.Main"},
       std::nullopt},
      {"InstanceMain",
       only25,
       mainClass("mains.InstanceMain", kMains),
       {"-cp", kMains, "mains.InstanceMain"},
       std::nullopt},
      {"StaticMainWithoutArguments",
       only25,
       mainClass("mains.NoArgumentMain", kMains),
       {"-cp", kMains, "mains.NoArgumentMain"},
       std::nullopt},
      {"InheritedInstanceMain",
       only25,
       mainClass("mains.InheritedMain", kMains),
       {"-cp", kMains, "mains.InheritedMain"},
       std::nullopt},
      // A main the runtime finds but cannot call: its refusal, as `java` gives it.
      {"InstanceMainWithoutConstructor",
       only25,
       mainClass("mains.PrivateConstructorMain", kMains),
       {"-cp", kMains, "mains.PrivateConstructorMain"},
       std::nullopt},
      // Before 25 only a static main(String[]) is a main: the others are no main at all.
      {"InstanceMainBefore25",
       only17,
       mainClass("mains.InstanceMain", kMains),
       {"-cp", kMains, "mains.InstanceMain"},
       noMainMethod},
      {"ClassWithoutMain",
       both,
       mainClass("fixtures.NoMain", ZEMRA_JVM_FIXTURE_CLASSES),
       {"-cp", ZEMRA_JVM_FIXTURE_CLASSES, "fixtures.NoMain"},
       noMainMethod},
      // A private static main(String[]) is there as written, and `java` 17 refuses it; on 25 it
      // is no main by the rules.
      {"PrivateStaticMainBefore25",
       only17,
       mainClass("mains.PrivateStaticMain", kMains),
       {"-cp", kMains, "mains.PrivateStaticMain"},
       std::nullopt},
      {"PrivateStaticMainFrom25",
       only25,
       mainClass("mains.PrivateStaticMain", kMains),
       {"-cp", kMains, "mains.PrivateStaticMain"},
       LauncherAnswer{"Error: Keine Hauptmethode in der angegebenen Klasse gefunden.\n \n", ""}},
      {"JavaFxApplicationWithoutMain",
       both,
       mainClass("fxapp.FxApplication", kFx, kJavaFxParameters),
       {"--module-path", ZEMRA_OPENJFX_LIB, "--add-modules", "javafx.controls", "-cp", kFx,
        "fxapp.FxApplication"},
       std::nullopt,
       true},
      {"JavaFxApplicationWithMain",
       both,
       mainClass("fxapp.FxApplicationWithMain", kFx, kJavaFxParameters),
       {"--module-path", ZEMRA_OPENJFX_LIB, "--add-modules", "javafx.controls", "-cp", kFx,
        "fxapp.FxApplicationWithMain"},
       std::nullopt,
       true},
      {"JarWithoutMainClass",
       both,
       mainJar(kJars + "/plain.jar"),
       {"-jar", kJars + "/plain.jar"},
       LauncherAnswer{"Error: Main class in der INI-Datei nicht spezifiziert. \n",
                      "The main jar names no main class (no Main-Class in its manifest): " + kJars +
                          "/plain.jar"}},
  };
}

class MainAsJavaFindsIt : public ::testing::TestWithParam<test::RealRuntime> {
 protected:
  MainAsJavaFindsIt() : noLeakCheck_("ASAN_OPTIONS", asanOptionsWithoutLeakCheck()) {}
  void SetUp() override {
    if (!test::isInstalled(GetParam())) GTEST_SKIP() << GetParam().home << " is not installed";
  }

  static std::string asanOptionsWithoutLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string(options != nullptr ? options : "") + ":detect_leaks=0";
  }

  // The program and its arguments, on a display of its own when it needs one.
  static ProcessResult run(const std::string& program, const std::vector<std::string>& arguments,
                           bool needsDisplay) {
    std::optional<test::VirtualDisplay> display;
    if (needsDisplay) display.emplace();
    return test::runProcessCapturingErrors(program, arguments);
  }

  test::ScopedEnvironment noLeakCheck_;
  test::Application app_;
};

TEST_P(MainAsJavaFindsIt, LauncherGivesWhatJavaGives) {
  const std::vector<std::string> arguments{"one", "two words"};
  for (MainCase c : mainCases()) {
    if (std::find_if(c.runtimes.begin(), c.runtimes.end(), [](const char* name) {
          return std::string(name) == GetParam().name;
        }) == c.runtimes.end()) {
      continue;
    }
    SCOPED_TRACE(c.name);
    c.settings["JRE Path"] = GetParam().home;
    app_.configure(c.settings);
    std::vector<std::string> javaArguments = c.javaCommand;
    javaArguments.insert(javaArguments.end(), arguments.begin(), arguments.end());
    const ProcessResult java =
        run(std::string(GetParam().home) + "/bin/java", javaArguments, c.needsDisplay);
    const ProcessResult launcher = run((app_.folder() / "app").string(), arguments, c.needsDisplay);
    if (!c.ownAnswer) {
      EXPECT_EQ(launcher.output, java.output);
      EXPECT_EQ(launcher.errors, java.errors);
      EXPECT_EQ(launcher.exitCode, java.exitCode);
      continue;
    }
    EXPECT_EQ(java.exitCode, 1) << java.output << java.errors;
    EXPECT_EQ(launcher.output, c.ownAnswer->output);
    EXPECT_NE(launcher.errors.find(c.ownAnswer->errorsHold), std::string::npos) << launcher.errors;
    EXPECT_EQ(launcher.exitCode, test::kFailureExitCode);
  }
}

// A damaged jar, and one that is no file: the launcher's line names the jar and the reason, and
// no runtime is started.
TEST_P(MainAsJavaFindsIt, DamagedOrMissingJarEndsTheStart) {
  const std::string jar = (app_.folder() / "damaged.jar").string();
  const std::string whole = test::readFile(kJars + "/app.jar");
  test::writeFile(jar, whole.substr(0, whole.size() - 30));
  for (const auto& [name, reason] :
       {std::pair{"damaged.jar", "no zip archive (no end of central directory)"},
        std::pair{"missing.jar", "No such file or directory"}}) {
    SCOPED_TRACE(name);
    test::ApplicationSettings settings = mainJar(name);
    settings["JRE Path"] = GetParam().home;
    app_.configure(settings);
    const ProcessResult result = app_.runCapturingErrors({});
    EXPECT_EQ(result.output, "Error: Main jar not read: " + (app_.folder() / name).string() + ": " +
                                 reason + " \n");
    EXPECT_EQ(result.exitCode, test::kFailureExitCode);
    const ProcessResult java = test::runProcessCapturingErrors(
        std::string(GetParam().home) + "/bin/java", {"-jar", (app_.folder() / name).string()});
    EXPECT_EQ(java.exitCode, 1);
  }
}

// Asked what would run, the launcher prints `java -jar` with the jar, and the printed command
// run by a shell gives what the launcher gives, manifest and all.
TEST_P(MainAsJavaFindsIt, PrintedCommandOfAMainJarRunsAsTheLauncherRuns) {
  test::ApplicationSettings settings = mainJar(kJars + "/app.jar");
  settings["JRE Path"] = GetParam().home;
  settings["Virtual Machine Parameters"] = "-Xmx64m";
  app_.configure(settings);
  const ProcessResult launched = app_.runCapturingErrors({"one", "two words"});
  ProcessResult printed;
  {
    const test::ScopedEnvironment print("ZEMRA_PRINT_COMMAND", "1");
    printed = app_.run({"one", "two words"});
  }
  EXPECT_EQ(printed.exitCode, 0);
  EXPECT_NE(printed.output.find("  -jar \\\n  " + kJars + "/app.jar \\\n"), std::string::npos)
      << printed.output;
  EXPECT_EQ(printed.output.find("-Djava.class.path="), std::string::npos) << printed.output;
  const ProcessResult shell = test::runProcessCapturingErrors("/bin/sh", {"-c", printed.output});
  EXPECT_EQ(shell.output, launched.output);
  EXPECT_EQ(shell.errors, launched.errors);
  EXPECT_EQ(shell.exitCode, launched.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Installed, MainAsJavaFindsIt, ::testing::ValuesIn(test::kRealRuntimes),
                         test::CaseName());

}  // namespace
}  // namespace zemra
