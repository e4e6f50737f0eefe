/*
 * Reads and writes little-endian integers held in the bytes of a string. Every read goes through
 * `holds`, so a field that runs past the end is never touched; the `u16At` family starts from 0
 * and passes it to `readLittleEndian`, which leaves it alone on failure, so such a field reads 0.
 * The writers split a wider value into 16-bit halves, low half first, and `putU16`/`putU32` rely
 * on the caller to know that the field lies within the bytes.
 */
#include "platform/little_endian.h"

namespace zemra {
namespace {

std::uint32_t byteAt(std::string_view bytes, std::size_t offset) {
  // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended before it is
  // shifted in.
  return static_cast<std::uint8_t>(bytes[offset]);
}

}  // namespace

bool holds(std::string_view bytes, std::size_t offset, std::size_t size) {
  // Testing `offset` first keeps `bytes.size() - offset` from wrapping: with 10 bytes, offset 12
  // fails here instead of leaving a huge room.
  return offset <= bytes.size() && size <= bytes.size() - offset;
}

std::uint16_t u16At(std::string_view bytes, std::size_t offset) {
  std::uint64_t value = 0;
  readLittleEndian(bytes, offset, 2, value);
  return static_cast<std::uint16_t>(value);
}

std::uint32_t u32At(std::string_view bytes, std::size_t offset) {
  std::uint64_t value = 0;
  readLittleEndian(bytes, offset, 4, value);
  return static_cast<std::uint32_t>(value);
}

std::uint64_t u64At(std::string_view bytes, std::size_t offset) {
  std::uint64_t value = 0;
  readLittleEndian(bytes, offset, 8, value);
  return value;
}

bool readU16(std::string_view bytes, std::size_t offset, std::uint16_t& value) {
  if (!holds(bytes, offset, 2)) return false;
  value = u16At(bytes, offset);
  return true;
}

bool readU32(std::string_view bytes, std::size_t offset, std::uint32_t& value) {
  if (!holds(bytes, offset, 4)) return false;
  value = u32At(bytes, offset);
  return true;
}

bool readLittleEndian(std::string_view bytes, std::size_t offset, std::size_t size,
                      std::uint64_t& value) {
  if (size > 8 || !holds(bytes, offset, size)) return false;
  value = 0;
  // Walks from the highest byte down, shifting each one in below the last: bytes 34 12 give
  // 0x1234. A size of 0 gives 0.
  for (std::size_t i = size; i-- > 0;) value = (value << 8) | byteAt(bytes, offset + i);
  return true;
}

void appendU16(std::string& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>(value >> 8));
}

void appendU32(std::string& bytes, std::uint32_t value) {
  // Low half first: 0x12345678 appends the bytes 78 56 34 12.
  appendU16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
  appendU16(bytes, static_cast<std::uint16_t>(value >> 16));
}

void putU16(std::string& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>(value >> 8);
}

void putU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  putU16(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
  putU16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

void padTo(std::string& bytes, std::size_t alignment) {
  // A size of 13 with alignment 4 grows to 16, with three zero bytes; a size of 16 stays.
  bytes.resize(static_cast<std::size_t>(alignedUp(bytes.size(), alignment)), '\0');
}

}  // namespace zemra
