/*
 * Follows the DOS header's pointer at 0x3C to the PE signature and reads the COFF file header
 * after it. The checks use `readU32`, so a short image gives false; the later fields use `u16At`,
 * which reads 0 past the end.
 */
#include "platform/pe_header.h"

#include "platform/little_endian.h"

namespace zemra {

bool readPeFileHeader(std::string_view image, PeFileHeader& header) {
  constexpr std::size_t kSignatureOffset = 0x3C;      // e_lfanew of the DOS header
  constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
  std::uint32_t signatureAt = 0;
  std::uint32_t signature = 0;
  if (!image.starts_with("MZ") || !readU32(image, kSignatureOffset, signatureAt) ||
      !readU32(image, signatureAt, signature) || signature != kPeSignature) {
    return false;
  }
  header = {};
  // Widening before adding 4 keeps a pointer near 0xFFFFFFFF from wrapping to a small offset.
  header.offset = std::size_t{signatureAt} + 4;
  header.machine = u16At(image, header.offset);
  header.sectionCount = u16At(image, header.offset + 2);
  header.optionalHeaderSize = u16At(image, header.offset + 16);
  return true;
}

}  // namespace zemra
