// Java version numbers: "1.6.0_03" is 1, 6, 0, 3 with four components given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "jre/jvm_type.h"

namespace zemra {

struct JavaVersion {
  std::int32_t components[4] = {0, 0, 0, 0};  // major, minor, micro, update
  std::int32_t count = 0;                     // how many components the text supplied
};

inline constexpr std::int32_t kOpenUpperComponent = 65535;

// Reads up to four runs of digits; everything between them only separates. Components the
// text does not supply receive `fill`. A component too large for 32 bits saturates.
JavaVersion parseJavaVersion(std::string_view text, std::int32_t fill);

JavaVersion openLowerBound();
JavaVersion openUpperBound();

// The configured bounds: the exact text "any" is open, anything else is parsed.
JavaVersion lowerBoundFromSetting(std::string_view text);
JavaVersion upperBoundFromSetting(std::string_view text);

int compareJavaVersions(const JavaVersion& a, const JavaVersion& b);
bool sameJavaVersion(const JavaVersion& a, const JavaVersion& b);
bool isUnboundedVersion(const JavaVersion& v);
bool matchesPreferredVersion(const JavaVersion& candidate, const JavaVersion& preferred);

// "1.6.0.3"; trailing zero (or 65535) components are left out, but at least two are written.
std::string formatJavaVersion(const JavaVersion& v);

// The text that names the required version, such as "minimum Version 1.5".
std::string describeVersionRequirement(const JavaVersion& lower, const JavaVersion& upper);

// The runtime-not-found message: the server text when only a server JVM will do, else the
// general one, each naming the version requirement.
std::string composeRuntimeMessage(JvmType type, const JavaVersion& lower, const JavaVersion& upper);

}  // namespace zemra
