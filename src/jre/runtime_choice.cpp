#include "jre/runtime_choice.h"

#include "jre/installed_runtimes.h"
#include "jre/runtime_home.h"
#include "platform/environment.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "ui/runtime_message.h"

namespace zemra {
namespace {

// The runtime of an accepted JVM library; the trace names the source.
RuntimeChoice chosenRuntime(std::string library, const char* source) {
  trace("JVM library chosen: %s (from %s)", library.c_str(), source);
  return runtimeOf(std::move(library));
}

// The home's runtime when it passes the check; the trace names the source.
std::optional<RuntimeChoice> takeJvmLibrary(const RuntimeRequirements& requirements,
                                            const char* source, const std::string& home) {
  std::string reason;
  std::string library = acceptedJvmLibrary(home, requirements.jvmType, HomeSource::Named, reason);
  if (library.empty()) {
    trace("runtime source %s: %s", source, reason.c_str());
    return std::nullopt;
  }
  return chosenRuntime(std::move(library), source);
}

// A bound's version as the message names it; empty for an open bound.
std::string boundText(const JavaVersion& bound) {
  return isUnboundedVersion(bound) ? std::string() : formatJavaVersion(bound);
}

}  // namespace

RuntimeChoice runtimeOf(std::string jvmLibrary) {
  std::string home = runtimeHomeOf(jvmLibrary);
  return RuntimeChoice{std::move(jvmLibrary), std::move(home)};
}

std::optional<RuntimeChoice> findRuntime(const RuntimeRequirements& requirements,
                                         std::string jrePath, const std::string& executableFolder) {
  // "%JAVA_HOME%" follows the machine's runtime; a value that expands to nothing is not set.
  platform::expandEnvironmentReferences(jrePath);
  if (jrePath.empty()) {
    trace("runtime source \"JRE Path\": not set");
  } else if (auto choice =
                 takeJvmLibrary(requirements, "\"JRE Path\"", withFinalPathSeparator(jrePath))) {
    return choice;
  }
  std::string home;
  if (findPrivateRuntime(executableFolder, home)) {
    if (auto choice = takeJvmLibrary(requirements, "private runtime", home)) return choice;
  }
  trace("runtime source installed runtimes");
  // The search tested each key's library by its own rule (a runtime ranked as client by the
  // default order); the start loads the configured type's of the chosen home.
  if (findInstalledRuntime(requirements, *machineInstalledRuntimes(), home)) {
    return takeJvmLibrary(requirements, "installed runtimes", home);
  }
  return std::nullopt;
}

std::string composeRuntimeMessage(const RuntimeRequirements& requirements) {
  VersionBoundsText bounds;
  bounds.minimum = boundText(requirements.minVersion);
  bounds.maximum = boundText(requirements.maxVersion);
  bounds.exact = sameJavaVersion(requirements.minVersion, requirements.maxVersion);
  return composeRuntimeNotFoundMessage(requirements.jvmType == JvmType::Server, bounds);
}

}  // namespace zemra
