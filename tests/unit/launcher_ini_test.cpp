/*
 * Tests how the launcher finds its INI file from the executable's path, how it splits list values,
 * and how INI text becomes LaunchSettings and RuntimeRequirements. The LauncherSettings fixture
 * writes each case's text to app.ini in a temporary folder. It loads that file together with a
 * per-user file, looked up under a second temporary folder that APPDATA and XDG_CONFIG_HOME both
 * point to. It then derives the runtime requirements from the loaded runtime section. Tests that
 * load more than once call reset() between loads. The later tests follow the settings further:
 * into the fixed arguments of the main call, the key table, and the trace of the per-user file.
 */
#include "config/launcher_ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <variant>

#include "config/user_ini.h"
#include "jvm/jvm_environment.h"
#include "launcher/stage_inputs.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "support/captured_output.h"
#include "support/platform_names.h"
#include "support/runtime_settings.h"
#include "support/test_support.h"

namespace zemra {
namespace {

using test::ScopedEnvironment;
using test::TempFolder;
using test::writeFile;

// The whole-path rule cuts at the last dot anywhere in the path, not only in the file name, and
// reports failure when there is none. For C:\\app.files\\launcher the last dot sits in a folder
// name, so everything from it on is replaced and the INI path becomes C:\\app.ini, one folder up.
TEST(LauncherIniPath, WholePathRuleTakesTheLastDotOfThePath) {
  struct Case {
    const char* executable;
    // What iniPathFromWholePath is expected to return; ini is the expected output, empty for the
    // case that forms nothing.
    bool formed;
    const char* ini;
  };
  const Case cases[] = {
      {"C:\\Apps\\App.Launcher.exe", true, "C:\\Apps\\App.Launcher.ini"},
      {"C:\\app.files\\launcher", true, "C:\\app.ini"},
      {"C:\\Apps\\tool.exe", true, "C:\\Apps\\tool.ini"},
      {"C:\\Apps\\launcher", false, ""},
  };
  for (const Case& c : cases) {
    std::string ini;
    // ini starts empty, so the failing case also checks that nothing is written into it.
    EXPECT_EQ(iniPathFromWholePath(c.executable, ini), c.formed) << c.executable;
    EXPECT_EQ(ini, c.ini) << c.executable;
  }
}

// The file-name rule only looks for a dot in the last path component. The dot in my.tools is
// ignored, app.v2.bin loses only .bin, and a name without a dot, such as app, gets .ini appended.
TEST(LauncherIniPath, FileNameRuleKeepsTheFolder) {
  const char* const cases[][2] = {
      {"/home/u/.local/bin/app", "/home/u/.local/bin/app.ini"},
      {"/opt/tool/app.sh", "/opt/tool/app.ini"},
      {"/opt/my.tools/app.v2.bin", "/opt/my.tools/app.v2.ini"},
      {"app", "app.ini"},
  };
  // Cases are written with slashes and turned into the platform's separator, so one table serves
  // both platforms; with a backslash separator, /opt/tool/app.sh becomes \opt\tool\app.sh.
  auto withSeparators = [](std::string path) {
    std::replace(path.begin(), path.end(), '/', test::kPathSeparator);
    return path;
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iniPathFromFileName(withSeparators(c[0])), withSeparators(c[1])) << c[0];
  }
}

// splitText cuts at every separator, so in each case n separators give n+1 pieces. An empty text
// gives one empty piece, ";" gives two, and the blanks around " 1.5 " stay.
TEST(SplitText, KeepsEmptyPiecesAndTrimsNothing) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"1.6;1.5", {"1.6", "1.5"}},      {"1.6;", {"1.6", ""}}, {"", {""}},
      {"1.5;;1.6", {"1.5", "", "1.6"}}, {";", {"", ""}},       {" 1.5 ; 1.6", {" 1.5 ", " 1.6"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitText(c.text, ";"), c.pieces) << c.text;
}

// Loads the settings of an INI file written from `content`, with the per-user folder in a
// temporary folder of its own.
// The per-user file is named after the executable: "unit_tests.ini".
class LauncherSettings : public testing::Test {
 protected:
  // Returns false when the loaded settings lack a main class. The executable is given as
  // unit_tests.exe, which names the per-user file, while app.ini is the file actually read.
  bool load(const std::string& content) {
    writeFile(folder_.path() / "app.ini", content);
    settings_ = test::loadSettingsWithUserFile(executableAt(folder_.file("unit_tests.exe")),
                                               folder_.file("app.ini"));
    // Requirements are rebuilt on every load from the runtime part of the settings, so they always
    // match settings_.
    requirements_ = runtimeRequirementsOf(settings_.runtime);
    return !missingMainClass(settings_);
  }

  TempFolder folder_;
  // The per-user data folder, kept apart from folder_ so that per-user files never mix with the
  // launcher INI.
  TempFolder userData_;
  // Members are built in declaration order, so userData_ exists before these read its path; they
  // are destroyed first, which puts the variables back as they were.
  ScopedEnvironment appData_{"APPDATA", userData_.path().string()};
  ScopedEnvironment configHome_{"XDG_CONFIG_HOME", userData_.path().string()};
  void reset() { settings_ = LaunchSettings{}; }
  LaunchSettings settings_;
  RuntimeRequirements requirements_;
};

// A missing Main Class makes load return false. reportFailure writes the message to standard
// output, with a blank before the newline, and the other keys of the file are read all the same.
TEST_F(LauncherSettings, MissingMainClassIsTheOnlyStartUpError) {
  EXPECT_FALSE(load("[Java Runtime Environment]\nSystem Path=C:\\Tools\n"));
  test::CapturedOutput output(test::CapturedOutput::kStandardOutput);
  reportFailure(*missingMainClass(settings_));
  EXPECT_EQ(output.text(), "Error: Main class in der INI-Datei nicht spezifiziert. \n");
  EXPECT_EQ(settings_.jvm.systemPath, "C:\\Tools") << "the file is read whole, once";
}

// Only Main Class is set, so every other value is its default. There are no version bounds and no
// preferred versions, JDK and JRE are both accepted with favouring on, Sun is accepted and
// favoured, and JRockit is neither.
TEST_F(LauncherSettings, DefaultsOfAnEmptyFile) {
  ASSERT_TRUE(load("[Java Runtime Environment]\nMain Class=App\n"));
  EXPECT_EQ(settings_.application.mainClass, "App");
  EXPECT_EQ(requirements_.jvmType, JvmType::Default);
  EXPECT_EQ(requirements_.minVersion.count, 0);
  EXPECT_EQ(requirements_.maxVersion.count, 0);
  EXPECT_EQ(requirements_.maxVersion.components[0], 0) << "a missing maximum admits no runtime";
  EXPECT_TRUE(requirements_.preferredVersions.empty()) << "no empty entry that prefers version 0";
  EXPECT_TRUE(requirements_.acceptJdk && requirements_.acceptJre && requirements_.favorMode);
  EXPECT_TRUE(requirements_.acceptSun && requirements_.favorSun);
  EXPECT_FALSE(requirements_.acceptJRockit || requirements_.favorJRockit);
  EXPECT_FALSE(settings_.application.isService || settings_.jvm.failureCheck ||
               settings_.application.overrideWorkingDir);
}

// One file with every section sets each field. The dots of the main class become slashes, and
// Minimum Version=any becomes a bound of four components. The maximum 1.6 gets 65535 as its third
// component, the empty entry between the preferred versions is kept, and the trailing semicolon of
// System Path stays.
TEST_F(LauncherSettings, EveryKeyLandsInItsField) {
  ASSERT_TRUE(
      load("[Java Runtime Environment]\n"
           "Main Class=com.example.Main\n"
           "Minimum Version=any\n"
           "Maximum Version=1.6\n"
           "Preferred versions=1.5;;1.6\n"
           "JVM Type=favor_server\n"
           "JRE Path=C:\\Java\\jre6\n"
           "System Path=C:\\Tools;\n"
           "Library Path=lib\n"
           "[Application]\n"
           "Application Type=service\n"
           "Failure Check=YES\n"
           "Override WorkingDir=yes\n"
           "[Product Information]\n"
           "Product Name=My App\n"
           "Product Code=P-100\n"));
  EXPECT_EQ(settings_.application.mainClass, "com/example/Main");
  EXPECT_EQ(requirements_.minVersion.count, 4);
  EXPECT_EQ(requirements_.maxVersion.components[2], 65535);
  EXPECT_EQ(requirements_.preferredVersions, (std::vector<std::string>{"1.5", "", "1.6"}));
  EXPECT_EQ(requirements_.jvmType, JvmType::FavorServer);
  EXPECT_EQ(settings_.runtime.jrePath, "C:\\Java\\jre6");
  EXPECT_EQ(settings_.jvm.systemPath, "C:\\Tools;");
  EXPECT_EQ(settings_.jvm.libraryPath, "lib");
  EXPECT_TRUE(settings_.application.isService);
  EXPECT_TRUE(settings_.jvm.failureCheck);
  EXPECT_TRUE(settings_.application.overrideWorkingDir);
  EXPECT_EQ(settings_.product.productName, "My App");
  EXPECT_EQ(settings_.product.productCode, "P-100");
}

// The key table walked: each key, written alone, lands in its own field and changes no other
// (the text as written, a switch turned on by its word), and no key stands in it twice.
TEST_F(LauncherSettings, EachKeyOfTheTableLandsInItsOwnField) {
  // The table the loader reads keys from; each entry pairs a section and key with either a
  // TextField, called to give the field's text, or a SwitchField with its accessor and the word
  // that turns it on.
  const std::span<const SettingKey> keys = settingKeys();
  // Renders every field of the table as a string, switches as on or off, so that two settings
  // compare field by field in table order.
  auto fieldsOf = [&keys](LaunchSettings settings) {
    std::vector<std::string> fields;
    for (const SettingKey& key : keys) {
      if (const TextField* text = std::get_if<TextField>(&key.field)) {
        fields.push_back((*text)(settings));
      } else {
        fields.push_back(std::get<SwitchField>(key.field).field(settings) ? "on" : "off");
      }
    }
    return fields;
  };
  // The result is ignored: an empty file has no main class, so load returns false, but the
  // defaults are filled all the same.
  load("");
  const std::vector<std::string> defaults = fieldsOf(settings_);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const SettingKey& key = keys[i];
    // Names compare ignoring case, so two entries differing only in case also count as a
    // duplicate.
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(equalsIgnoringCase(keys[j].section, key.section) &&
                   equalsIgnoringCase(keys[j].key, key.key))
          << key.key << " stands in the table twice";
    }
    const SwitchField* flag = std::get_if<SwitchField>(&key.field);
    // A switch gets its own on word; a text key gets a value built from its name, so a value
    // landing in a wrong field shows which key put it there.
    const std::string value = flag ? flag->onWord : std::string("value of ") + key.key;
    reset();
    load(std::string("[") + key.section + "]\n" + key.key + "=" + value + "\n");
    std::vector<std::string> expected = defaults;
    // Only the i-th field may change; every other field must keep the default read from the empty
    // file.
    expected[i] = flag ? "on" : value;
    EXPECT_EQ(fieldsOf(settings_), expected) << key.key;
  }
}

// Split as a command line, each entry expanded after the split (a value with blanks stays one
// argument) with the JVM's variables, and before the command line's.
TEST_F(LauncherSettings, ArgumentsComeBeforeTheCommandLines) {
  // The value holds a blank, so splitting it after expansion would break it apart; the expected
  // arguments show it stays one, quoted or not.
  const ScopedEnvironment place("ZEMRA_TEST_PLACE", "two words");
  // Unset in the launcher's environment, so only the JVM environment given below can supply it.
  const ScopedEnvironment unset("ZEMRA_TEST_UNSET", std::nullopt);
  const Executable executable = executableAt(folder_.file("unit_tests.exe"));
  ASSERT_TRUE(
      load("[Java Runtime Environment]\nMain Class=App\n[Application]\n"
           "Arguments=--from \"%ZEMRA_TEST_PLACE%\" %ZEMRA_TEST_PLACE%  \"\" -Da=\"b c\" "
           "%ZEMRA_TEST_UNSET%\n"));
  // Seven fixed arguments come from the INI line: --from, the quoted and the bare variable, the
  // empty quoted string, the two halves of -Da="b c", and the unset variable. A quote inside a
  // word does not group, so that word splits at its blank and keeps its quote marks. The double
  // blank adds no empty argument.
  MainCall main =
      javaLaunchOf(settings_, executable, RuntimeChoice{}, MainEntry{}, {"given", "x y"}).main;
  EXPECT_EQ(main.fixedArguments, 7u);
  // The JVM stage expands them with the launcher's variables among the JVM's.
  JvmEnvironment environment;
  environment.variables = {{"ZEMRA_TEST_UNSET", "set for the JVM"}};
  // After expansion the two command-line arguments follow the fixed ones as given, x y still a
  // single argument.
  expandFixedArguments(main, environment);
  EXPECT_EQ(main.arguments,
            (std::vector<std::string>{"--from", "two words", "two words", "", "-Da=\"b", "c\"",
                                      "set for the JVM", "given", "x y"}));
  // Without an Arguments key there are no fixed arguments, and the command line passes through
  // alone.
  ASSERT_TRUE(load("[Java Runtime Environment]\nMain Class=App\n"));
  EXPECT_EQ(
      javaLaunchOf(settings_, executable, RuntimeChoice{}, MainEntry{}, {"given"}).main.arguments,
      std::vector<std::string>{"given"});
}

// Application Type compares exactly, so only lower-case service makes a service. Failure Check and
// Override WorkingDir accept yes in any case but nothing longer. JVM Type is exact too, and an
// unknown word such as client leaves the default.
TEST_F(LauncherSettings, ExactAndAnyCaseComparisons) {
  struct Case {
    const char* key;
    const char* value;
    bool service, failureCheck, overrideWorkingDir;
    JvmType type;
  };
  const Case cases[] = {
      {"Application Type", "Service", false, false, false, JvmType::Default},
      {"Application Type", "service", true, false, false, JvmType::Default},
      {"Failure Check", "yEs", false, true, false, JvmType::Default},
      {"Override WorkingDir", "YES", false, false, true, JvmType::Default},
      {"Failure Check", "Yes please", false, false, false, JvmType::Default},
      {"JVM Type", "server", false, false, false, JvmType::Server},
      {"JVM Type", "Server", false, false, false, JvmType::Default},
      {"JVM Type", "client", false, false, false, JvmType::Default},
  };
  for (const Case& c : cases) {
    reset();
    // JVM Type belongs to the runtime section, already open from the Main Class line, so it needs
    // no header of its own.
    const std::string section = std::string(c.key) == "JVM Type" ? "" : "[Application]\n";
    ASSERT_TRUE(load("[Java Runtime Environment]\nMain Class=A\n" + section + c.key + "=" +
                     c.value + "\n"));
    EXPECT_EQ(settings_.application.isService, c.service) << c.key << "=" << c.value;
    EXPECT_EQ(settings_.jvm.failureCheck, c.failureCheck) << c.key << "=" << c.value;
    EXPECT_EQ(settings_.application.overrideWorkingDir, c.overrideWorkingDir)
        << c.key << "=" << c.value;
    EXPECT_EQ(requirements_.jvmType, c.type) << c.key << "=" << c.value;
  }
}

// JVM Source words match exactly: a wrong case such as only_jdk, or a bare JRE, turns off both JDK
// and JRE and the favour mode. VM Provider matches in any case. JRockit alone drops Sun,
// favor_jrockit accepts both and favours only JRockit, Any accepts both and favours neither, and
// sun leaves the defaults.
TEST_F(LauncherSettings, JvmSourceAndVmProviderSetTheSearchFlags) {
  struct Case {
    const char* source;
    const char* provider;
    bool acceptJdk, acceptJre, favorMode, acceptJRockit, favorJRockit, acceptSun, favorSun;
  };
  const Case cases[] = {
      {"", "", true, true, true, false, false, true, true},
      {"favor_JRE", "", false, true, true, false, false, true, true},
      {"favor_JDK", "", true, false, true, false, false, true, true},
      {"only_JRE", "", false, true, false, false, false, true, true},
      {"only_JDK", "", true, false, false, false, false, true, true},
      {"JRE", "", false, false, false, false, false, true, true},
      {"only_jdk", "", false, false, false, false, false, true, true},
      {"", "JRockit", true, true, true, true, true, false, false},
      {"", "FAVOR_SUN", true, true, true, true, false, true, true},
      {"", "favor_jrockit", true, true, true, true, true, true, false},
      {"", "Any", true, true, true, true, false, true, false},
      {"", "sun", true, true, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    reset();
    ASSERT_TRUE(load(std::string("[Java Runtime Environment]\nMain Class=A\nJVM Source=") +
                     c.source + "\nVM Provider=" + c.provider + "\n"));
    const std::string label = std::string(c.source) + "/" + c.provider;
    EXPECT_EQ(requirements_.acceptJdk, c.acceptJdk) << label;
    EXPECT_EQ(requirements_.acceptJre, c.acceptJre) << label;
    EXPECT_EQ(requirements_.favorMode, c.favorMode) << label;
    EXPECT_EQ(requirements_.acceptJRockit, c.acceptJRockit) << label;
    EXPECT_EQ(requirements_.favorJRockit, c.favorJRockit) << label;
    EXPECT_EQ(requirements_.acceptSun, c.acceptSun) << label;
    EXPECT_EQ(requirements_.favorSun, c.favorSun) << label;
  }
}

// Lengths on both sides of 255 and 511, and far beyond 65535, check that the value is not cut at
// any of these sizes.
TEST_F(LauncherSettings, ValuesOfAnyLengthAreReadWhole) {
  for (std::size_t length : {254u, 255u, 256u, 511u, 1000u, 70000u}) {
    const std::string value(length, 'x');
    reset();
    ASSERT_TRUE(load("[Java Runtime Environment]\nMain Class=A\nSystem Path=" + value + "\n"));
    EXPECT_EQ(settings_.jvm.systemPath, value) << length;
  }
}

TEST_F(LauncherSettings, PerUserFileDecidesTheJrePathOnceItExists) {
  // The product's folder in the per-user data folder, and the file named after the program
  // that loads the settings: this test program.
  const std::filesystem::path userIni =
      userData_.path() / "My App Pro" / "P-100" / "unit_tests.ini";
  const std::string settings =
      "[Product Information]\nProduct Name=My App: Pro\nProduct Code=P-100\n"
      "[Java Runtime Environment]\nMain Class=A\nJRE Path=from-launcher-ini\n";

  ASSERT_TRUE(load(settings));
  EXPECT_EQ(settings_.runtime.jrePath, "from-launcher-ini") << "no per-user file yet";

  writeFile(userIni,
            "[Java Runtime Environment]\nJRE Path=from-user-ini\n"
            "Virtual Machine Parameters=-Xmx4g \"-Dwho=the user\"\n");
  reset();
  ASSERT_TRUE(load(settings + "Virtual Machine Parameters=-Xmx1g\n"));
  EXPECT_EQ(settings_.runtime.jrePath, "from-user-ini");
  // Both kept as written: the JVM stage puts the user's after the INI file's.
  EXPECT_EQ(settings_.jvm.vmParameters, "-Xmx1g");
  EXPECT_EQ(settings_.jvm.userVmParameters, "-Xmx4g \"-Dwho=the user\"");

  // A per-user file without a runtime section still decides: JRE Path ends empty although the
  // launcher INI sets one.
  writeFile(userIni, "[Other]\nJRE Path=elsewhere\n");
  reset();
  ASSERT_TRUE(load(settings));
  EXPECT_EQ(settings_.runtime.jrePath, "") << "the launcher INI file is not consulted any more";
}

// With ZEMRA_TRACE set, loading traces the per-user file's path and what it says about JRE Path.
// That is missing when there is no file, the value when the file sets it, and not set there when
// the file exists without the key.
TEST_F(LauncherSettings, TraceNamesThePerUserFileAndWhenItDecidesTheJrePath) {
  const std::string userIni = (userData_.path() / "App" / "1" / "unit_tests.ini").string();
  const std::string settings =
      "[Product Information]\nProduct Name=App\nProduct Code=1\n"
      "[Java Runtime Environment]\nMain Class=A\nJRE Path=from-launcher-ini\n";
  // Declared first, so that it runs last: the trace as the environment had it before.
  struct TraceRestored {
    ~TraceRestored() { initializeTrace(); }
  } restored;
  const ScopedEnvironment traceOn("ZEMRA_TRACE", "1");
  // Called after ZEMRA_TRACE is set, so that the loads below run with the trace on.
  initializeTrace();
  auto traceOfLoad = [&] {
    // Standard error is captured only while one load runs, so each trace holds the lines of that
    // load alone.
    test::CapturedOutput errors(test::CapturedOutput::kStandardError);
    reset();
    EXPECT_TRUE(load(settings));
    return errors.text();
  };
  std::string trace = traceOfLoad();
  EXPECT_TRUE(test::contains(trace, "zemra: per-user file " + userIni + ": missing\n")) << trace;
  writeFile(userIni, "[Java Runtime Environment]\nJRE Path=from-user-ini\n");
  trace = traceOfLoad();
  EXPECT_TRUE(test::contains(trace, "zemra: per-user file " + userIni +
                                        " exists and decides \"JRE Path\": from-user-ini\n"))
      << trace;
  writeFile(userIni, "[Java Runtime Environment]\n");
  trace = traceOfLoad();
  EXPECT_TRUE(test::contains(
      trace, "per-user file " + userIni + " exists and decides \"JRE Path\": not set there"))
      << trace;
}

// Without a per-user data folder the per-user path would start at the root of the drive,
// where any local user may leave a file that names a runtime: no per-user file is read then,
// and none is written.
TEST_F(LauncherSettings, WithoutADataFolderThereIsNoPerUserFile) {
  // All three variables are removed for the test, so that no per-user data folder is found.
  const ScopedEnvironment noAppData("APPDATA", std::nullopt);
  const ScopedEnvironment noConfigHome("XDG_CONFIG_HOME", std::nullopt);
  const ScopedEnvironment noHome("HOME", std::nullopt);
  // A name made unique by the clock, so the planted folder meets nothing already at the root, nor
  // a folder left from another run.
  const std::string product =
      "zemra-planted-" +
      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::filesystem::path planted = std::string(1, test::kPathSeparator) + product;
  std::error_code error;
  std::filesystem::create_directories(planted / "P", error);
  // Where the root cannot be written the planted file cannot exist, so the test is skipped rather
  // than failed.
  if (error) GTEST_SKIP() << "the root folder cannot be written: " << error.message();
  writeFile(planted / "P" / "unit_tests.ini", "[Java Runtime Environment]\nJRE Path=planted\n");

  const bool loaded =
      load("[Product Information]\nProduct Name=" + product +
           "\nProduct Code=P\n"
           "[Java Runtime Environment]\nMain Class=A\nJRE Path=from-launcher-ini\n");
  // The planted folder is removed before any assertion, so a failing ASSERT cannot leave it at the
  // root.
  std::filesystem::remove_all(planted, error);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(settings_.runtime.jrePath, "from-launcher-ini");
  // No per-user path is formed at all, not even one under the root.
  EXPECT_EQ(settings_.perUserFile, "");
}

}  // namespace
}  // namespace zemra
