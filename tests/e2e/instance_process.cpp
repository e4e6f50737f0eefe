/*
 * Helpers for the background-process tests: polling a condition against a deadline, and turning a
 * launcher path into its single-instance channel name.
 */
#include "e2e/instance_process.h"

#include <algorithm>
#include <thread>

namespace zemra::test {

bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kInstancePatience;
  while (!condition()) {
    // The deadline is checked only after a failed test of the condition, so a condition that
    // already holds returns true at once, without sleeping.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::string channelNameOf(const std::string& path) {
  std::string name = path;
  // Both separator kinds are replaced on every platform. For example, "C:\a/b" becomes "C:_a_b".
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
  return name;
}

}  // namespace zemra::test
