// Zip archives (jars) made in memory for the tests of the main jar's reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zemra::test {

struct ZipEntry {
  std::string name;
  std::string content;
  std::uint16_t method = 8;  // 8 deflated (by zlib), 0 stored; any other is written as stored
  std::uint16_t flags = 0;
};

// A zip archive of the entries, behind `prefix` (a script in front of a jar).
std::string zipOf(const std::vector<ZipEntry>& entries, const std::string& prefix = {});

}  // namespace zemra::test
