// Native text of the Windows build reaching a runtime that behaves as Java 18 and later do on
// Windows: String(byte[]) decodes UTF-8, while the native encoding (sun.jnu.encoding) is the
// ANSI code page. Arguments, secondaryMain arguments and an "Output File" name beyond ASCII
// must arrive as written. In code page 932 a folder whose name ends in a character with the
// trail byte 0x5C ("\") must be found as "JRE Path" and as a registered runtime home.
// Arguments that the ANSI code page cannot hold, given on a UTF-16 command line, must reach
// main and secondaryMain with every UTF-16 code unit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/instance_process.h"
#include "e2e/jvm_application.h"
#include "e2e/launch_support.h"
#include "support/fake_runtime.h"
#include "support/test_support.h"
#include "support/win32/command_line.h"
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

// The record's line of each NewString call: its UTF-16 code units in hexadecimal.
std::vector<std::string> recordedNewStrings(const std::string& record) {
  std::vector<std::string> lines;
  for (std::string line : test::linesOf(test::readFile(record))) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("new-string", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// One argument in both forms, written out apart so that neither is derived from the other.
struct UnicodeText {
  std::string utf8;
  std::u16string utf16;
};

std::vector<std::string> utf8Of(const std::vector<UnicodeText>& texts) {
  std::vector<std::string> utf8;
  for (const UnicodeText& text : texts) utf8.push_back(text.utf8);
  return utf8;
}

// The record lines that NewString writes for the texts.
std::vector<std::string> newStringLinesOf(const std::vector<UnicodeText>& texts) {
  std::vector<std::string> lines;
  for (const UnicodeText& text : texts) {
    std::string line = "new-string";
    for (const char16_t unit : text.utf16) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " %04X", static_cast<unsigned>(unit));
      line += hex;
    }
    lines.push_back(line);
  }
  return lines;
}

// Characters outside code page 1252: Japanese, Chinese with a blank inside, one argument of
// ASCII, Latin-1 and Japanese, one beyond the Basic Multilingual Plane (a surrogate pair), and
// two Chinese characters whose code units end in the bytes of a blank and a quote.
const std::vector<UnicodeText> kUnicodeArguments{
    {"\xE6\x97\xA5\xE6\x9C\xAC.txt", u"\u65E5\u672C.txt"},
    {"\xE4\xB8\xAD\xE6\x96\x87 \xE6\x96\x87\xE4\xBB\xB6.txt", u"\u4E2D\u6587 \u6587\u4EF6.txt"},
    {"abc-Gr\xC3\xBC\xC3\x9F"
     "e-\xE6\x97\xA5\xE6\x9C\xAC",
     u"abc-Gr\u00FC\u00DFe-\u65E5\u672C"},
    {"\xF0\x9F\x98\x80", u"\U0001F600"},
    {"\xE4\xB8\xA0\xE4\xB8\xA2", u"\u4E20\u4E22"},
};

class UnicodeArguments : public testing::Test {
 protected:
  // The launcher "app" beside a runtime of Java 18 or later with `classes`.
  void install(const std::string& classes, const std::string& applicationSettings = "") {
    installJava18Runtime(folder_.path() / "jre", record_, classes);
    test::writeFile(
        folder_.path() / "app.ini",
        "[Java Runtime Environment]\nMain Class=com.example.App\nJRE Path=" + folder_.file("jre") +
            "\n[Class Path]\nClass Path=app.jar\n[Application]\n" + applicationSettings);
  }

  test::TempFolder folder_;
  const std::string record_ = folder_.file("testjvm.record");
  const std::string app_ = test::installLauncher(folder_.path(), "app");
};

TEST_F(UnicodeArguments, ReachMainWithEveryCodeUnit) {
  install(kMainScript);
  const ProcessResult result =
      test::runProcessWithUnicodeArguments(app_, utf8Of(kUnicodeArguments));
  EXPECT_EQ(result.output, "Hello\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(recordedNewStrings(record_), newStringLinesOf(kUnicodeArguments));
  EXPECT_EQ(recordedArguments(record_), utf8Of(kUnicodeArguments));
  // sun.java.command is a JVM option, native text: what the code page lacks is "?" there.
  std::string command = "option -Dsun.java.command=com.example.App";
  for (const UnicodeText& text : kUnicodeArguments) command += " " + narrow(text.utf8);
  EXPECT_TRUE(test::hasLine(test::linesOf(test::readFile(record_)), command)) << command;
  if (narrow("\xC3\xBC") == "\xFC") {  // code page 1252
    EXPECT_TRUE(test::contains(command, " ??.txt ")) << command;
  }
}

TEST_F(UnicodeArguments, ReachSecondaryMainWithEveryCodeUnitWithinTheBlocksBytes) {
  install(
      "class com.example.App\nmethod main ([Ljava/lang/String;)V\n  wait-call secondaryMain 2\n"
      "method secondaryMain ([Ljava/lang/String;)I\n  return 3\n",
      "Single Instance=yes\n");
  test::BackgroundProcess first(app_, {}, folder_.path() / "first.out",
                                folder_.path() / "first.err");
  ASSERT_TRUE(test::eventually([&] {
    return test::hasLine(test::linesOf(test::readFile(record_)),
                         "call com/example/App main ([Ljava/lang/String;)V 0") ||
           !first.running();
  }));
  // The hand-over holds 1040 bytes of UTF-8: 346 characters of three bytes each, their NUL
  // and the closing NUL fill it; one byte more is refused.
  std::vector<UnicodeText> filling{{"", u""}};
  for (int i = 0; i < 346; ++i) {
    filling[0].utf8 += "\xE6\x97\xA5";
    filling[0].utf16 += u"\u65E5";
  }
  EXPECT_EQ(test::runProcessWithUnicodeArguments(app_, {filling[0].utf8 + "x"}).exitCode,
            test::kFailureExitCode);
  EXPECT_EQ(test::runProcessWithUnicodeArguments(app_, utf8Of(kUnicodeArguments)).exitCode, 3);
  EXPECT_EQ(test::runProcessWithUnicodeArguments(app_, utf8Of(filling)).exitCode, 3);
  EXPECT_EQ(first.exitCode(), 0);
  std::vector<UnicodeText> arrived = kUnicodeArguments;
  arrived.push_back(filling[0]);
  EXPECT_EQ(recordedNewStrings(record_), newStringLinesOf(arrived));
  EXPECT_EQ(recordedArguments(record_), utf8Of(arrived));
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
  settings["JRE Path"] = app.file("jre");
  settings["Output File"] = narrow("ausgabe-\xC3\xBC.log");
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
  settings_["JRE Path"] = home_;
  app_.configure(settings_);
  // "ソ表" and "日本": in code page 932 the first ends in two trail bytes 0x5C.
  const std::vector<std::string> texts{"\xE3\x82\xBD\xE8\xA1\xA8", "\xE6\x97\xA5\xE6\x9C\xAC"};
  const ProcessResult result = app_.run(narrowed(texts));
  EXPECT_EQ(result.output, "Hello\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(recordedArguments(record_), texts);
}

TEST_F(CodePage932, ArgumentsTheCodePageLacksReachMainWithEveryCodeUnit) {
  settings_["JRE Path"] = home_;
  app_.configure(settings_);
  // Korean and simplified Chinese, which code page 932 has not, beside "ソ表", which it has.
  const std::vector<UnicodeText> texts{
      {"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", u"\uD55C\uAD6D\uC5B4"},
      {"\xE4\xBB\xAC", u"\u4EEC"},
      {"\xE3\x82\xBD\xE8\xA1\xA8-\xED\x95\x9C", u"\u30BD\u8868-\uD55C"},
  };
  const ProcessResult result =
      test::runProcessWithUnicodeArguments(app_.file("app.exe"), utf8Of(texts));
  EXPECT_EQ(result.output, "Hello\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(recordedNewStrings(record_), newStringLinesOf(texts));
  EXPECT_EQ(recordedArguments(record_), utf8Of(texts));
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
