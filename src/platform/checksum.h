// A checksum of bytes fed in pieces of any size, and of a file read through one fixed buffer:
// what tells a file from a damaged copy of equal size. The algorithm is XXH64 with seed 0, from
// its published description: it takes 32 bytes a step in four independent lanes, so that a file
// of many megabytes is checked in a few milliseconds, and its published values let anyone
// check this implementation. It is no defence against a forger, and need not be: the files it
// checks lie in a folder of the user's own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/system_error.h"

namespace zemra {

class Checksum {
 public:
  Checksum();
  void add(std::string_view bytes);
  // 16 hexadecimal digits of the checksum of every byte added so far.
  std::string digits() const;

 private:
  static constexpr std::size_t kStripe = 32;

  void addStripes(const unsigned char* stripes, std::size_t count);

  std::array<std::uint64_t, 4> lanes_;
  std::array<unsigned char, kStripe> pending_{};  // the start of a stripe not yet complete
  std::size_t pendingSize_ = 0;
  std::uint64_t total_ = 0;
};

// The digits of the checksum of a regular file from `origin`, read without waiting on a device
// or a pipe; false with the system's error.
bool fileChecksum(const std::string& path, std::string& digits, platform::SystemError& error,
                  platform::FileOrigin origin = platform::FileOrigin::Anywhere);

}  // namespace zemra
