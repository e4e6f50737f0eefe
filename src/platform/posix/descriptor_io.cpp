#include "platform/posix/descriptor_io.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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
  bytes.clear();
  // Through a buffer of its own: a string made as long as the limit first would be filled
  // with zeros, also for a file of a few bytes.
  char piece[8192];
  while (bytes.size() < limit) {
    const ssize_t got = read(fd, piece, std::min(sizeof piece, limit - bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    bytes.append(piece, static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace zemra::platform
