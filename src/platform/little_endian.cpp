#include "platform/little_endian.h"

namespace zemra {
namespace {

std::uint32_t byteAt(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes[offset]);
}

}  // namespace

bool holds(std::string_view bytes, std::size_t offset, std::size_t size) {
  return offset <= bytes.size() && size <= bytes.size() - offset;
}

bool readU16(std::string_view bytes, std::size_t offset, std::uint16_t& value) {
  if (!holds(bytes, offset, 2)) return false;
  value = static_cast<std::uint16_t>(byteAt(bytes, offset) | byteAt(bytes, offset + 1) << 8);
  return true;
}

bool readU32(std::string_view bytes, std::size_t offset, std::uint32_t& value) {
  if (!holds(bytes, offset, 4)) return false;
  value = byteAt(bytes, offset) | byteAt(bytes, offset + 1) << 8 | byteAt(bytes, offset + 2) << 16 |
          byteAt(bytes, offset + 3) << 24;
  return true;
}

void appendU16(std::string& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>(value >> 8));
}

void appendU32(std::string& bytes, std::uint32_t value) {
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
  bytes.resize(static_cast<std::size_t>(alignedUp(bytes.size(), alignment)), '\0');
}

}  // namespace zemra
