/*
 * Tests how version texts become a JavaVersion: four numeric components plus a count of those the
 * text gave. It also checks how settings become lower and upper bounds, and how versions compare
 * and match a preferred version. The last checks cover how versions are written back as text and
 * named in the German message shown when no runtime fits.
 */
#include "jre/java_version.h"

#include <gtest/gtest.h>

#include "jre/runtime_choice.h"
#include "support/test_support.h"

namespace zemra {
namespace {

std::string describe(const JavaVersion& v) {
  return std::to_string(v.components[0]) + "." + std::to_string(v.components[1]) + "." +
         std::to_string(v.components[2]) + "." + std::to_string(v.components[3]) + "/" +
         std::to_string(v.count);
}

// Each run of digits is one component, whatever separates the runs: "1..6" gives two, and the
// letters of "jre1.4.2" are skipped. "1.6.0_10-rc2" stops after four runs, so the 2 is not read.
// Components the text does not give take the fill value.
TEST(JavaVersionParsing, ReadsUpToFourRunsOfDigits) {
  struct Case {
    const char* text;
    std::int32_t fill;
    const char* expected;  // components and count
  };
  const Case cases[] = {
      {"1.6.0_03", 0, "1.6.0.3/4"},
      {"1.5", 65535, "1.5.65535.65535/2"},
      {"1..6", 0, "1.6.0.0/2"},
      {"1.6.0_10-rc2", 0, "1.6.0.10/4"},
      {"", 65535, "0.0.0.0/0"},
      {"latest", 65535, "0.0.0.0/0"},
      {"jre1.4.2", 0, "1.4.2.0/3"},
      {"1.6.0-rc", 0, "1.6.0.0/3"},
      {"1.5.0_06", 0, "1.5.0.6/4"},
      {"17.0.15", 0, "17.0.15.0/3"},
      {"0", 65535, "0.65535.65535.65535/1"},
      {"2", 65535, "2.65535.65535.65535/1"},
      // Ten or more digits saturate at the largest signed 32-bit value.
      {"99999999999.1", 0, "2147483647.1.0.0/2"},
      {"2147483647.2147483648", 0, "2147483647.2147483647.0.0/2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(parseJavaVersion(c.text, c.fill)), c.expected) << c.text;
  }
}

TEST(JavaVersionBounds, AnyIsOpenOnlyInLowerCase) {
  EXPECT_EQ(describe(lowerBoundFromSetting("any")), "0.0.0.0/4");
  EXPECT_EQ(describe(upperBoundFromSetting("any")), "65535.65535.65535.65535/4");
  EXPECT_EQ(describe(upperBoundFromSetting("Any")), "0.0.0.0/0");
  EXPECT_EQ(describe(upperBoundFromSetting("")), "0.0.0.0/0");
  // A lower bound fills missing components with 0.
  EXPECT_EQ(describe(lowerBoundFromSetting("1.5")), "1.5.0.0/2");
}

TEST(JavaVersionOrdering, ComparesAllFourComponentsIgnoringTheCount) {
  const JavaVersion lower = lowerBoundFromSetting("1.5");
  // The upper bound 1.6 must admit 1.6.0_03, so the missing components of an upper bound are
  // filled high rather than with 0.
  const JavaVersion upper = upperBoundFromSetting("1.6");
  for (const char* inside : {"1.5", "1.5.0_06", "1.6", "1.6.0_03"}) {
    const JavaVersion v = parseJavaVersion(inside, 0);
    EXPECT_GE(compareJavaVersions(v, lower), 0) << inside;
    EXPECT_LE(compareJavaVersions(v, upper), 0) << inside;
  }
  EXPECT_GT(compareJavaVersions(parseJavaVersion("1.7", 0), upper), 0);
  EXPECT_EQ(compareJavaVersions(parseJavaVersion("1.5", 0), parseJavaVersion("1.5.0", 0)), 0);
  EXPECT_GT(compareJavaVersions(parseJavaVersion("1.5.0_06", 0), parseJavaVersion("1.5", 0)), 0);
  // Components compare as numbers, so 9 is below 17.
  EXPECT_LT(compareJavaVersions(parseJavaVersion("9", 0), parseJavaVersion("17", 0)), 0);
  EXPECT_TRUE(sameJavaVersion(parseJavaVersion("1.5", 0), parseJavaVersion("1.5.0.0", 0)));
}

TEST(JavaVersionPreferred, MatchesByEqualityOrByThePreferredPrefix) {
  struct Case {
    const char* candidate;
    const char* preferred;
    bool matches;
  };
  const Case cases[] = {
      {"1.5", "1.5", true},        {"1.5.0", "1.5", true},    {"1.5.0_06", "1.5", true},
      {"1.5.0_06", "1.5.0", true}, {"1.5", "1.5.0", true},    {"1.5", "1.5.0_06", false},
      {"1.6", "1.5", false},       {"1.6.0_03", "1.6", true}, {"17.0.15", "17", true},
      {"1.5", "", false},          {"abc", "", true},         {"0.0", "none", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        matchesPreferredVersion(parseJavaVersion(c.candidate, 0), parseJavaVersion(c.preferred, 0)),
        c.matches)
        << c.candidate << " against " << c.preferred;
  }
}

TEST(JavaVersionText, LeavesTrailingZeroesOutButWritesTwoComponents) {
  struct Case {
    JavaVersion version;
    const char* text;
  };
  // Components beyond the count that hold the 65535 fill are dropped, and so are trailing zeroes,
  // down to two components. 1.6.65535.65535 with count 2 is written 1.6, but with count 3 its
  // third 65535 came from the text and stays.
  const Case cases[] = {
      {{{1, 6, 0, 3}, 4}, "1.6.0.3"},
      {{{1, 6, 0, 0}, 2}, "1.6"},
      {{{2, 0, 0, 0}, 1}, "2.0"},
      {{{1, 0, 0, 5}, 4}, "1.0.0.5"},
      {{{1, 6, 65535, 65535}, 2}, "1.6"},
      {{{0, 65535, 65535, 65535}, 1}, "0.0.0.0"},
      {{{2, 65535, 65535, 65535}, 1}, "2.65535"},
      {{{0, 0, 0, 0}, 0}, "0.0.0.0"},
      {{{17, 0, 15, 0}, 3}, "17.0.15"},
      // A 65535 that the text gave is written.
      {{{1, 527555, 65535, 0}, 3}, "1.527555.65535"},
      {{{1, 6, 65535, 65535}, 3}, "1.6.65535"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatJavaVersion(c.version), c.text);
}

TEST(JavaVersionText, ReadsBackAsTheVersionItWasMadeOf) {
  for (const char* text : {"1.6.0_03", "1.6.0.0", "9", "jre1.4.2", "1.527555.65535", "65535",
                           "65535.65535.65535.65535", "0.65535", "99999999999.65535.0.7"}) {
    const JavaVersion version = parseJavaVersion(text, 0);
    const std::string formatted = formatJavaVersion(version);
    EXPECT_EQ(compareJavaVersions(parseJavaVersion(formatted, 0), version), 0)
        << text << " written as " << formatted;
  }
}

// The requirements of the bounds as the settings give them.
RuntimeRequirements requirementsOf(JvmType type, const char* minimum, const char* maximum) {
  // Builds requirements from raw setting strings, so each case can state its bounds as a settings
  // file would.
  RuntimeRequirements requirements;
  requirements.jvmType = type;
  requirements.minVersion = lowerBoundFromSetting(minimum);
  requirements.maxVersion = upperBoundFromSetting(maximum);
  return requirements;
}

TEST(JavaVersionRequirement, NamesTheBoundsInTheMessageTexts) {
  struct Case {
    const char* minimum;
    const char* maximum;
    const char* text;
  };
  // Open bounds on both sides ask for the newest version, and equal bounds ask for that exact
  // version. With one side open, the message names only the other bound. A lower bound of 65535 in
  // all four components also counts as open.
  const Case cases[] = {
      {"any", "any", "neueste Version"},
      {"any", "1.6", "maximum Version 1.6"},
      {"1.5", "any", "minimum Version 1.5"},
      {"1.6.0_03", "1.6.0_03", "Version 1.6.0.3 erforderlich"},
      {"1.6", "1.6", "Version zwischen 1.6 und 1.6"},
      {"1.5", "1.6", "Version zwischen 1.5 und 1.6"},
      // A missing upper bound reads as 0.0.0.0 and counts as open in the text.
      {"1.5", "", "minimum Version 1.5"},
      {"65535.65535.65535.65535", "any", "neueste Version"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(composeRuntimeMessage(requirementsOf(JvmType::Default, c.minimum, c.maximum)),
              std::string("Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte "
                          "downloaden und installieren Sie eine JRE (") +
                  c.text + ") von:")
        << c.minimum << " / " << c.maximum;
  }
}

TEST(RuntimeDialogMessage, AsksForAServerJvmOnlyWhenOnlyOneWillDo) {
  struct Case {
    JvmType type;
    const char* minimum;
    const char* maximum;
    const char* message;
  };
  // Only JvmType::Server asks for a JRE "mit Server JVM"; FavorServer and Default give the plain
  // wording.
  const Case cases[] = {
      {JvmType::Server, "1.5", "",
       "Das Java Runtime Environment (JRE) wurde nicht gefunden. Bitte  downloaden und "
       "installieren Sie eine JRE mit Server JVM (minimum Version 1.5) von:"},
      {JvmType::Default, "1.5", "1.6",
       "Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte downloaden und "
       "installieren Sie eine JRE (Version zwischen 1.5 und 1.6) von:"},
      {JvmType::FavorServer, "any", "any",
       "Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte downloaden und "
       "installieren Sie eine JRE (neueste Version) von:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(composeRuntimeMessage(requirementsOf(c.type, c.minimum, c.maximum)), c.message);
  }
}

}  // namespace
}  // namespace zemra
