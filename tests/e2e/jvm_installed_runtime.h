// A runtime made known to the installed-runtime search for the length of a scope: a registry
// key on Windows, the runtime roots variable on POSIX.
#pragma once

#include <filesystem>
#include <string>

namespace zemra::test {

class ScopedInstalledRuntime {
 public:
  ScopedInstalledRuntime(const std::filesystem::path& home, const std::string& version);
  ~ScopedInstalledRuntime();
  ScopedInstalledRuntime(const ScopedInstalledRuntime&) = delete;
  ScopedInstalledRuntime& operator=(const ScopedInstalledRuntime&) = delete;

 private:
  std::string entry_;  // the registry key, or the variable's earlier value
  bool hadEntry_ = false;
};

}  // namespace zemra::test
