#include "jre/java_version.h"

#include <limits>

namespace zemra {
namespace {

// An upper bound's components where the setting gives none; all four make the open bound.
constexpr std::int32_t kOpenUpperComponent = 65535;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::int32_t appendDigit(std::int32_t value, char digit) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  const std::int32_t d = digit - '0';
  if (value > (kLargest - d) / 10) return kLargest;
  return value * 10 + d;
}

// A component that the text form leaves out where it ends the version: a zero, or an upper
// bound's 65535 that its text did not give. A 65535 that the text gave is written, or the
// text would read back as another version (1.2.65535 as 1.2).
bool leftOutAtTheEnd(const JavaVersion& v, int k) {
  return v.components[k] == 0 || (k >= v.count && v.components[k] == kOpenUpperComponent);
}

JavaVersion openUpperBound() {
  return JavaVersion{
      {kOpenUpperComponent, kOpenUpperComponent, kOpenUpperComponent, kOpenUpperComponent}, 4};
}

}  // namespace

JavaVersion parseJavaVersion(std::string_view text, std::int32_t fill) {
  JavaVersion version;
  std::size_t position = 0;
  auto skipToDigit = [&] {
    while (position < text.size() && !isDigit(text[position])) ++position;
    return position < text.size();
  };
  if (!skipToDigit()) return version;
  int read = 0;
  while (read < 4) {
    std::int32_t value = 0;
    while (position < text.size() && isDigit(text[position])) {
      value = appendDigit(value, text[position++]);
    }
    version.components[read++] = value;
    if (!skipToDigit()) break;
  }
  version.count = read;
  for (int k = read; k < 4; ++k) version.components[k] = fill;
  return version;
}

JavaVersion openLowerBound() { return JavaVersion{{0, 0, 0, 0}, 4}; }

JavaVersion lowerBoundFromSetting(std::string_view text) {
  return text == "any" ? openLowerBound() : parseJavaVersion(text, 0);
}

JavaVersion upperBoundFromSetting(std::string_view text) {
  return text == "any" ? openUpperBound() : parseJavaVersion(text, kOpenUpperComponent);
}

int compareJavaVersions(const JavaVersion& a, const JavaVersion& b) {
  for (int k = 0; k < 4; ++k) {
    if (a.components[k] != b.components[k]) return a.components[k] < b.components[k] ? -1 : 1;
  }
  return 0;
}

bool sameJavaVersion(const JavaVersion& a, const JavaVersion& b) {
  return compareJavaVersions(a, b) == 0;
}

bool isUnboundedVersion(const JavaVersion& v) {
  return sameJavaVersion(v, openLowerBound()) || sameJavaVersion(v, openUpperBound());
}

bool matchesPreferredVersion(const JavaVersion& candidate, const JavaVersion& preferred) {
  if (sameJavaVersion(candidate, preferred)) return true;
  if (preferred.count > candidate.count || preferred.count == 0) return false;
  for (int k = 0; k < preferred.count; ++k) {
    if (preferred.components[k] != candidate.components[k]) return false;
  }
  return true;
}

std::string formatJavaVersion(const JavaVersion& v) {
  int last = -1;
  for (int k = 3; k >= 0; --k) {
    if (!leftOutAtTheEnd(v, k)) {
      last = k;
      break;
    }
  }
  if (last < 0) return "0.0.0.0";
  if (last == 0) last = 1;
  std::string text = std::to_string(v.components[0]);
  for (int k = 1; k <= last; ++k) text += "." + std::to_string(v.components[k]);
  return text;
}

}  // namespace zemra
