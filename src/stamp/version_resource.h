// The version resource (VS_VERSIONINFO): four version numbers and the texts that Explorer and
// the task manager show, in UTF-16 for US English.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zemra::stamp {

using VersionNumbers = std::array<std::uint16_t, 4>;

// "A.B.C.D", each a decimal number up to 65535; false for anything else.
bool parseVersionNumbers(std::string_view text, VersionNumbers& numbers);

// "A.B.C.D" again.
std::string versionText(const VersionNumbers& numbers);

struct VersionString {
  std::string key;    // "ProductName", ...
  std::string value;  // UTF-8
};

// Every length in a version resource is a 16-bit count of bytes, the whole resource's too.
inline constexpr std::size_t kVersionResourceLimit = 0xFFFF;

// The version resource of `numbers` (file and product version alike) and `strings`, in their
// order; false, with what is wrong, when they do not fit into one.
bool versionResource(const VersionNumbers& numbers, const std::vector<VersionString>& strings,
                     std::string& resource, std::string& problem);

}  // namespace zemra::stamp
