// The JVM host against the test JVM library: what a real JVM cannot be made to do on demand,
// and, under Wine, the whole run of the Windows build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "e2e/instance_process.h"
#include "e2e/jvm_application.h"
#include "e2e/jvm_scenarios.h"
#include "e2e/launch_support.h"
#include "jvm/runtime_library_folders.h"
#include "platform/environment.h"
#include "support/platform_names.h"
#include "support/platform_support.h"
#include "support/zip_writer.h"
#include "testjvm/test_runtime.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::Application;
using test::ApplicationSettings;
using test::contains;
using test::hasLine;
using test::JavaMain;
using test::kFailureExitCode;
using test::narrow;
using test::ProcessResult;

// A script for the test JVM library: it defines com.example.App with a main(String[]) that prints
// Hello. Tests reuse it whenever only the launcher's own steps matter.
constexpr const char* kMainScript = R"(
class com.example.App
method main ([Ljava/lang/String;)V
  print Hello
)";

// The launcher's error line as the tests expect it: "Error: ", the message, a blank and a newline.
// narrow converts it from UTF-8, so it compares with process output in the native encoding.
std::string errorLine(const std::string& utf8Message) {
  return narrow("Error: " + utf8Message + " \n");
}

// Returns, in order, the rest of each line that starts with prefix, with the prefix cut off; for
// example, prefix "option " on the line "option -Xint" gives "-Xint".
std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line.substr(prefix.size()));
  }
  return found;
}

// Gives the index of the first equal line, or lines.size() when there is none. In an EXPECT_LT
// between two positions, a missing first line fails the check, while a missing second line does
// not.
std::size_t positionOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// An application whose "JRE Path" names a runtime around the test JVM library.
class TestJvmRun : public ::testing::Test {
 protected:
  // Installs the runtime in "jre" and points "JRE Path" at it. It keeps the library's path, which
  // record() needs, so each test calls this before reading the record.
  std::string install(const std::string& script,
                      test::TestJvmVariant variant = test::TestJvmVariant::Complete) {
    library_ = test::installTestRuntime(app_.folder() / "jre", script, variant);
    settings_["JRE Path"] = app_.file("jre");
    return library_;
  }
  ProcessResult run(const std::vector<std::string>& arguments = {}) {
    // Writes the INI file on every run, so settings changed since the last run reach the launcher.
    app_.configure(settings_);
    return app_.run(arguments);
  }
  // The same with the trace on, in the result's `errors`.
  ProcessResult runTraced(const std::vector<std::string>& arguments = {}) {
    // ZEMRA_TRACE is set only for this scope; the launcher started inside it inherits the
    // variable, and the trace shows up in `errors`.
    const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");
    app_.configure(settings_);
    return app_.runCapturingErrors(arguments);
  }
  // Reads the lines that the installed test library wrote about the calls made to it.
  std::vector<std::string> record() const { return test::readTestJvmRecord(library_); }

  Application app_;
  ApplicationSettings settings_;
  std::string library_;
};

TEST_F(TestJvmRun, RunsMainAndWaitsForTheJvmAtShutdown) {
  install(kMainScript);
  const ProcessResult result = run();
  EXPECT_EQ(result.output, "Hello\n");
  EXPECT_EQ(result.exitCode, 0);
  const std::vector<std::string> lines = record();
  EXPECT_TRUE(hasLine(lines, "default-init-args 65537"));
  EXPECT_TRUE(hasLine(lines, "version 65538"));
  EXPECT_TRUE(hasLine(lines, "ignore-unrecognized false"));
  EXPECT_TRUE(hasLine(lines, "find-class com/example/App"));
  // The main thread detaches from the JVM before the JVM is destroyed; positionOf makes the check
  // fail if "detach" is missing.
  EXPECT_LT(positionOf(lines, "detach"), positionOf(lines, "destroy"));
}

// A main jar names the main class and leads the class path; "Class Path" may be left out. On
// Windows the jar is read through the system's own file calls.
TEST_F(TestJvmRun, MainJarNamesTheMainClassAndLeadsTheClassPath) {
  install(kMainScript);
  test::writeFile(app_.folder() / "app.jar",
                  test::zipOf({{"META-INF/MANIFEST.MF", "Main-Class: com.example.App\r\n\r\n"}},
                              "#!/bin/sh\n"));
  // Emptied values drop out of the INI file, so both the main class and the class path have to
  // come from the jar.
  settings_["Main Class"] = "";
  settings_["Class Path"] = "";
  settings_["Main Jar"] = "app.jar";
  const ProcessResult result = run({"a"});
  EXPECT_EQ(result.output, "Hello\n");
  EXPECT_EQ(result.exitCode, 0);
  const std::vector<std::string> lines = record();
  EXPECT_TRUE(hasLine(lines, "find-class com/example/App"));
  const std::vector<std::string> classPath = linesStartingWith(lines, "option -Djava.class.path=");
  ASSERT_EQ(classPath.size(), 1u);
  // More than the bare 7-character name: the launcher passes the jar with a folder in front of it.
  EXPECT_TRUE(classPath[0].size() > 8 && classPath[0].ends_with("app.jar")) << classPath[0];
  // The java command is the jar's path and the command-line arguments, joined by a blank.
  EXPECT_TRUE(hasLine(lines, "option -Dsun.java.command=" + classPath[0] + " a"));
}

// result is what the script's "create" line makes JVM creation return; reason is the UTF-8 text
// the launcher is expected to put after "Reason: ".
struct CreationCase {
  const char* name;
  int result;
  const char* reason;  // UTF-8
};

void PrintTo(const CreationCase& c, std::ostream* out) { *out << c.name; }

class CreationFailure : public TestJvmRun, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreationFailure, NamesTheReasonAndDestroysNothing) {
  // The script is only the "create" line, so creation fails and no class is ever needed.
  install("create " + std::to_string(GetParam().result) + "\n");
  const ProcessResult result = run();
  EXPECT_EQ(result.output,
            errorLine(std::string("JNI exception: konnte die Java VM nicht erzeugen\nReason: ") +
                      GetParam().reason + ".\n"));
  EXPECT_EQ(result.exitCode, kFailureExitCode);
  const std::vector<std::string> lines = record();
  EXPECT_TRUE(hasLine(lines, "create " + std::to_string(GetParam().result)));
  // When creation fails, no JVM exists, and no destroy is begun.
  EXPECT_FALSE(hasLine(lines, "destroy-begin"));
}

// Results -1 to -6 each have a reason of their own; -7 and the positive 1 give an empty reason, so
// the expected line ends in "Reason: .".
INSTANTIATE_TEST_SUITE_P(EachResult, CreationFailure,
                         ::testing::Values(CreationCase{"Error", -1, "unbekannt"},
                                           CreationCase{"Detached", -2,
                                                        "Thread von der VM getrennt"},
                                           CreationCase{"Version", -3, "JNI Versionsfehler"},
                                           CreationCase{"NoMemory", -4, "nicht genug Speicher"},
                                           CreationCase{"Exists", -5, "VM bereits erzeugt"},
                                           CreationCase{"Invalid", -6, "ungültige Argumente"},
                                           CreationCase{"UnknownNegative", -7, ""},
                                           CreationCase{"UnknownPositive", 1, ""}),
                         test::CaseName());

// variant chooses the test library build that lacks the entry point named by missing.
struct ExportCase {
  const char* name;
  test::TestJvmVariant variant;
  const char* missing;  // the entry point that the library lacks
};

void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

class MissingExport : public TestJvmRun, public ::testing::WithParamInterface<ExportCase> {};

// The system's code for a missing export: ERROR_PROC_NOT_FOUND; ENOSYS.
#ifdef _WIN32
constexpr const char* kMissingExportCode = "127";
#else
constexpr const char* kMissingExportCode = "38";
#endif

TEST_P(MissingExport, IsRefusedBeforeAnyThreadStarts) {
  install(kMainScript, GetParam().variant);
  // Traced so that the trace line naming the missing entry point lands in result.errors.
  const ProcessResult result = runTraced();
  EXPECT_EQ(result.output,
            errorLine(std::string("Windows exception: Kann CreateJavaVM JNI nicht finden "
                                  "(Fehlernummer = ") +
                      kMissingExportCode + ").\n"));
  EXPECT_EQ(result.exitCode, kFailureExitCode);
  // The record stays empty: the launcher refuses the library before it calls anything in it.
  EXPECT_TRUE(record().empty());
  // The trace names the entry point; on POSIX the loader's own words, which follow, name it
  // too.
  const std::vector<std::string> traced =
      linesStartingWith(test::linesOf(result.errors),
                        std::string("zemra: JVM library: no ") + GetParam().missing + ": ");
  // Exactly one trace line names the missing entry point; the assertion message shows all of
  // errors when it does not.
  ASSERT_EQ(traced.size(), 1u) << result.errors;
#ifndef _WIN32
  EXPECT_TRUE(contains(traced.front(), std::string("undefined symbol: ") + GetParam().missing))
      << traced.front();
#endif
}

INSTANTIATE_TEST_SUITE_P(
    EitherEntryPoint, MissingExport,
    ::testing::Values(ExportCase{"WithoutCreate", test::TestJvmVariant::WithoutCreate,
                                 "JNI_CreateJavaVM"},
                      ExportCase{"WithoutDefaultArgs", test::TestJvmVariant::WithoutDefaultArgs,
                                 "JNI_GetDefaultJavaVMInitArgs"}),
    test::CaseName());

TEST_F(TestJvmRun, LibraryThatCannotBeLoadedIsNamedWithTheSystemsCode) {
  install(kMainScript);
  // Overwrites the installed library with plain text, so the system cannot load it.
  test::writeFile(library_, "not a library");
  const ProcessResult result = run();
  const std::string prefix = "Error: Konnte Java VM Bibliothek: " + library_ + " (Fehlernummer= ";
  EXPECT_EQ(result.output.substr(0, prefix.size()), prefix) << result.output;
  // The last 16 characters of the output: the end of the message, then the blank and newline that
  // every error line carries.
  EXPECT_EQ(result.output.substr(result.output.size() - 16), ") ncht laden.\n \n") << result.output;
  // The system's code for a file that is no library: ERROR_BAD_EXE_FORMAT; ENOEXEC.
#ifdef _WIN32
  EXPECT_EQ(result.output.substr(prefix.size(), 4), "193)");
#else
  // The code, then the closing parenthesis that follows it.
  EXPECT_EQ(result.output.substr(prefix.size(), 2), "8)");
#endif
  EXPECT_EQ(result.exitCode, kFailureExitCode);
}

TEST_F(TestJvmRun, MissingClassPathCreatesNoJvm) {
  install(kMainScript);
  // Clearing the value drops "Class Path" from the INI file.
  settings_["Class Path"].clear();
  const ProcessResult result = run();
  EXPECT_EQ(result.output, errorLine("Java Class Path war in der INI-Datei nicht angegeben."));
  EXPECT_EQ(result.exitCode, kFailureExitCode);
  // Not even a "create" line: the launcher stops before asking for a JVM.
  EXPECT_TRUE(linesStartingWith(record(), "create").empty());
}

// main prints the launcher's two JVM variables and the search path variable, each as NAME=value.
TEST_F(TestJvmRun, OptionsAndEnvironmentReachTheJvm) {
  install(R"(
class com.example.App
method main ([Ljava/lang/String;)V
  env ZEMRA_JVM_PATH
  env ZEMRA_JVM_HOME
  env )" + std::string(test::kPathVariable) +
          "\n");
  // The list separator joins list entries such as class path and search path entries; it is
  // distinct from kPathSeparator, which separates folders.
  const std::string sep(1, test::kListSeparator);
  test::ScopedEnvironment value("ZEMRA_TEST_VALUE", "expanded");
  std::string searchPath;
  // Reads the current search path, so the expected values can be built around it.
  ASSERT_TRUE(platform::readEnvironmentVariable(test::kPathVariable, searchPath));
  settings_["Library Path"] = "native";
  settings_["System Path"] = "tools";
  settings_["Class Path"] = "app.jar" + sep + "%ZEMRA_TEST_VALUE%";
  // Each token shows a parsing rule. The double blank splits like one blank. "-Xms1:128:128p"
  // arrives as -Xms131072K, and "-Xmx1:64:64t" as -Xmx65536K. The quoted title keeps its blank.
  // %ZEMRA_TEST_VALUE% expands. "-XMX50p\t-Dtab" stays one option, because a tab does not split
  // and only -Xms/-Xmx are rewritten. A reference to an unset variable stays as written.
  settings_["Virtual Machine Parameters"] =
      "-Xms1:128:128p  -Xmx1:64:64t \"-Dapp.title=My App\" -Dapp.value=%ZEMRA_TEST_VALUE% "
      "-XMX50p\t-Dtab -Dunset=%ZEMRA_NOT_SET%";
  const ProcessResult result = run();
  const std::string home = app_.file("jre");
  const std::string bin = app_.file("jre/bin");
#ifdef _WIN32
  // Windows finds native libraries' dependencies along the search path.
  const std::string lib = app_.file("jre/lib");
  const std::string folder = app_.file("");
  // A separator is appended only when the search path is non-empty and does not already end in
  // one, so no empty entry and no doubled separator appear.
  const std::string joinedPath = searchPath.empty() || searchPath.back() == test::kListSeparator
                                     ? searchPath
                                     : searchPath + sep;
  // Windows order: "native", the application folder, ".", the search path, then the runtime's lib
  // folder.
  const std::string libraryPath = "native" + sep + folder + sep + "." + sep + joinedPath + lib;
#else
  // Linux: the runtime's own default follows, here the upstream one (the test library names
  // none of its own).
  const char* ldLibraryPath = std::getenv("LD_LIBRARY_PATH");
  // Linux order: "native", then LD_LIBRARY_PATH when it is set, then the upstream default folders.
  const std::string libraryPath =
      "native:" + (ldLibraryPath != nullptr ? ldLibraryPath + sep : "") +
      std::string(kUpstreamLibraryFolders);
#endif
  // Order of the options: library path, class path, then the parameters in the order written, and
  // sun.java.command last.
  EXPECT_EQ(
      linesStartingWith(record(), "option "),
      (std::vector<std::string>{
          "-Djava.library.path=" + libraryPath, "-Djava.class.path=app.jar" + sep + "expanded",
          "-Xms131072K", "-Xmx65536K", "-Dapp.title=My App", "-Dapp.value=expanded",
          "-XMX50p\t-Dtab", "-Dunset=%ZEMRA_NOT_SET%", "-Dsun.java.command=com.example.App"}));
  // ZEMRA_JVM_PATH is the loaded library and ZEMRA_JVM_HOME the runtime folder. "System Path" is
  // placed ahead of the search path, and the runtime's bin folder after it.
  EXPECT_EQ(result.output, "ZEMRA_JVM_PATH=" + library_ + "\nZEMRA_JVM_HOME=" + home + "\n" +
                               test::kPathVariable + "=tools" + sep + searchPath + sep + bin +
                               "\n");
}

// "-splash:" goes to the runtime's splash library before the JVM is created, never to the JVM;
// the picture stays for the application once `main` runs, and goes when the start fails
// before; a runtime without the library starts all the same.
TEST_F(TestJvmRun, SplashOptionGoesToTheRuntimesSplashLibrary) {
  // splashLibrary says whether a splash library is installed; calls are the lines expected in its
  // call log; a null output means the start is expected to fail.
  struct Case {
    const char* name;
    const char* script;
    bool splashLibrary;
    std::vector<std::string> calls;
    const char* output;
  };
  // Only the last -splash: option counts, so pic.png is shown and other.png never is.
  const std::vector<std::string> shown = {"init", "load-file pic.png",
                                          "file-jar-name pic.png (null)"};
  std::vector<std::string> shownThenClosed = shown;
  shownThenClosed.push_back("close");
  // In "no main class" the script defines only another class, so the start fails after the picture
  // is shown and the picture is closed.
  const Case cases[] = {
      {"main runs", kMainScript, true, shown, "Hello\n"},
      {"no main class", "class com.example.Other\n", true, shownThenClosed, nullptr},
      {"no splash library", kMainScript, false, {}, "Hello\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh folder, so no library or call log carries over; settings_ is shared,
    // but "JRE Path" is set anew each time.
    const test::TempFolder folder;
    library_ = test::installTestRuntime(folder.path() / "jre", c.script);
    // Without a splash library, a path that never exists, so the expected call log reads as empty.
    const fs::path calls = c.splashLibrary ? test::installTestSplashLibrary(folder.path() / "jre")
                                           : folder.path() / "none";
    settings_["JRE Path"] = (folder.path() / "jre").string();
    settings_["Virtual Machine Parameters"] = "-Xmx64m -splash:other.png -splash:pic.png -Dlast=1";
    const ProcessResult result = run();
    EXPECT_EQ(test::linesOf(fs::exists(calls) ? test::readFile(calls) : ""), c.calls);
    const std::vector<std::string> options = linesStartingWith(record(), "option ");
    // No -splash option reaches the JVM, while the options on either side of it do.
    EXPECT_TRUE(linesStartingWith(options, "-splash").empty());
    EXPECT_TRUE(hasLine(options, "-Xmx64m") && hasLine(options, "-Dlast=1"));
    if (c.output != nullptr) {
      EXPECT_EQ(result.output, c.output);
      EXPECT_EQ(result.exitCode, 0);
    } else {
      EXPECT_EQ(result.exitCode, kFailureExitCode);
    }
  }
}

// Far beyond the 32,767 characters that the system's own expansion takes: text without a
// reference stays whole, and references to long values are expanded whole.
TEST_F(TestJvmRun, LongOptionsAndLongValuesArriveWhole) {
  install(kMainScript);
  // Two references to this 20,000-character value expand to 40,000 characters in one option.
  const std::string big(20000, 'b');
  const test::ScopedEnvironment value("ZEMRA_TEST_BIG", big);
  const std::string classPath(40000, 'c');
  const std::string plain = "-Dplain=" + std::string(40000, 'p');
  // The reference to an unset variable stays literal even at the end of 40,000 characters.
  const std::string unset = "-Dunset=" + std::string(40000, 'u') + "%ZEMRA_NOT_SET%";
  settings_["Class Path"] = classPath;
  settings_["Virtual Machine Parameters"] =
      "-Dbig=%ZEMRA_TEST_BIG%%ZEMRA_TEST_BIG% " + plain + " " + unset;
  EXPECT_EQ(run().exitCode, 0);
  EXPECT_EQ(linesStartingWith(record(), "option "),
            (std::vector<std::string>{"-Djava.class.path=" + classPath, "-Dbig=" + big + big, plain,
                                      unset, "-Dsun.java.command=com.example.App"}));
}

// A runtime whose folder's path is longer than the 260 characters of a classic Windows path
// is found, loaded and creates its JVM. (The test JVM library itself finds its script by
// such a path only on Linux, so the trace tells.)
TEST_F(TestJvmRun, RuntimeInAFolderOfALongPathIsUsed) {
  // Two folders of 120 characters, plus the temporary folder and "jre", go past 260 characters;
  // the assertion below confirms it.
  const fs::path deep = app_.folder() / std::string(120, 'a') / std::string(120, 'b');
  library_ = test::installTestRuntime(deep / "jre", kMainScript);
  settings_["JRE Path"] = (deep / "jre").string();
  ASSERT_GT(settings_["JRE Path"].size(), 260u);
  const ProcessResult result = runTraced();
  // Checked through the trace rather than the record, because the test library finds its script by
  // such a path only on Linux.
  EXPECT_TRUE(test::traceHasLine(result.errors, {"JVM library chosen: " + library_}))
      << result.errors;
  EXPECT_TRUE(test::traceHasLine(result.errors, {"JVM: destroyed"})) << result.errors;
}

TEST_F(TestJvmRun, ApplicationFolderIsSetBeforeReferencesAreExpanded) {
  install(R"(
class com.example.App
method main ([Ljava/lang/String;)V
  env ZEMRA_APP_DIR
)");
  // kPathSeparator separates folders within one path, unlike the list separator.
  const std::string sep(1, test::kPathSeparator);
  settings_["Class Path"] = "%ZEMRA_APP_DIR%" + sep + "lib" + sep + "app.jar";
  settings_["Virtual Machine Parameters"] = "-Dapp.home=%ZEMRA_APP_DIR%";
  settings_["Library Path"] = "%ZEMRA_APP_DIR%" + sep + "native";
  // "Arguments" uses both the application folder and the JVM home; the quotes keep the expanded
  // home as one argument.
  settings_["Arguments"] = "--home %ZEMRA_APP_DIR% \"%ZEMRA_JVM_HOME%\"";
  app_.configure(settings_);
  std::string folder = app_.file("");
  folder.pop_back();  // without its final separator
  const test::TempFolder elsewhere;
  // Started from another folder, so ZEMRA_APP_DIR has to be the launcher's folder, not the working
  // directory; the literal command-line argument must stay unexpanded.
  const ProcessResult result = app_.runIn(elsewhere.path().string(), {"%ZEMRA_APP_DIR%"});
  EXPECT_EQ(result.output, "ZEMRA_APP_DIR=" + folder + "\n");
  // "Arguments" sees the launcher's variables too; the command line's arguments stay as given.
  EXPECT_EQ(linesStartingWith(record(), "arg "),
            (std::vector<std::string>{"--home", folder, app_.file("jre"), "%ZEMRA_APP_DIR%"}));
  const std::vector<std::string> options = linesStartingWith(record(), "option ");
  // Four options: library path, class path, -Dapp.home and sun.java.command.
  ASSERT_EQ(options.size(), 4u);
  // Only the start is fixed; what follows "native" depends on the platform.
  EXPECT_EQ(options[0].rfind("-Djava.library.path=" + folder + sep + "native", 0), 0u)
      << options[0];
  EXPECT_EQ(options[1], "-Djava.class.path=" + folder + sep + "lib" + sep + "app.jar");
  EXPECT_EQ(options[2], "-Dapp.home=" + folder);
}

TEST_F(TestJvmRun, ClassPathWildcardAndArgumentFileBecomeOptions) {
  install(kMainScript);
  const std::string dir(1, test::kPathSeparator);
  const std::string sep(1, test::kListSeparator);
  fs::create_directories(app_.folder() / "lib");
  fs::create_directories(app_.folder() / "conf");
  // Two jars whose extensions differ in case and one file that is no jar; both jars and only they
  // enter the class path.
  for (const char* name : {"b.jar", "a.JAR", "notes.txt"}) {
    test::writeFile(app_.folder() / "lib" / name, "");
  }
  // The argument file has a comment line, a "--add-opens value" pair that must arrive joined by
  // "=", a reference to expand and a quoted option with a blank.
  test::writeFile(app_.folder() / "conf" / "jvm.options",
                  "# options\n--add-opens java.base/java.lang=ALL-UNNAMED\n"
                  "-Dhome=%ZEMRA_APP_DIR% \"-Dtitle=My App\"\n");
  std::string folder = app_.file("");
  folder.pop_back();  // without its final separator
  // The jars in the order the folder lists them.
  std::string jars;
  // The expected class path lists the jars in the folder's listing order, each followed by the
  // list separator; "classes" comes last.
  for (const auto& entry : fs::directory_iterator(app_.folder() / "lib")) {
    const std::string name = entry.path().filename().string();
    if (name != "notes.txt") jars += folder + dir + "lib" + dir + name + sep;
  }
  settings_["Class Path"] = "%ZEMRA_APP_DIR%" + dir + "lib" + dir + "*;classes";
  // The quoted "@..." token names an argument file whose lines take its place; "@@x" is no file
  // and arrives as the option "@x".
  settings_["Virtual Machine Parameters"] =
      "-Xint \"@%ZEMRA_APP_DIR%" + dir + "conf" + dir + "jvm.options\" @@x";
  EXPECT_EQ(run().exitCode, 0);
  EXPECT_EQ(
      linesStartingWith(record(), "option "),
      (std::vector<std::string>{"-Djava.class.path=" + jars + "classes", "-Xint",
                                "--add-opens=java.base/java.lang=ALL-UNNAMED", "-Dhome=" + folder,
                                "-Dtitle=My App", "@x", "-Dsun.java.command=com.example.App"}));
}

TEST_F(TestJvmRun, UnreadableArgumentFileFailsAsAnUnknownOptionDoes) {
  install(kMainScript);
  settings_["Virtual Machine Parameters"] = "-Xint @missing.options";
  app_.configure(settings_);
  // Started without the trace; errors still carries the line naming the unread file.
  const ProcessResult result = app_.runCapturingErrors();
  EXPECT_EQ(result.output,
            errorLine("JNI exception: konnte die Java VM nicht erzeugen\nReason: unbekannt.\n"));
  EXPECT_TRUE(contains(result.errors, "Argument file not read: missing.options: "))
      << result.errors;
  EXPECT_EQ(result.exitCode, kFailureExitCode);
  // The launcher gives the creation failure text of an unknown reason, yet no "create" is
  // recorded: it stops before calling the JVM.
  EXPECT_TRUE(linesStartingWith(record(), "create").empty());
}

TEST_F(TestJvmRun, JavaCommandNamesTheMainClassAndTheArgumentsUnexpanded) {
  install(kMainScript);
  const test::ScopedEnvironment value("ZEMRA_TEST_VALUE", "expanded");
  struct Case {
    const char* vmParameters;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"-Xint", {"-Xint", "-Dsun.java.command=com.example.App one two words %ZEMRA_TEST_VALUE%"}},
      // The INI file's own value stands alone.
      {"\"-Dsun.java.command=My App\" -Xint", {"-Dsun.java.command=My App", "-Xint"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vmParameters);
    settings_["Virtual Machine Parameters"] = c.vmParameters;
    // Removing the record between cases leaves only the current run's lines to read.
    fs::remove(test::testJvmRecordPath(library_));
    // The expected java command lists these arguments unexpanded; the second argument keeps its
    // blank.
    EXPECT_EQ(run({"one", "two words", "%ZEMRA_TEST_VALUE%"}).exitCode, 0);
    std::vector<std::string> options = linesStartingWith(record(), "option ");
    // The first option is always the class path, which this test does not check.
    options.erase(options.begin());  // the class path
    EXPECT_EQ(options, c.options);
  }
}

// libraryDefault is the stack size that the script makes the library report as its default;
// threadStack is the size expected for the Java main thread.
struct StackCase {
  const char* name;
  const char* vmParameters;
  int libraryDefault;
  long long threadStack;
};

class StackSize : public TestJvmRun, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackSize, OfTheJavaMainThread) {
  // The "default-stack-size" line goes ahead of the main script, which begins with its own
  // newline.
  install("default-stack-size " + std::to_string(GetParam().libraryDefault) + kMainScript);
  settings_["Virtual Machine Parameters"] = GetParam().vmParameters;
  EXPECT_EQ(run().exitCode, 0);
  EXPECT_EQ(linesStartingWith(record(), "thread-stack "),
            std::vector<std::string>{std::to_string(GetParam().threadStack)});
}

// 4m gives 4,194,304 and 6m gives 6,291,456 bytes. Of two -Xss options the later one wins, and a
// plain number counts as bytes. With no -Xss, or one that cannot be read ("1:2m"), the library's
// default is used.
INSTANTIATE_TEST_SUITE_P(
    Choices, StackSize,
    ::testing::Values(StackCase{"FromXss", "-Xss4m", 2097152, 4194304},
                      StackCase{"LastXssWins", "-Xss3m -Xss6m", 0, 6291456},
                      StackCase{"BytesCountEveryDigit", "-Xss5242880", 0, 5242880},
                      StackCase{"FromTheLibrary", "", 3145728, 3145728},
                      StackCase{"UnreadableXssLeavesTheLibrarys", "-Xss1:2m", 3145728, 3145728}),
    test::CaseName());

// An empty output means no error line is expected; an empty described means no exception is
// expected to be described.
struct LookupCase {
  const char* name;
  const char* script;
  std::vector<std::string> arguments;
  const char* output;  // UTF-8 error text, or empty for none
  const char* described;
};

class MainClassFailure : public TestJvmRun, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(MainClassFailure, EndsTheRunAfterDetaching) {
  install(GetParam().script);
  const ProcessResult result = run(GetParam().arguments);
  // The first character decides: an empty output string expects no output at all.
  EXPECT_EQ(result.output, *GetParam().output ? errorLine(GetParam().output) : "");
  EXPECT_EQ(result.exitCode, kFailureExitCode);
  const std::vector<std::string> lines = record();
  EXPECT_EQ(linesStartingWith(lines, "describe "),
            *GetParam().described ? std::vector<std::string>{GetParam().described}
                                  : std::vector<std::string>{});
  // Every way of failing still detaches the main thread from the JVM.
  EXPECT_TRUE(hasLine(lines, "detach"));
}

// When the JVM leaves an exception pending, the launcher has it described and writes no line of
// its own; "lookup-exceptions no" removes that exception, so the launcher's own message appears.
// The "fail-strings-from" lines make the library fail in the named step. "detach -1" fails the run
// even though main ran and printed nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainClassFailure,
    ::testing::Values(LookupCase{"ClassNotFound",
                                 "class com.example.Other\n",
                                 {},
                                 "Konnte die Hauptklasse com/example/App nicht finden.\n",
                                 "java/lang/NoClassDefFoundError"},
                      LookupCase{"NoMainWithPendingError",
                                 "class com.example.App\n",
                                 {},
                                 "",
                                 "java/lang/NoSuchMethodError"},
                      LookupCase{"NoMainWithoutPendingError",
                                 "lookup-exceptions no\nclass com.example.App\n",
                                 {},
                                 "Keine Hauptmethode in der angegebenen Klasse gefunden.\n",
                                 ""},
                      LookupCase{"MainOfAnotherShape",
                                 "class com.example.App\nmethod main ([Ljava/lang/String;)I\n",
                                 {},
                                 "",
                                 "java/lang/NoSuchMethodError"},
                      LookupCase{"ClassNameNotAString",
                                 "fail-strings-from 1\nclass com.example.App\n",
                                 {},
                                 "Konnte Main Class: com/example/App nicht laden.\n",
                                 ""},
                      LookupCase{"ArgumentsNotAnArray",
                                 "fail-strings-from 2\nclass com.example.App\n"
                                 "method main ([Ljava/lang/String;)V\n",
                                 {"one"},
                                 "",
                                 "java/lang/OutOfMemoryError"},
                      LookupCase{
                          "DetachFails",
                          "detach -1\nclass com.example.App\nmethod main ([Ljava/lang/String;)V\n",
                          {},
                          "",
                          ""}),
    test::CaseName());

TEST_F(TestJvmRun, NativeTextIsDecodedWithTheNativeEncodingOrElseTheDefaultCharset) {
  struct Case {
    const char* scriptLine;
    const char* traceLine;
  };
  const Case cases[] = {
      {"", "zemra: native text: decoded as "},
      {"native-encoding none\n",
       "zemra: native text: the JVM has no sun.jnu.encoding; its default charset decodes native "
       "text"},
      {"native-encoding x-no-such-charset\n",
       "zemra: native text: the JVM cannot decode its sun.jnu.encoding x-no-such-charset; its "
       "default charset decodes native text"}};
  // The second argument is written as escaped UTF-8 bytes and is narrowed to the native encoding
  // when it is passed.
  const std::vector<std::string> arguments{"plain", "Gr\xC3\xBC\xC3\x9F\x65"};
  // install replaces the runtime for each case, but the record is not removed, so it builds up
  // over the three runs.
  for (const Case& c : cases) {
    install(c.scriptLine + std::string(kMainScript));
    const ProcessResult result = runTraced({narrow(arguments[0]), narrow(arguments[1])});
    EXPECT_EQ(result.exitCode, 0) << c.scriptLine;
    EXPECT_TRUE(contains(result.errors, c.traceLine)) << result.errors;
  }
  // The platform's default charset is the native encoding of the test JVM library's runtime.
  const std::vector<std::string> recorded = linesStartingWith(record(), "arg ");
  // All three decoding paths give the same arguments: six "arg" lines, two per run.
  EXPECT_EQ(recorded, (std::vector<std::string>{arguments[0], arguments[1], arguments[0],
                                                arguments[1], arguments[0], arguments[1]}));
}

TEST_F(TestJvmRun, UncaughtExceptionIsDescribedAndTheRunFailsWithOne) {
  install(R"(
class com.example.App
method main ([Ljava/lang/String;)V
  throw java/lang/IllegalStateException broken
)");
  // An empty value drops "Failure Check" from the INI file, so the run is checked both without the
  // setting and with it.
  for (const char* failureCheck : {"", "yes"}) {
    settings_["Failure Check"] = failureCheck;
    const ProcessResult result = run();
    // An uncaught exception ends the run with status 1 and no launcher error line, whether the
    // check is on or off.
    EXPECT_EQ(result.exitCode, 1) << "Failure Check " << failureCheck;
    EXPECT_EQ(result.output, "") << "Failure Check " << failureCheck;
  }
  // One description per run: two runs give two "describe" lines.
  EXPECT_EQ(linesStartingWith(record(), "describe "),
            (std::vector<std::string>{"java/lang/IllegalStateException",
                                      "java/lang/IllegalStateException"}));
}

// Counts the lines equal to line; the restart tests use it to count "destroy" and "exit" lines.
std::size_t countOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(TestJvmRun, RestartCodeRunsTheApplicationOnceMoreWithItsArguments) {
  install(R"(
class com.example.App
method main ([Ljava/lang/String;)V
  exit-unless-file marker 3
)");
  settings_["Restart Exit Code"] = "3";
  const ProcessResult result = run({"one", "two words"});
#ifdef _WIN32
  // The first launcher ends with the restart code once it has started the second one.
  EXPECT_EQ(result.exitCode, 3);
  // The first launcher returns before the second one ends, so the test waits until the second
  // JVM's "destroy" shows in the record.
  ASSERT_TRUE(test::eventually([&] { return countOf(record(), "destroy") == 1; }));
#else
  // The same process runs main once more, and its caller takes the second run's status.
  EXPECT_EQ(result.exitCode, 0);
#endif
  const std::vector<std::string> lines = record();
  EXPECT_EQ(linesStartingWith(lines, "arg "),
            (std::vector<std::string>{"one", "two words", "one", "two words"}));
  // Only the first run exits with the restart code; the record shows "exit 3" once.
  EXPECT_EQ(countOf(lines, "exit 3"), 1u);
}

TEST_F(TestJvmRun, QuickRestartsAtMainsEndStopWithTheErrorLine) {
  install(R"(
class com.example.App
method main ([Ljava/lang/String;)V
  print run
  throw java/lang/IllegalStateException again
)");
  // The restart code is 1, the status of an uncaught exception, so every run asks to restart.
  settings_["Restart Exit Code"] = "1";
  const ProcessResult result = run();
#ifdef _WIN32
  // Each launcher starts the next one; whether the next ones write into this start's standard
  // output is the system's choice (Wine passes its pipe on).
  EXPECT_EQ(result.exitCode, 1);
  // Only the first run's output is certain to reach this pipe.
  EXPECT_EQ(result.output.substr(0, 4), "run\n");
  // Six destroys: the first start plus five restarts.
  EXPECT_TRUE(test::eventually([&] { return countOf(record(), "destroy") == 6; }));
#else
  EXPECT_EQ(result.exitCode, 1);
  std::string runs;
  // Six runs are printed: the first one plus five restarts. Then the error line reports that the
  // launcher stopped restarting.
  for (int i = 0; i < 6; ++i) runs += "run\n";
  EXPECT_EQ(result.output,
            runs + errorLine("Restarted more than 5 times within 60 seconds: the application is "
                             "not started again"));
#endif
}

TEST_F(TestJvmRun, RestartCodeThatIsNoNumberOrForAServiceIsRefused) {
  install(kMainScript);
  // "3x" and "-1" are both refused as no number; a restart code is refused for any application of
  // type service.
  const struct {
    const char* code;
    const char* applicationType;
    const char* line;
  } cases[] = {
      {"3x", "", "Restart Exit Code is not a number: 3x"},
      {"-1", "", "Restart Exit Code is not a number: -1"},
      {"3", "service",
       "Restart Exit Code does not apply to a service: its service manager restarts it"},
  };
  for (const auto& c : cases) {
    settings_["Restart Exit Code"] = c.code;
    // For the first two cases the empty value drops "Application Type" from the INI file.
    settings_["Application Type"] = c.applicationType;
    const ProcessResult result = run();
    EXPECT_EQ(result.exitCode, kFailureExitCode) << c.code;
    EXPECT_EQ(result.output, errorLine(c.line)) << c.code;
  }
}

// "App User Model ID" is the process's own before main runs (Windows: set in UTF-16); Linux has
// no such name and says so in the trace.
TEST_F(TestJvmRun, AppUserModelIdNamesTheApplicationForTheTaskbar) {
  install(R"(
class com.example.App
method main ([Ljava/lang/String;)V
  taskbar-name
)");
  // Wine accepts a name and keeps none: it cannot say which name the process has.
  const auto names = [](const ProcessResult& result, const std::string& name) {
    // Accepts either the expected name or "unknown", the answer Wine gives.
    return result.output == "taskbar name " + name + "\n" ||
           result.output == "taskbar name unknown\n";
  };
  const ProcessResult without = runTraced();
  EXPECT_TRUE(names(without, "none")) << without.output;
  // Without the setting, the trace does not mention the ID at all.
  EXPECT_EQ(without.errors.find("App User Model ID"), std::string::npos) << without.errors;

  // The literal is split so the "e" cannot join the \x9f escape as another hex digit.
  const std::string id =
      "Zemra.Beispiel.Gr\xc3\xb6\xc3\x9f"
      "e";
  settings_["App User Model ID"] = id;
  const ProcessResult result = runTraced();
#ifdef _WIN32
  EXPECT_TRUE(names(result, id)) << result.output;
  EXPECT_NE(result.errors.find("App User Model ID set: " + id), std::string::npos) << result.errors;
#else
  EXPECT_EQ(result.output, "taskbar name none\n");
  EXPECT_NE(result.errors.find("App User Model ID \"" + id + "\" ignored"), std::string::npos)
      << result.errors;
#endif
}

TEST_F(TestJvmRun, NonDaemonThreadKeepsTheProcessInShutdown) {
  // Whether main returns or throws, the JVM waits for the thread before the process ends
  // with the run's result. The thread ends only once DestroyJavaVM has begun.
  struct Case {
    const char* mainEnd;
    int exitCode;
  };
  // main either returns or throws after starting a thread that waits for DestroyJavaVM; an
  // uncaught exception gives status 1.
  for (const Case& c : {Case{"", 0}, Case{"  throw java/lang/IllegalStateException broken\n", 1}}) {
    SCOPED_TRACE(c.mainEnd);
    install(std::string("class com.example.App\nmethod main ([Ljava/lang/String;)V\n"
                        "  thread wait-destroy\n") +
            c.mainEnd);
    // The record is removed, so the positions refer to this case's run only.
    fs::remove(test::testJvmRecordPath(library_));
    EXPECT_EQ(run().exitCode, c.exitCode);
    const std::vector<std::string> lines = record();
    // Shutdown order: destroy begins, the thread ends, then the destroy finishes.
    EXPECT_LT(positionOf(lines, "destroy-begin"), positionOf(lines, "thread-end"));
    EXPECT_LT(positionOf(lines, "thread-end"), positionOf(lines, "destroy"));
    // Checks that "destroy" is present, which the comparisons above do not ensure on their own.
    EXPECT_LT(positionOf(lines, "destroy"), lines.size());
  }
}

TEST_F(TestJvmRun, OutputFileThatCannotBeOpenedLeavesTheStreamAndTheRun) {
  install(kMainScript);
  // The folder does not exist, so the file cannot be opened.
  settings_["Output File"] = app_.file("no-such-folder/out.log");
  const ProcessResult result = run();
  EXPECT_EQ(result.output, "Hello\n");
  EXPECT_EQ(result.exitCode, 0);
  // The failed opening shows only as a described FileNotFoundException; standard output is never
  // redirected, so Hello still arrives.
  EXPECT_EQ(linesStartingWith(record(), "describe "),
            std::vector<std::string>{"java/io/FileNotFoundException"});
  EXPECT_FALSE(hasLine(record(), "set-out"));
}

// The per-user file's "Virtual Machine Parameters" reach the JVM after the INI file's, and
// ZEMRA_USER_FILE names the file for the application.
TEST_F(TestJvmRun, PerUserParametersFollowTheIniFilesAndTheFileIsNamed) {
  install(R"(
class com.example.App
method main ([Ljava/lang/String;)V
  env ZEMRA_USER_FILE
)");
  const test::TempFolder data;
  // The user data variable points at a temporary folder, where the per-user app.ini is placed.
  const test::ScopedEnvironment dataFolder(test::kUserDataVariable, data.path().string());
  test::writeFile(data.path() / "app.ini",
                  "[Java Runtime Environment]\nVirtual Machine Parameters=-Xmx96m\n");
  settings_["Virtual Machine Parameters"] = "-Xmx64m";
  const ProcessResult result = run();
  EXPECT_EQ(result.output, narrow("ZEMRA_USER_FILE=" + data.file("app.ini") + "\n"));
  std::vector<std::string> options = linesStartingWith(record(), "option ");
  ASSERT_GE(options.size(), 3u);
  // After the class path come the INI file's parameters, then the per-user file's.
  EXPECT_EQ(std::vector<std::string>(options.begin() + 1, options.begin() + 3),
            (std::vector<std::string>{"-Xmx64m", "-Xmx96m"}));
}

// With "Log Size Limit" both streams write through the launcher's own stream class into one
// file that rotates between lines; a second start appends and rotates on; a limit that is no
// size ends the start before any JVM.
TEST_F(TestJvmRun, RotatingFilesTakeBothStreamsLineByLine) {
  install(R"(
class com.example.App
method main ([Ljava/lang/String;)V
  print out-1
  eprint err-1
  print out-2
  eprint err-2
)");
  settings_["Output File"] = "app.log";
  settings_["Error File"] = "app.log";
  // 12 bytes hold exactly "out-1\nerr-1\n". The next line, "out-2", would pass the limit, so the
  // file rotates to app.log.1 before that line is written.
  settings_["Log Size Limit"] = "12";
  settings_["Logs Kept"] = "2";
  ASSERT_EQ(run().exitCode, 0);
  EXPECT_EQ(test::readFile(app_.folder() / "app.log.1"), "out-1\nerr-1\n");
  EXPECT_EQ(test::readFile(app_.folder() / "app.log"), "out-2\nerr-2\n");
  // The launcher defines its own stream class in the JVM exactly once.
  EXPECT_EQ(linesStartingWith(record(), "define-class "),
            std::vector<std::string>{"zemra/launcher/LogStream"});
  // The second start finds app.log full, so the first line rotates it to .1 and the old .1 to .2.
  // After two more lines, out-2 rotates again, and "Logs Kept" 2 drops what would become .3. That
  // leaves .2 as the first run's app.log.
  ASSERT_EQ(run().exitCode, 0);
  EXPECT_EQ(test::readFile(app_.folder() / "app.log.2"), "out-2\nerr-2\n");
  EXPECT_EQ(test::readFile(app_.folder() / "app.log"), "out-2\nerr-2\n");
  EXPECT_FALSE(fs::exists(app_.folder() / "app.log.3"));

  // "10MB" is refused; a size is a number, optionally followed by K, M or G.
  settings_["Log Size Limit"] = "10MB";
  fs::remove(test::testJvmRecordPath(library_));
  const ProcessResult refused = run();
  EXPECT_EQ(refused.exitCode, kFailureExitCode);
  EXPECT_EQ(refused.output,
            errorLine("Log Size Limit is not a size (a number of bytes, or of K, M or G): 10MB"));
  // The record file never appears: the start ends before the library is loaded.
  EXPECT_FALSE(fs::exists(test::testJvmRecordPath(library_)));
}

// "Startup Cache" on a runtime of Java 13 or later, at its first start: the runtime lists the
// classes it loads into a file in the user's cache folder (LOCALAPPDATA on Windows), with its
// archive messages off, and at the end the runtime's own `java` is started apart to assemble
// the archive from that list. The test runtime's `java` only shows that it was started (POSIX).
TEST_F(TestJvmRun, StartupCacheListsTheClassesAndStartsTheAssembler) {
#ifdef _WIN32
  constexpr const char* kCacheVariable = "LOCALAPPDATA";
  constexpr const char* kJavaProgram = "java.exe";
#else
  constexpr const char* kCacheVariable = "XDG_CACHE_HOME";
  constexpr const char* kJavaProgram = "java";
#endif
  // Version 21.0.4 meets the Java 13 minimum for "Startup Cache".
  library_ = test::installTestRuntime(app_.folder() / "jre", kMainScript,
                                      test::TestJvmVariant::Complete, test::kTestJvmKind, "21.0.4");
  settings_["JRE Path"] = app_.file("jre");
  // The runtime's base archive, beside its JVM library: a header with a format version.
  test::writeFile(fs::path(library_).parent_path() / "classes.jsa",
                  std::string("\xa2\xab\x0b\xf0\0\0\0\0\x13\0\0\0", 12));
  // The POSIX stub of `java` writes its arguments into this file.
  const fs::path assembled = app_.folder() / "assembler.arguments";
  const fs::path java = app_.folder() / "jre" / "bin" / kJavaProgram;
  fs::create_directories(java.parent_path());
#ifdef _WIN32
  // A file of that name; Wine would run a script as a program of the Linux side.
  test::writeFile(java, "");
#else
  // The stub echoes its arguments into the file and is made executable, so the launcher can start
  // it.
  test::writeFile(java, "#!/bin/sh\necho \"$@\" >'" + assembled.string() + "'\n");
  fs::permissions(java, fs::perms(0755));
#endif
  test::writeFile(app_.folder() / "app.jar", "");
  settings_["Startup Cache"] = "yes";
  // The ":" in the product name is left out of the cache folder's name, which comes out as "My
  // App".
  settings_["Product Name"] = "My: App";
  settings_["Product Code"] = "P-1";
  const test::TempFolder cache;
  const test::ScopedEnvironment cacheFolder(kCacheVariable, cache.path().string());
  const ProcessResult result = runTraced();
  EXPECT_EQ(result.output, "Hello\n");
  const std::vector<std::string> options = linesStartingWith(record(), "option ");
  ASSERT_GE(options.size(), 4u);
  // The first option turns the runtime's archive messages off.
  EXPECT_EQ(options.front(), "-Xlog:cds*=off");
  const std::string prefix = "-XX:DumpLoadedClassList=" + cache.file("My App") +
                             test::kPathSeparator + "P-1" + test::kPathSeparator + "app-";
  // The class list option is second to last; the launcher's exit hook is last.
  const std::string& list = options[options.size() - 2];
  EXPECT_EQ(list.rfind(prefix, 0), 0u) << list;
  EXPECT_EQ(list.substr(list.size() - 8), ".classes");
  // The launcher's exit hook: a list of a start that ends through System.exit with another
  // status than 0 is not kept.
  EXPECT_EQ(options.back(), "exit");
  EXPECT_TRUE(
      test::traceHasLine(result.errors, {"startup cache: creating ", "listing the classes"}))
      << result.errors;
#ifndef _WIN32
  EXPECT_TRUE(test::traceHasLine(result.errors, {"startup cache: ", "assembles the cache from"}))
      << result.errors;
  // The assembler runs apart from the launcher, so the test waits for the cache folder's lock
  // files before it reads the assembler's arguments.
  test::waitForLockFiles((cache.path() / "My App" / "P-1").string());
  // The list file is the option's value: what follows "=".
  const std::string listFile = list.substr(std::string_view("-XX:DumpLoadedClassList=").size());
  EXPECT_TRUE(
      test::contains(test::readFile(assembled), "-Xshare:dump -XX:SharedClassListFile=" + listFile))
      << test::readFile(assembled);
#endif
}

// The scenarios of jvm_scenarios.h on the test JVM library: a script does what the fixture's
// command asks, and main's arguments are the ones its record lists.
class TestJvmLibrarySide : public test::JavaSide {
 public:
  // Always available: the test library comes with the tests.
  std::string absence() const override { return {}; }

  void prepare(const Application& app, ApplicationSettings& settings,
               const std::vector<std::string>& arguments) override {
    // The first argument picks the script; "echo" and no arguments both get a main with no
    // statements.
    const std::string command = arguments.empty() ? "" : arguments.front();
    std::string script = "class com.example.App\nmethod main ([Ljava/lang/String;)V\n";
    if (command == "exit") {
      script += "  exit " + arguments.at(1) + "\n";
    } else if (command == "streams") {
      script += "  print to standard output\n  eprint to standard error\n";
    } else if (command == "lines") {
      // "print-lines" takes the thread count and the line count; "done" is then written to
      // standard error, as the fixture does.
      script += "  print-lines " + arguments.at(1) + " " + arguments.at(2) + "\n  eprint done\n";
    } else if (!command.empty() && command != "echo") {
      // Any other command is recorded as a failure.
      ADD_FAILURE() << "the test JVM library has no script for " << command;
    }
    // Installed anew for each prepare, so the record belongs to this run.
    library_ = test::installTestRuntime(app.folder() / "jre", script);
    settings["JRE Path"] = app.file("jre");
  }

  // The record's call of main names the length of its array, then each element.
  std::optional<std::vector<std::string>> argumentsOfMain(const ProcessResult&) const override {
    // The record line of main's call; what follows the prefix is the length of the array.
    const std::string call = "call com/example/App main ([Ljava/lang/String;)V ";
    const std::vector<std::string> lines = record();
    const auto called = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.compare(0, call.size(), call) == 0;
    });
    if (called == lines.end()) return std::nullopt;
    // Only "arg" lines after the call count, so lines from before main are ignored.
    std::vector<std::string> elements =
        linesStartingWith(std::vector<std::string>(called + 1, lines.end()), "arg ");
    const std::size_t length = std::stoul(called->substr(call.size()));
    // Fewer "arg" lines than the stated length means the run does not show the arguments; extra
    // lines are cut off.
    if (elements.size() < length) return std::nullopt;
    elements.resize(length);
    return elements;
  }

 private:
  std::vector<std::string> record() const { return test::readTestJvmRecord(library_); }

  std::string library_;
};

// The factory that JavaSideCase::make points to; each test gets a fresh side.
std::unique_ptr<test::JavaSide> testJvmLibrarySide() {
  return std::make_unique<TestJvmLibrarySide>();
}

// Runs the shared scenarios of jvm_scenarios.h on the test library side.
INSTANTIATE_TEST_SUITE_P(TestJvm, JavaMain,
                         ::testing::Values(test::JavaSideCase{"Library", &testJvmLibrarySide}),
                         test::CaseName());

}  // namespace
}  // namespace zemra
