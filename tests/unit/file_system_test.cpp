// Whether two names lead to one file: what lets both standard streams share one open file.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "support/platform_names.h"
#include "support/test_support.h"

namespace zemra {
namespace {

TEST(SameFile, FollowsEverySpellingOfOneFileAndNothingElse) {
  test::TempFolder folder;
  const std::string separator(1, test::kPathSeparator);
  const std::string file = folder.file("both.log");
  test::writeFile(file, "");
  test::writeFile(folder.file("other.log"), "");
  struct Case {
    std::string second;
    bool same;
  };
  const Case cases[] = {
      {file, true},
      {folder.path().string() + separator + "." + separator + "both.log", true},
      {folder.file("other.log"), false},
      {folder.file("missing.log"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::sameFile(file, c.second), c.same) << c.second;
  EXPECT_FALSE(platform::sameFile(folder.file("missing.log"), folder.file("missing.log")));
}

}  // namespace
}  // namespace zemra
