// The class path the JVM gets: entries cut at both separators on POSIX, and a wildcard
// entry replaced by its folder's jars as the runtime's own launcher does (each rule tried on
// `java -cp` of OpenJDK 17 and Temurin 25).
#include "jvm/class_path.h"

#include <gtest/gtest.h>

#include <map>

#include "support/platform_names.h"

namespace zemra {
namespace {

const std::string kSep(1, test::kListSeparator);
const std::string kDir(1, test::kPathSeparator);

TEST(ClassPathEntries, AreCutAtEverySeparator) {
  EXPECT_EQ(splitClassPath("a.jar;b.jar"), (std::vector<std::string>{"a.jar", "b.jar"}));
  EXPECT_EQ(splitClassPath(""), std::vector<std::string>{""});
  EXPECT_EQ(splitClassPath(";a;;"), (std::vector<std::string>{"", "a", "", ""}));
#ifdef _WIN32
  // A drive's colon separates nothing.
  EXPECT_EQ(splitClassPath("C:\\lib\\a.jar;b"), (std::vector<std::string>{"C:\\lib\\a.jar", "b"}));
#else
  EXPECT_EQ(splitClassPath("a:b;c"), (std::vector<std::string>{"a", "b", "c"}));
#endif
}

TEST(ClassPathWildcard, IsAStarAloneOrAfterASeparator) {
  struct Case {
    std::string entry;
    bool wildcard;
    std::string folder;
  };
  const std::vector<Case> cases{
      {"*", true, ""},           {"lib/*", true, "lib/"}, {"lib" + kDir + "*", true, "lib" + kDir},
      {"lib//*", true, "lib//"}, {"./*", true, "./"},     {"lib/*.jar", false, ""},
      {"lib*", false, ""},       {"lib/**", false, ""},   {"lib/*/", false, ""},
      {"lib/a.jar", false, ""},  {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string folder = "unchanged";
    EXPECT_EQ(isWildcardEntry(c.entry, folder), c.wildcard) << c.entry;
    EXPECT_EQ(folder, c.wildcard ? c.folder : "unchanged") << c.entry;
  }
}

TEST(ClassPathWildcard, TakesNamesEndingInDotJarInEitherCase) {
  for (const char* jar : {"a.jar", "B.JAR", ".jar", "a.jar.jar", "a b.jar", "Grüße.jar"}) {
    EXPECT_TRUE(isJarName(jar)) << jar;
  }
  for (const char* other : {"a.Jar", "a.jAR", "a.zip", "a.jarx", "JAR", "jar", ""}) {
    EXPECT_FALSE(isJarName(other)) << other;
  }
}

TEST(ClassPathExpansion, PutsAFoldersJarsInPlaceInTheOrderListed) {
  const std::map<std::string, std::vector<std::string>> folders{
      {"lib/", {"b.jar", "notes.txt", "a.JAR", "c.Jar", "sub.jar"}},
      {"", {"x.jar"}},
      {"empty/", {"readme.txt"}},
  };
  const FolderLister list = [&](const std::string& folder, std::vector<std::string>& names) {
    const auto found = folders.find(folder);
    if (found == folders.end()) return false;
    names = found->second;
    return true;
  };
  struct Case {
    std::string classPath;
    std::string expanded;
  };
  const std::vector<Case> cases{
      {"classes;lib/*", "classes" + kSep + "lib/b.jar" + kSep + "lib/a.JAR" + kSep + "lib/sub.jar"},
      {"*;classes", "x.jar" + kSep + "classes"},
      // A folder without jars, or one that cannot be listed: the entry as written.
      {"empty/*;missing/*;lib/*.jar", "empty/*" + kSep + "missing/*" + kSep + "lib/*.jar"},
      // Empty entries stay where they are.
      {";*;", kSep + "x.jar" + kSep},
      {"classes", "classes"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(expandClassPath(c.classPath, list), c.expanded) << c.classPath;
}

}  // namespace
}  // namespace zemra
