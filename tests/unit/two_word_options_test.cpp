// The runtime's options written with their value as the next word reach the JVM in the one
// form it takes, as the runtime's own launcher hands them over.
#include "jvm/two_word_options.h"

#include <gtest/gtest.h>

namespace zemra {
namespace {

TEST(TwoWordOptions, AreJoinedWithTheirValue) {
  struct Case {
    std::vector<std::string> written;
    std::vector<std::string> joined;
  };
  const Case cases[] = {
      {{"--add-opens", "java.base/java.lang=ALL-UNNAMED", "-Xint"},
       {"--add-opens=java.base/java.lang=ALL-UNNAMED", "-Xint"}},
      {{"--add-exports", "a/b=c", "--add-reads", "a=b", "--add-modules", "java.sql"},
       {"--add-exports=a/b=c", "--add-reads=a=b", "--add-modules=java.sql"}},
      {{"--module-path", "mods", "-p", "more", "--upgrade-module-path", "up"},
       {"--module-path=mods", "--module-path=more", "--upgrade-module-path=up"}},
      {{"--patch-module", "java.sql=p", "--limit-modules", "java.base", "--enable-native-access",
        "ALL-UNNAMED"},
       {"--patch-module=java.sql=p", "--limit-modules=java.base",
        "--enable-native-access=ALL-UNNAMED"}},
      // The next option is the value whatever it looks like, as for the runtime's launcher.
      {{"--add-modules", "--add-opens", "x"}, {"--add-modules=--add-opens", "x"}},
      {{"--add-modules", ""}, {"--add-modules="}},
      // A name without a value is left for the JVM to refuse by name.
      {{"-Xint", "--add-opens"}, {"-Xint", "--add-opens"}},
      // Already joined, unknown to the JVM in either form, or merely alike: as written.
      {{"--add-opens=a/b=c", "-cp", "lib", "--module", "m/c", "--add-openss", "x"},
       {"--add-opens=a/b=c", "-cp", "lib", "--module", "m/c", "--add-openss", "x"}},
      {{"--ADD-OPENS", "x", "-P", "y"}, {"--ADD-OPENS", "x", "-P", "y"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> options = c.written;
    joinTwoWordOptions(options);
    EXPECT_EQ(options, c.joined) << ::testing::PrintToString(c.written);
  }
}

}  // namespace
}  // namespace zemra
