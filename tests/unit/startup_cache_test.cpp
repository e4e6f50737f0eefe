// Which archive options a start hands the runtime, and which files can be its archive.
#include "jvm/startup_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace zemra {
namespace {

struct OptionsCase {
  const char* name;
  int featureVersion;
  bool creator;  // this start holds the archive's lock
  bool usable;   // a sound archive is in place
  std::vector<std::string> options;
};

const OptionsCase kOptionsCases[] = {
    {"Java11NeverArchives", 11, true, false, {}},
    {"Java17CreatorWritesAtExit", 17, true, false, {"-XX:ArchiveClassesAtExit=a.jsa.new"}},
    {"Java17UsesWhatIsInPlace", 17, true, true, {"-XX:SharedArchiveFile=a.jsa"}},
    {"Java17OtherStartUsesWhatIsInPlace", 17, false, true, {"-XX:SharedArchiveFile=a.jsa"}},
    {"Java17OtherStartWritesNothing", 17, false, false, {}},
    {"Java19CreatorLetsTheRuntimeKeepIt",
     19,
     true,
     false,
     {"-XX:+AutoCreateSharedArchive", "-XX:SharedArchiveFile=a.jsa"}},
    {"Java25CreatorAlsoWhenInPlace",
     25,
     true,
     true,
     {"-XX:+AutoCreateSharedArchive", "-XX:SharedArchiveFile=a.jsa"}},
    {"Java25OtherStartOnlyReads", 25, false, true, {"-XX:SharedArchiveFile=a.jsa"}},
    {"Java25OtherStartWithoutArchive", 25, false, false, {}},
};

class ArchiveOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ArchiveOptions, FollowTheRuntimeAndTheLock) {
  const OptionsCase& c = GetParam();
  EXPECT_EQ(
      archiveOptions(archiveKindFor(c.featureVersion), c.creator, c.usable, "a.jsa", "a.jsa.new"),
      c.options);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveOptions, ::testing::ValuesIn(kOptionsCases),
                         test::CaseName());

TEST(ArchiveHeader, OnlyAnArchiveOfTheRuntimesOwnFormatServes) {
  const std::string base("\xa2\xab\x0b\xf0\x11\x22\x33\x44\x13\0\0\0", 12);
  const std::string sound("\xa8\xab\x0b\xf0\x55\x66\x77\x88\x13\0\0\0", 12);
  EXPECT_EQ(archiveHeaderFault(sound, base), "");
  EXPECT_EQ(archiveHeaderFault(std::string("\xa8\xab\x0b\xf0\0\0\0\0\x0b\0\0\0", 12), base),
            "made by another runtime");
  EXPECT_EQ(archiveHeaderFault(base, base), "not an archive of application classes");
  EXPECT_EQ(archiveHeaderFault(sound.substr(0, 8), base), "not an archive of application classes");
  EXPECT_EQ(archiveHeaderFault("", base), "not an archive of application classes");
}

}  // namespace
}  // namespace zemra
