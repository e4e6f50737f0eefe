// The JVM library chosen inside a runtime home, for each "JVM Type", on real folders.
#include <gtest/gtest.h>

#include "jre/library_bitness.h"
#include "jre/runtime_home.h"
#include "platform/path.h"
#include "support/fake_runtime.h"
#include "support/test_support.h"

namespace zemra {
namespace {

struct LibraryCase {
  const char* present;  // the kinds of JVM library in the home
  JvmType type;
  const char* expected;  // the kind chosen; empty for none
};

TEST(JvmLibraryChoice, ProbesTheKindsInTheOrderOfTheJvmType) {
  const LibraryCase cases[] = {
      {"client server", JvmType::Default, "client"},
      {"client server", JvmType::FavorServer, "server"},
      {"client server", JvmType::Server, "server"},
      {"client", JvmType::FavorServer, "client"},
      {"client", JvmType::Server, ""},
      {"jrockit", JvmType::Default, "jrockit"},
      {"jrockit", JvmType::FavorServer, "jrockit"},
      {"jrockit", JvmType::Server, ""},
      {"hotspot server", JvmType::Default, "hotspot"},
      {"classic hotspot", JvmType::Default, "classic"},
      // A runtime of today has only a server library; the default order still finds it.
      {"server", JvmType::Default, "server"},
      {"", JvmType::Default, ""},
      {"", JvmType::FavorServer, ""},
  };
  for (const LibraryCase& c : cases) {
    SCOPED_TRACE(std::string(c.present) + " / " + jvmTypeName(c.type));
    test::TempFolder folder;
    test::makeFakeRuntime(folder.path(), c.present);
    const std::string home = withFinalPathSeparator(folder.path().string());
    const std::string expected = std::string(c.expected);
    // The flag is written only with a library, so start it at the value it must not end with.
    bool serverJvm = expected != "server";
    const bool untouched = serverJvm;
    const std::string library = chooseJvmLibrary(home, c.type, &serverJvm);
    if (expected.empty()) {
      EXPECT_EQ(library, "");
      EXPECT_EQ(serverJvm, untouched);
    } else {
      EXPECT_EQ(library, (folder.path() / test::jvmLibraryOf(expected)).make_preferred().string());
      EXPECT_EQ(serverJvm, expected == "server");
    }
  }
}

// The check every runtime source passes: a named home is taken with a library of another
// word size (the loader then says why), a listed one is passed over; a home without a library
// or without a folder says which.
TEST(JvmLibraryChoice, EverySourcesHomePassesOneCheck) {
  const int otherBits = kLauncherBits == 64 ? 32 : 64;
  struct Case {
    const char* name;
    int bits;  // of the library's file; 0: no library
    bool folder;
    HomeSource source;
    const char* reason;  // empty: accepted
  };
  const Case cases[] = {
      {"own word size, named", kLauncherBits, true, HomeSource::Named, ""},
      {"own word size, listed", kLauncherBits, true, HomeSource::Listed, ""},
      {"other word size, named", otherBits, true, HomeSource::Named, ""},
      {"other word size, listed", otherBits, true, HomeSource::Listed,
       "-bit library, this launcher"},
      {"no library", 0, true, HomeSource::Listed, "holds no JVM library for \"JVM Type\" server"},
      {"no folder", 0, false, HomeSource::Named, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::filesystem::path home = folder.path() / "jre";
    if (c.folder) test::makeFakeRuntime(home, "");
    if (c.bits != 0)
      test::writeFile(home / test::jvmLibraryOf("server"), test::libraryStart(c.bits));
    std::string reason;
    const std::string library = acceptedJvmLibrary(withFinalPathSeparator(home.string()),
                                                   JvmType::Server, c.source, reason);
    EXPECT_EQ(library.empty(), *c.reason != '\0');
    EXPECT_TRUE(test::contains(reason, c.reason)) << reason;
  }
}

TEST(JvmLibraryChoice, AHomeIsMarkedByItsJavaLibraryAlone) {
  test::TempFolder folder;
  test::makeFakeRuntime(folder.path() / "marked", "");
  test::writeFile(folder.path() / "unmarked" / test::jvmLibraryOf("client"), "");
  EXPECT_TRUE(holdsJavaLibrary(withFinalPathSeparator(folder.file("marked"))));
  EXPECT_FALSE(holdsJavaLibrary(withFinalPathSeparator(folder.file("unmarked"))));
  EXPECT_FALSE(holdsJavaLibrary(withFinalPathSeparator(folder.file("missing"))));
}

TEST(RuntimeHome, IsTheFolderAboveTheLibrarysLayout) {
#ifdef _WIN32
  EXPECT_EQ(runtimeHomeOf("D:\\Java\\jre6\\bin\\client\\jvm.dll"), "D:\\Java\\jre6");
  EXPECT_EQ(runtimeHomeOf("D:\\Java\\jdk\\jre\\bin\\server\\jvm.dll"), "D:\\Java\\jdk\\jre");
#else
  EXPECT_EQ(runtimeHomeOf("/usr/lib/jvm/java-17/lib/server/libjvm.so"), "/usr/lib/jvm/java-17");
  EXPECT_EQ(runtimeHomeOf("/opt/java8/jre/lib/amd64/server/libjvm.so"), "/opt/java8/jre");
#endif
}

}  // namespace
}  // namespace zemra
