#include "jre/runtime_choice.h"

#include "ui/runtime_message.h"

namespace zemra {
namespace {

// A bound's version as the message names it; empty for an open bound.
std::string boundText(const JavaVersion& bound) {
  return isUnboundedVersion(bound) ? std::string() : formatJavaVersion(bound);
}

}  // namespace

std::string composeRuntimeMessage(const RuntimeRequirements& requirements) {
  VersionBoundsText bounds;
  bounds.minimum = boundText(requirements.minVersion);
  bounds.maximum = boundText(requirements.maxVersion);
  bounds.exact = sameJavaVersion(requirements.minVersion, requirements.maxVersion);
  return composeRuntimeNotFoundMessage(requirements.jvmType == JvmType::Server, bounds);
}

}  // namespace zemra
