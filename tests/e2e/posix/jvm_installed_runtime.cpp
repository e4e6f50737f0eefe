#include "e2e/jvm_installed_runtime.h"

#include "platform/environment.h"
#include "support/test_support.h"

namespace zemra::test {

// The search reads every folder under the roots: the home's parent becomes the only root.
ScopedInstalledRuntime::ScopedInstalledRuntime(const std::filesystem::path& home,
                                               const std::string&) {
  hadEntry_ = platform::readEnvironmentVariable("ZEMRA_JVM_ROOTS", entry_);
  setEnvironment("ZEMRA_JVM_ROOTS", home.parent_path().string());
}

ScopedInstalledRuntime::~ScopedInstalledRuntime() {
  setEnvironment("ZEMRA_JVM_ROOTS", hadEntry_ ? std::optional<std::string>(entry_) : std::nullopt);
}

}  // namespace zemra::test
