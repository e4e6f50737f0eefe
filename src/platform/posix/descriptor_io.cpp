#include "platform/posix/descriptor_io.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace zemra::platform {
namespace {

// Runs `step(done)` until `size` bytes are through; a step that moves nothing ends it.
template <typename Step>
bool transferAll(std::size_t size, Step step) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t moved = step(done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return false;
    done += static_cast<std::size_t>(moved);
  }
  return true;
}

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  return transferAll(bytes.size(), [&](std::size_t done) {
    return write(fd, bytes.data() + done, bytes.size() - done);
  });
}

bool sendAll(int fd, std::string_view bytes) {
  return transferAll(bytes.size(), [&](std::size_t done) {
    return send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
  });
}

bool readExactly(int fd, void* buffer, std::size_t size) {
  char* bytes = static_cast<char*>(buffer);
  return transferAll(size, [&](std::size_t done) { return read(fd, bytes + done, size - done); });
}

bool readUpTo(int fd, std::size_t limit, std::string& bytes) {
  bytes.resize(limit);
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t got = read(fd, bytes.data() + done, limit - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return true;
}

bool readToEnd(int fd, std::string& bytes) {
  constexpr std::size_t kChunk = std::size_t{64} * 1024;
  bytes.clear();
  for (std::string chunk;;) {
    if (!readUpTo(fd, kChunk, chunk)) return false;
    bytes += chunk;
    if (chunk.size() < kChunk) return true;
  }
}

}  // namespace zemra::platform
