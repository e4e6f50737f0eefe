/*
 * Checks how single words are quoted for a POSIX shell and for cmd, and how a JavaCommand is laid
 * out as a commented command line. The line starts with the runtime's java program, then the
 * options, the main class or -jar with the jar, and the program arguments. Each goes on its own
 * line, ending in the shell's continuation mark.
 */
#include "jvm/java_command.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace zemra {
namespace {

// One word with its expected quoted form for each shell.
struct QuotingCase {
  const char* name;
  std::string word;
  std::string posix;
  std::string cmd;
};

// Lets googletest name a failing case by its name field instead of dumping its bytes.
void PrintTo(const QuotingCase& c, std::ostream* out) { *out << c.name; }

// POSIX wraps a word with special characters in single quotes and writes a single quote as '\''.
// cmd wraps only words with blanks or shell characters in double quotes and escapes a double quote
// with a backslash. It doubles the backslashes just before a quote or the closing quote, so
// "C:\Program Files\Java\" ends in two backslashes and leaves the closing quote unescaped.
const QuotingCase kQuotingCases[] = {
    {"safe characters stay bare", "-Dapp.home=/opt/app:lib,x@y%z+1",
     "-Dapp.home=/opt/app:lib,x@y%z+1", "-Dapp.home=/opt/app:lib,x@y%z+1"},
    {"a blank", "two words", "'two words'", "\"two words\""},
    {"the empty word", "", "''", "\"\""},
    {"a single quote", "it's", "'it'\\''s'", "it's"},
    {"a double quote", "say \"hi\"", "'say \"hi\"'", "\"say \\\"hi\\\"\""},
    {"a shell's own characters", "a&b|c>d$e*f;g", "'a&b|c>d$e*f;g'", "\"a&b|c>d$e*f;g\""},
    {"a Windows path with blanks", "C:\\Program Files\\Java\\", "'C:\\Program Files\\Java\\'",
     "\"C:\\Program Files\\Java\\\\\""},
    {"backslashes before a quote", "a\\\"b", "'a\\\"b'", "\"a\\\\\\\"b\""},
    {"backslashes elsewhere", "C:\\java\\bin", "'C:\\java\\bin'", "C:\\java\\bin"},
    {"non-ASCII bytes",
     "Gr\xC3\xBC\xC3\x9F"
     "e",
     "'Gr\xC3\xBC\xC3\x9F"
     "e'",
     "Gr\xC3\xBC\xC3\x9F"
     "e"},
};

class ShellQuoting : public testing::TestWithParam<QuotingCase> {};

TEST_P(ShellQuoting, GivesTheWordBackToTheProgram) {
  EXPECT_EQ(quotedForShell(GetParam().word, CommandShell::Posix), GetParam().posix);
  EXPECT_EQ(quotedForShell(GetParam().word, CommandShell::Cmd), GetParam().cmd);
}

INSTANTIATE_TEST_SUITE_P(Words, ShellQuoting, testing::ValuesIn(kQuotingCases), test::CaseName());

TEST(JavaCommand, NamesTheRuntimeThenOneWordALine) {
  // The main class is given with slashes and comes out with dots. Only the runtime path and the
  // option that hold a blank are quoted.
  const JavaCommand command{"/opt/jdk 17",
                            "/opt/jdk 17/lib/server/libjvm.so",
                            {"-Djava.class.path=app.jar", "-Dsun.java.command=com.example.App a"},
                            "com/example/App",
                            {"a", "it's"},
                            {}};
  EXPECT_EQ(composeJavaCommand(command, CommandShell::Posix),
            "# runtime home: /opt/jdk 17\n"
            "# JVM library: /opt/jdk 17/lib/server/libjvm.so\n"
            "'/opt/jdk 17/bin/java' \\\n"
            "  -Djava.class.path=app.jar \\\n"
            "  '-Dsun.java.command=com.example.App a' \\\n"
            "  com.example.App \\\n"
            "  a \\\n"
            "  'it'\\''s'\n");
  const JavaCommand windows{
      "C:\\Java\\jre", "C:\\Java\\jre\\bin\\server\\jvm.dll", {"-Xmx64m"}, "App", {}, {}};
  EXPECT_EQ(composeJavaCommand(windows, CommandShell::Cmd),
            "REM runtime home: C:\\Java\\jre\n"
            "REM JVM library: C:\\Java\\jre\\bin\\server\\jvm.dll\n"
            "C:\\Java\\jre\\bin\\java.exe ^\n"
            "  -Xmx64m ^\n"
            "  App\n");
}

// A main jar that names the main class starts as `java -jar` starts it; a class path beyond the
// jar, which that command cannot give, is said.
TEST(JavaCommand, MainJarStandsInTheMainClassPlace) {
  // With a main jar set, -jar and the jar take the main class's place, and App is not written.
  JavaCommand command{"/jdk", "/jdk/lib/server/libjvm.so", {"-Xmx64m"}, "App",
                      {"a"},  "/opt/app/app.jar"};
  EXPECT_EQ(composeJavaCommand(command, CommandShell::Posix),
            "# runtime home: /jdk\n"
            "# JVM library: /jdk/lib/server/libjvm.so\n"
            "/jdk/bin/java \\\n"
            "  -Xmx64m \\\n"
            "  -jar \\\n"
            "  /opt/app/app.jar \\\n"
            "  a\n");
  // A class path option naming more than the jar adds the note line. Options keep their order, so
  // it is written before -Xmx64m.
  command.options.insert(command.options.begin(), "-Djava.class.path=/opt/app/app.jar:lib/x.jar");
  EXPECT_EQ(composeJavaCommand(command, CommandShell::Posix),
            "# runtime home: /jdk\n"
            "# JVM library: /jdk/lib/server/libjvm.so\n"
            "# java -jar takes the jar alone as its class path; the launcher adds the rest of the "
            "class path option after it\n"
            "/jdk/bin/java \\\n"
            "  -Djava.class.path=/opt/app/app.jar:lib/x.jar \\\n"
            "  -Xmx64m \\\n"
            "  -jar \\\n"
            "  /opt/app/app.jar \\\n"
            "  a\n");
}

}  // namespace
}  // namespace zemra
