// The headers at the start of a Windows executable image (PE, an executable or a library): the
// DOS header's pointer to the PE signature, and the COFF file header after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zemra {

inline constexpr std::size_t kPeFileHeaderSize = 20;

// What the COFF file header says; a field that the bytes end before reads 0.
struct PeFileHeader {
  std::size_t offset = 0;  // where it starts, right after "PE\0\0"
  std::uint16_t machine = 0;
  std::uint16_t sectionCount = 0;
  std::uint16_t optionalHeaderSize = 0;

  // Where the optional header starts.
  std::size_t optionalHeader() const { return offset + kPeFileHeaderSize; }
};

// The file header of the image whose first bytes are `image`; false when they are no
// executable image: no "MZ", or no PE signature where the DOS header points.
bool readPeFileHeader(std::string_view image, PeFileHeader& header);

}  // namespace zemra
