// The machine's own runtimes found through the default runtime roots.
#include <gtest/gtest.h>

#include <optional>

#include "e2e/launch_support.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

using MachineRuntimes = test::TracedLauncher;

// Runs only where OpenJDK 17 is installed, and both launches below go through the default runtime
// roots alone.
TEST_F(MachineRuntimes, TheDefaultRootsFindTheMachinesOpenJdk17) {
  const std::string openJdk17 = test::kOpenJdk17.home;
  if (!test::isInstalled(test::kOpenJdk17)) GTEST_SKIP() << "no " << openJdk17 << " here";
  // Removing ZEMRA_JVM_ROOTS for this scope leaves the launcher with its default roots, which must
  // reach the installed OpenJDK 17.
  test::ScopedEnvironment roots("ZEMRA_JVM_ROOTS", std::nullopt);

  // With no version limit a newer runtime may win, so only the trace line for this candidate is
  // checked, not the choice.
  const test::ProcessResult any = run("");
  EXPECT_TRUE(
      test::traceHasLine(any.errors, {"candidate " + openJdk17 + ": version 17.", "development kit",
                                      "accepted", "home " + openJdk17 + "/"}))
      << any.errors;
  // Capping the version at 17 keeps newer runtimes out, and this runtime's server library is
  // expected to be chosen.
  const test::ProcessResult seventeen = run("Maximum Version=17");
  EXPECT_EQ(test::chosenLibrary(seventeen.errors), openJdk17 + "/lib/server/libjvm.so")
      << seventeen.errors;
}

}  // namespace
}  // namespace zemra
