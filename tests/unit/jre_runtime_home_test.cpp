// The JVM library chosen inside a runtime home, for each "JVM Type", on real folders.
#include <gtest/gtest.h>

#include "jre/runtime_home.h"
#include "platform/text.h"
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
