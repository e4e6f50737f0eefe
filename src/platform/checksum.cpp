// Portable: the arithmetic of the checksum; the file is read by the platform layer.
#include "platform/checksum.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/file_system.h"

namespace zemra {
namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ull;

// Words are taken in little-endian order, the machine's own on every target, so that a
// checksum recorded by one build is the checksum of another; a big-endian build would have to
// swap the bytes of each word.
static_assert(std::endian::native == std::endian::little);

template <typename Word>
std::uint64_t littleEndian(const unsigned char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

std::uint64_t mixedIntoLane(std::uint64_t lane, std::uint64_t word) {
  return std::rotl(lane + word * kPrime2, 31) * kPrime1;
}

std::uint64_t withLaneMerged(std::uint64_t hash, std::uint64_t lane) {
  return (hash ^ mixedIntoLane(0, lane)) * kPrime1 + kPrime4;
}

}  // namespace

Checksum::Checksum() : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1} {}

void Checksum::addStripes(const unsigned char* stripes, std::size_t count) {
  // The lanes depend on nothing but themselves: kept apart, the processor works on all four
  // at once.
  auto [lane0, lane1, lane2, lane3] = lanes_;
  for (; count > 0; --count, stripes += kStripe) {
    lane0 = mixedIntoLane(lane0, littleEndian<std::uint64_t>(stripes));
    lane1 = mixedIntoLane(lane1, littleEndian<std::uint64_t>(stripes + 8));
    lane2 = mixedIntoLane(lane2, littleEndian<std::uint64_t>(stripes + 16));
    lane3 = mixedIntoLane(lane3, littleEndian<std::uint64_t>(stripes + 24));
  }
  lanes_ = {lane0, lane1, lane2, lane3};
}

void Checksum::add(std::string_view bytes) {
  if (bytes.empty()) return;
  const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  total_ += left;
  if (pendingSize_ > 0) {
    const std::size_t taken = std::min(left, kStripe - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, next, taken);
    pendingSize_ += taken;
    next += taken;
    left -= taken;
    if (pendingSize_ < kStripe) return;
    addStripes(pending_.data(), 1);
  }
  addStripes(next, left / kStripe);
  next += left / kStripe * kStripe;
  left %= kStripe;
  if (left > 0) std::memcpy(pending_.data(), next, left);
  pendingSize_ = left;
}

std::string Checksum::digits() const {
  std::uint64_t hash = kPrime5;
  if (total_ >= kStripe) {
    hash = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) +
           std::rotl(lanes_[3], 18);
    for (const std::uint64_t lane : lanes_) hash = withLaneMerged(hash, lane);
  }
  hash += total_;
  const unsigned char* tail = pending_.data();
  std::size_t left = pendingSize_;
  for (; left >= 8; tail += 8, left -= 8) {
    hash = std::rotl(hash ^ mixedIntoLane(0, littleEndian<std::uint64_t>(tail)), 27) * kPrime1 +
           kPrime4;
  }
  if (left >= 4) {
    hash = std::rotl(hash ^ (littleEndian<std::uint32_t>(tail) * kPrime1), 23) * kPrime2 + kPrime3;
    tail += 4;
    left -= 4;
  }
  for (; left > 0; ++tail, --left) hash = std::rotl(hash ^ (*tail * kPrime5), 11) * kPrime1;
  hash = (hash ^ (hash >> 33)) * kPrime2;
  hash = (hash ^ (hash >> 29)) * kPrime3;
  hash ^= hash >> 32;
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

bool fileChecksum(const std::string& path, std::string& digits, platform::SystemError& error,
                  platform::FileOrigin origin) {
  // The one buffer the file passes through: large enough for few reads, small enough to stay
  // in the processor's cache.
  constexpr std::size_t kPieceSize = std::size_t{256} * 1024;
  Checksum checksum;
  if (!platform::readFileInPieces(
          path, kPieceSize, [&checksum](std::string_view piece) { checksum.add(piece); }, error,
          origin)) {
    return false;
  }
  digits = checksum.digits();
  return true;
}

}  // namespace zemra
