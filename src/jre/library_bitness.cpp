#include "jre/library_bitness.h"

#include <cstddef>
#include <cstdint>

#include "platform/file_system.h"
#include "platform/pe_header.h"
#include "platform/text.h"

namespace zemra {
namespace {

// Enough for the headers of every library a runtime ships: the PE header is found through the
// offset at 0x3C, which linkers keep small.
constexpr std::size_t kHeaderBytes = 4096;

int elfBits(std::string_view start) {
  constexpr std::size_t kClass = 4;  // EI_CLASS: 1 for 32-bit, 2 for 64-bit objects
  if (start.size() <= kClass) return 0;
  switch (start[kClass]) {
    case 1:
      return 32;
    case 2:
      return 64;
    default:
      return 0;
  }
}

int peBits(std::string_view start) {
  PeFileHeader header;
  if (!readPeFileHeader(start, header)) return 0;
  // A machine field that the bytes end before reads 0, which names no machine.
  switch (header.machine) {
    case 0x014C:  // IMAGE_FILE_MACHINE_I386
      return 32;
    case 0x8664:  // IMAGE_FILE_MACHINE_AMD64
    case 0xAA64:  // IMAGE_FILE_MACHINE_ARM64
      return 64;
    default:
      return 0;
  }
}

}  // namespace

int libraryBitsOf(std::string_view start) {
  if (start.starts_with("\x7F"
                        "ELF"))
    return elfBits(start);
  if (start.starts_with("MZ")) return peBits(start);
  return 0;
}

std::string bitnessMismatch(const std::string& path, int launcherBits) {
  std::string start;
  platform::SystemError error;
  if (!platform::readFileStart(path, kHeaderBytes, start, error)) return {};
  const int bits = libraryBitsOf(start);
  if (bits == 0 || bits == launcherBits) return {};
  return formatMessage("%d-bit library, this launcher is %d-bit", bits, launcherBits);
}

}  // namespace zemra
