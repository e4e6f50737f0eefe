// Native text of the Windows build reaching a runtime that behaves as Java 18 and later do on
// Windows: String(byte[]) decodes UTF-8, while the native encoding (sun.jnu.encoding) is the
// ANSI code page. Arguments, secondaryMain arguments and an "Output File" name beyond ASCII
// must arrive as written. In code page 932 a folder whose name ends in a character with the
// trail byte 0x5C ("\") must be found as "JRE Path" and as a registered runtime home.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/instance_process.h"
#include "e2e/jvm_application.h"
#include "e2e/launch_support.h"
#include "support/fake_runtime.h"
#include "support/test_support.h"
#include "support/win32/machine_keys.h"
#include "testjvm/test_runtime.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::narrow;
using test::ProcessResult;

constexpr const char* kMainScript =
    "class com.example.App\nmethod main ([Ljava/lang/String;)V\n  print Hello\n";

// A runtime of Java 18 or later around the test JVM library in `home`: its default charset is
// UTF-8, its native encoding the ANSI code page. Its record is `record`, outside `home`.
void installJava18Runtime(const fs::path& home, const std::string& record,
                          const std::string& classes) {
  test::installTestRuntime(home, "default-charset utf-8\nrecord " + record + "\n" + classes);
}

// The arguments of the scripted calls in the record, as Java saw them (UTF-8).
std::vector<std::string> recordedArguments(const std::string& record) {
  std::vector<std::string> arguments;
  for (std::string line : test::linesOf(test::readFile(record))) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("arg ", 0) == 0) arguments.push_back(line.substr(4));
  }
  return arguments;
}

// "Müller" and "Grüße", which code page 1252 holds and UTF-8 decodes differently.
const std::vector<std::string> kTexts{"M\xC3\xBCller", "Gr\xC3\xBC\xC3\x9F\x65"};

std::vector<std::string> narrowed(const std::vector<std::string>& utf8Texts) {
  std::vector<std::string> texts;
  for (const std::string& text : utf8Texts) texts.push_back(narrow(text));
  return texts;
}

class Java18Runtime : public testing::Test {
 protected:
  void SetUp() override {
    // Code page 1252 and its like; UTF-8 or a double-byte code page would not show the fault.
    if (narrow(kTexts.front()) != "M\xFCller") GTEST_SKIP() << "the ANSI code page has no 0xFC";
  }
  test::TempFolder folder_;
  const std::string record_ = folder_.file("testjvm.record");
};

TEST_F(Java18Runtime, ArgumentsAndTheOutputFileNameArriveAsWritten) {
  test::Application app;
  installJava18Runtime(app.folder() / "jre", record_, kMainScript);
  test::ApplicationSettings settings;
  settings.jrePath = app.file("jre");
  settings.outputFile = narrow("ausgabe-\xC3\xBC.log");
  app.configure(settings);
  const ProcessResult result = app.run(narrowed(kTexts));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(recordedArguments(record_), kTexts);
  EXPECT_EQ(test::readFile(app.folder() / fs::path(u8"ausgabe-\u00FC.log")), "Hello\n");
}

TEST_F(Java18Runtime, SecondaryMainArgumentsArriveAsWritten) {
  installJava18Runtime(folder_.path() / "jre", record_,
                       "class com.example.App\nmethod main ([Ljava/lang/String;)V\n"
                       "  wait-call secondaryMain\n"
                       "method secondaryMain ([Ljava/lang/String;)I\n  return 3\n");
  const std::string app = test::installLauncher(folder_.path(), "app");
  test::writeFile(
      folder_.path() / "app.ini",
      "[Java Runtime Environment]\nMain Class=com.example.App\nJRE Path=" + folder_.file("jre") +
          "\n[Class Path]\nClass Path=app.jar\n[Application]\nSingle Instance=yes\n");
  test::BackgroundProcess first(app, {}, folder_.path() / "first.out",
                                folder_.path() / "first.err");
  ASSERT_TRUE(test::eventually([&] {
    return test::hasLine(test::linesOf(test::readFile(record_)),
                         "call com/example/App main ([Ljava/lang/String;)V 0") ||
           !first.running();
  }));
  EXPECT_EQ(test::runProcess(app, narrowed(kTexts)).exitCode, 3);
  EXPECT_EQ(first.exitCode(), 0);
  EXPECT_EQ(recordedArguments(record_), kTexts);
}

// "表" is 0x95 0x5C in code page 932: its trail byte is the path separator.
constexpr const char* kTable = "\xE8\xA1\xA8";

class CodePage932 : public testing::Test {
 protected:
  void SetUp() override {
    if (narrow(kTable) != "\x95\x5C") GTEST_SKIP() << "the ANSI code page is not 932";
    installJava18Runtime(app_.folder() / fs::path(u8"runtimes") / fs::path(u8"\u8868"), record_,
                         kMainScript);
    home_ = app_.file("runtimes") + "\\" + narrow(kTable);
  }
  test::TempFolder folder_;
  const std::string record_ = folder_.file("testjvm.record");
  test::Application app_;
  test::ApplicationSettings settings_;
  std::string home_;  // in code page 932
};

TEST_F(CodePage932, FolderEndingInTrailByte5CIsTheJrePath) {
  settings_.jrePath = home_;
  app_.configure(settings_);
  // "ソ表" and "日本": in code page 932 the first ends in two trail bytes 0x5C.
  const std::vector<std::string> texts{"\xE3\x82\xBD\xE8\xA1\xA8", "\xE6\x97\xA5\xE6\x9C\xAC"};
  const ProcessResult result = app_.run(narrowed(texts));
  EXPECT_EQ(result.output, "Hello\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(recordedArguments(record_), texts);
}

TEST_F(CodePage932, FolderEndingInTrailByte5CIsARegisteredHome) {
  ProcessResult result;
  {
    test::MachineKeys keys;
    ASSERT_TRUE(keys.set(std::string(test::runtime_keys::kJre) + "99.0", "JavaHome", home_));
    const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");
    app_.configure(settings_);
    result = app_.runCapturingErrors();
  }
  EXPECT_EQ(result.output, "Hello\n") << result.errors;
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(test::traceHasLine(result.errors, {home_ + "\\bin\\client\\jvm.dll"}))
      << result.errors;
}

}  // namespace
}  // namespace zemra
