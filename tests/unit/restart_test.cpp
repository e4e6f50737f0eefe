// The restart loop's count, as the launcher hands it from run to run, and "Restart Exit Code".
#include "launcher/restart.h"

#include <gtest/gtest.h>

namespace zemra {
namespace {

// The current time in the same units as the recorded times; the cases below put a minute at 60000
// of them.
constexpr std::int64_t kNow = 1'000'000;

// Worked from kNow: a record at 940000 is exactly 60000 old and dropped, one at 950000 is kept;
// five kept records refuse the next restart, four or fewer get kNow appended.
TEST(RestartRecord, KeepsTheLastMinutesRestartsAndRefusesASixth) {
  const struct {
    const char* name;
    const char* recorded;
    const char* next;  // null: refused
  } cases[] = {
      {"the first restart", "", "1000000"},
      {"four within the minute", "950000 960000 970000 980000",
       "950000 960000 970000 980000 1000000"},
      {"five within the minute", "950000 960000 970000 980000 990000", nullptr},
      {"older ones count for nothing", "1 900000 940000 950000 960000 970000 980000",
       "950000 960000 970000 980000 1000000"},
      {"a restart exactly a minute ago is past", "940000 950000 960000 970000 980000",
       "950000 960000 970000 980000 1000000"},
      {"what is no time counts for nothing", "x -5 95000a 99999999999999999999 2000000  ",
       "1000000"},
  };
  for (const auto& c : cases) {
    // The recorded text is the space-separated list of earlier restart times; on success the
    // result is the list to hand on, already with kNow at its end.
    const Expected<std::string> next = nextRestartRecord(c.recorded, kNow);
    if (c.next == nullptr) {
      ASSERT_FALSE(next) << c.name;
      // A refusal carries an error line whose id tells why it was refused.
      EXPECT_EQ(next.failure().errorLine->id, kMsgTooManyRestarts) << c.name;
    } else {
      ASSERT_TRUE(next) << c.name;
      EXPECT_EQ(*next, c.next) << c.name;
    }
  }
}

// An empty value means no restart code and is allowed for services too; otherwise only plain
// decimal digits that fit an int, with no sign or blank, and never together with isService.
TEST(RestartExitCode, IsANumberAndNotForAService) {
  const struct {
    const char* value;
    bool service;
    std::optional<int> code;
    std::optional<MessageId> refusal;
  } cases[] = {
      {"", false, std::nullopt, std::nullopt},
      {"", true, std::nullopt, std::nullopt},
      {"23", false, 23, std::nullopt},
      {"0", false, 0, std::nullopt},
      {"-1", false, std::nullopt, kMsgRestartCodeInvalid},
      {"+1", false, std::nullopt, kMsgRestartCodeInvalid},
      {"2 3", false, std::nullopt, kMsgRestartCodeInvalid},
      {"99999999999", false, std::nullopt, kMsgRestartCodeInvalid},
      {"23", true, std::nullopt, kMsgRestartCodeForService},
  };
  for (const auto& c : cases) {
    // A fresh settings object per row, so only the two fields set here differ between rows.
    ApplicationSettings settings;
    settings.restartExitCode = c.value;
    settings.isService = c.service;
    const Expected<std::optional<int>> code = restartExitCodeOf(settings);
    if (c.refusal) {
      ASSERT_FALSE(code) << c.value;
      EXPECT_EQ(code.failure().errorLine->id, *c.refusal) << c.value;
    } else {
      ASSERT_TRUE(code) << c.value;
      EXPECT_EQ(*code, c.code) << c.value;
    }
  }
}

}  // namespace
}  // namespace zemra
