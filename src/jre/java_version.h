// Java version numbers: "1.6.0_03" is 1, 6, 0, 3 with four components given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zemra {

struct JavaVersion {
  std::int32_t components[4] = {0, 0, 0, 0};  // major, minor, micro, update
  std::int32_t count = 0;                     // how many components the text supplied
};

// Reads up to four runs of digits; everything between them only separates. Components the
// text does not supply receive `fill`. A component past 65535 stands as read (65535 is only
// an upper bound's fill); one too large for 32 bits saturates.
JavaVersion parseJavaVersion(std::string_view text, std::int32_t fill);

// 0.0.0.0: no lower bound.
JavaVersion openLowerBound();

// The configured bounds: the exact text "any" is open, anything else is parsed; an upper
// bound's missing components are 65535, so that "1.6" admits every 1.6 update.
JavaVersion lowerBoundFromSetting(std::string_view text);
JavaVersion upperBoundFromSetting(std::string_view text);

int compareJavaVersions(const JavaVersion& a, const JavaVersion& b);
bool sameJavaVersion(const JavaVersion& a, const JavaVersion& b);
bool isUnboundedVersion(const JavaVersion& v);
bool matchesPreferredVersion(const JavaVersion& candidate, const JavaVersion& preferred);

// "1.6.0.3"; trailing zero components are left out, and so are an upper bound's 65535 that its
// text did not give, but at least two are written. A version parsed with the fill 0 reads back
// from its text, parsed with the fill 0 again, as the same version.
std::string formatJavaVersion(const JavaVersion& v);

}  // namespace zemra
