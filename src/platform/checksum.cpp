// Portable: the library computes the checksum; the file is read by the platform layer.
#include "platform/checksum.h"

// Header only: the library's functions are compiled into this file alone, so the launcher
// needs no library beside it.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cinttypes>
#include <cstdio>

#include "platform/file_system.h"

namespace zemra {

// The seed of every checksum the cache has recorded.
constexpr XXH64_hash_t kSeed = 0;

struct Checksum::State {
  XXH64_state_t xxh64;
};

Checksum::Checksum() : state_(std::make_unique<State>()) { XXH64_reset(&state_->xxh64, kSeed); }

Checksum::~Checksum() = default;

void Checksum::add(std::string_view bytes) {
  XXH64_update(&state_->xxh64, bytes.data(), bytes.size());
}

std::string Checksum::digits() const {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, std::uint64_t{XXH64_digest(&state_->xxh64)});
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
