// Which cache options a start hands the runtime, what its assembler gets, and which files can be
// its archive.
#include "jvm/startup_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace zemra {
namespace {

// Each pair of neighbouring versions, 12 and 13, then 23 and 24, pins one edge where the kind
// changes; the version is streamed so that a failure names its row.
TEST(ArchiveKind, FollowsTheRuntimesVersion) {
  const struct {
    int featureVersion;
    ArchiveKind kind;
  } cases[] = {{11, ArchiveKind::None},   {12, ArchiveKind::None},     {13, ArchiveKind::Static},
               {23, ArchiveKind::Static}, {24, ArchiveKind::AotCache}, {25, ArchiveKind::AotCache}};
  for (const auto& c : cases)
    EXPECT_EQ(archiveKindFor(c.featureVersion), c.kind) << c.featureVersion;
}

// The name labels each instance through test::CaseName, and options is the exact ordered list the
// step hands the runtime.
struct OptionsCase {
  const char* name;
  CacheStep step;
  std::vector<std::string> options;
};

// Every step gets "in" as its list or configuration and "cache" as its archive, so each row shows
// which of the two that step uses: ListClasses and Record write to "in", and the two Use steps
// read "cache".
const OptionsCase kOptionsCases[] = {
    {"ListClasses", CacheStep::ListClasses, {"-XX:DumpLoadedClassList=in"}},
    {"UseArchive", CacheStep::UseArchive, {"-XX:SharedArchiveFile=cache"}},
    {"Record",
     CacheStep::Record,
     {"-XX:+UnlockDiagnosticVMOptions", "-XX:-DisplayVMOutput", "-XX:AOTMode=record",
      "-XX:AOTConfiguration=in"}},
    {"UseAotCache", CacheStep::UseAotCache, {"-XX:AOTCache=cache"}},
};

class CacheOptions : public ::testing::TestWithParam<OptionsCase> {};

// Whole vectors are compared, so an extra, missing or reordered option fails.
TEST_P(CacheOptions, FollowTheStep) {
  EXPECT_EQ(cacheOptions(GetParam().step, "in", "cache"), GetParam().options);
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheOptions, ::testing::ValuesIn(kOptionsCases), test::CaseName());

// The assembler gets what shapes the cache and nothing that runs code: no agent, no command
// run on an error, no property; on Java 24 and later the archive's classes are linked.
TEST(AssemblyArguments, CarryTheClassPathAndTheOptionsThatShapeTheCache) {
  // The class path is given twice; the expectations keep only the later one, passed as -cp with
  // the space inside "b b.jar" kept in one word, and -Xss2m is dropped as well.
  const std::vector<std::string> options{"-Djava.class.path=old.jar",
                                         "-Xmx512m",
                                         "-Dapp.name=x",
                                         "-javaagent:agent.jar",
                                         "-agentlib:jdwp=transport=dt_socket",
                                         "-XX:+UseSerialGC",
                                         "--add-modules=java.sql",
                                         "-XX:OnOutOfMemoryError=kill -9 %p",
                                         "-XX:OnError=sh",
                                         "-Djava.class.path=a.jar:b b.jar",
                                         "-Xss2m"};
  const std::vector<std::string> shaping{"-Xmx512m", "-XX:+UseSerialGC", "--add-modules=java.sql",
                                         "-cp", "a.jar:b b.jar"};
  // Takes the list by value, so each expectation gets its own copy with the shaping options after
  // the step's own.
  const auto followedByShaping = [&shaping](std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), shaping.begin(), shaping.end());
    return arguments;
  };
  EXPECT_EQ(
      assemblyArguments(ArchiveKind::Static, CacheStep::ListClasses, "list", "out.new", options),
      followedByShaping(
          {"-Xshare:dump", "-XX:SharedClassListFile=list", "-XX:SharedArchiveFile=out.new"}));
  // Same inputs as the Static case; AotCache differs only by -XX:+AOTClassLinking at the end of
  // the step's options.
  EXPECT_EQ(
      assemblyArguments(ArchiveKind::AotCache, CacheStep::ListClasses, "list", "out.new", options),
      followedByShaping({"-Xshare:dump", "-XX:SharedClassListFile=list",
                         "-XX:SharedArchiveFile=out.new", "-XX:+AOTClassLinking"}));
  // For Record the first path is the recorded configuration and the second the cache to create.
  EXPECT_EQ(assemblyArguments(ArchiveKind::AotCache, CacheStep::Record, "conf", "out.new", options),
            followedByShaping(
                {"-XX:AOTMode=create", "-XX:AOTConfiguration=conf", "-XX:AOTCache=out.new"}));
}

TEST(ArchiveHeader, OnlyAnArchiveOfTheRuntimesOwnFormatServes) {
  // base plays the running runtime's own header; the others are each judged against it.
  const std::string base("\xa2\xab\x0b\xf0\x11\x22\x33\x44\x13\0\0\0", 12);
  const std::string sound("\xa2\xab\x0b\xf0\x55\x66\x77\x88\x13\0\0\0", 12);
  const std::string dynamic("\xa8\xab\x0b\xf0\x55\x66\x77\x88\x13\0\0\0", 12);
  // sound differs from base in some bytes yet is accepted, so the check compares only part of the
  // header.
  EXPECT_EQ(archiveHeaderFault(sound, base), "");
  EXPECT_EQ(archiveHeaderFault(std::string("\xa2\xab\x0b\xf0\0\0\0\0\x0b\0\0\0", 12), base),
            "made by another runtime");
  EXPECT_EQ(archiveHeaderFault(dynamic, base), "not an archive of the runtime's kind");
  // A header cut to eight bytes is refused rather than read past its end.
  EXPECT_EQ(archiveHeaderFault(sound.substr(0, 8), base), "not an archive of the runtime's kind");
  EXPECT_EQ(archiveHeaderFault("", base), "not an archive of the runtime's kind");
}

}  // namespace
}  // namespace zemra
