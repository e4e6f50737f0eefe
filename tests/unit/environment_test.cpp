// The expansion of %NAME% references: the launcher's own rules, the same on both systems, and
// no limit of length.
#include "platform/environment.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace zemra {
namespace {

TEST(EnvironmentReferences, AreExpandedByTheSameRulesEverywhere) {
  const test::ScopedEnvironment a("ZEMRA_TEST_A", "alpha");
  const test::ScopedEnvironment unset("ZEMRA_TEST_UNSET", std::nullopt);
  const std::string big(30000, 'b');
  const test::ScopedEnvironment large("ZEMRA_TEST_BIG", big);
  const struct {
    std::string text;
    std::string expanded;
  } cases[] = {
      {"plain", "plain"},
      {"%ZEMRA_TEST_A%", "alpha"},
      {"x%ZEMRA_TEST_A%y%ZEMRA_TEST_A%z", "xalphayalphaz"},
      {"%ZEMRA_TEST_UNSET%", "%ZEMRA_TEST_UNSET%"},
      // An unset name stays with both its signs; the scan goes on after it.
      {"%ZEMRA_TEST_UNSET%ZEMRA_TEST_A%", "%ZEMRA_TEST_UNSET%ZEMRA_TEST_A%"},
      {"%%", "%%"},
      {"50%", "50%"},
      {"%ZEMRA_TEST_A", "%ZEMRA_TEST_A"},
      {"%ZEMRA_TEST_BIG%%ZEMRA_TEST_BIG%", big + big},
      {std::string(70000, 'p'), std::string(70000, 'p')},
      {std::string(70000, 'p') + "%ZEMRA_TEST_A%", std::string(70000, 'p') + "alpha"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    platform::expandEnvironmentReferences(text);
    EXPECT_EQ(text, c.expanded) << c.text.substr(0, 40);
  }
}

}  // namespace
}  // namespace zemra
