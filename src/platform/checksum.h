// A checksum of bytes fed in pieces of any size, and of a file read through one fixed buffer:
// what tells a file from a damaged copy of equal size. The algorithm is XXH64 with seed 0,
// computed by the xxHash library (its header alone, compiled in): it takes 32 bytes a step in
// four independent lanes, so that a file of many megabytes is checked in a few milliseconds.
// Checksums recorded in the cache stay valid only as long as algorithm and seed stay these. It
// is no defence against a forger, and need not be: the files it checks lie in a folder of the
// user's own.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/system_error.h"

namespace zemra {

class Checksum {
 public:
  Checksum();
  ~Checksum();
  Checksum(const Checksum&) = delete;
  Checksum& operator=(const Checksum&) = delete;

  void add(std::string_view bytes);
  // 16 hexadecimal digits of the checksum of every byte added so far.
  std::string digits() const;

 private:
  struct State;  // the library's, which this header does not name
  std::unique_ptr<State> state_;
};

// The digits of the checksum of a regular file from `origin`, read without waiting on a device
// or a pipe; false with the system's error.
bool fileChecksum(const std::string& path, std::string& digits, platform::SystemError& error,
                  platform::FileOrigin origin = platform::FileOrigin::Anywhere);

}  // namespace zemra
