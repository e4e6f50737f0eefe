// The little-endian fields of binary file formats (executable images, icon files, resources,
// zip archives): read only where they lie wholly within the bytes at hand, written at the end of
// a growing buffer or over a field that is there already.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zemra {

// True when `size` bytes from `offset` lie within `bytes` (no overflow on the way).
bool holds(std::string_view bytes, std::size_t offset, std::size_t size);

// The field at `offset`, for a reader that has made sure of the bytes' length (an archive's
// record read whole); 0 when the field does not lie within `bytes` all the same.
std::uint16_t u16At(std::string_view bytes, std::size_t offset);
std::uint32_t u32At(std::string_view bytes, std::size_t offset);
std::uint64_t u64At(std::string_view bytes, std::size_t offset);

// False, with `value` untouched, when the field does not lie within `bytes`.
bool readU16(std::string_view bytes, std::size_t offset, std::uint16_t& value);
bool readU32(std::string_view bytes, std::size_t offset, std::uint32_t& value);
// A field of `size` bytes (at most 8), for formats whose field sizes vary (ELF's 32-bit and
// 64-bit headers).
bool readLittleEndian(std::string_view bytes, std::size_t offset, std::size_t size,
                      std::uint64_t& value);

void appendU16(std::string& bytes, std::uint16_t value);
void appendU32(std::string& bytes, std::uint32_t value);

// Over a field that lies within `bytes`.
void putU16(std::string& bytes, std::size_t offset, std::uint16_t value);
void putU32(std::string& bytes, std::size_t offset, std::uint32_t value);

// `value` rounded up to a multiple of `alignment` (a power of two).
constexpr std::uint64_t alignedUp(std::uint64_t value, std::uint64_t alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}

// Zero bytes appended until the size is a multiple of `alignment` (a power of two).
void padTo(std::string& bytes, std::size_t alignment);

}  // namespace zemra
