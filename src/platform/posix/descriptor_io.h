// Whole transfers on a file descriptor: a transfer that the system cuts short or that a
// signal interrupts (EINTR) goes on with the rest. False, with errno set, on an error; a
// read is also false when the input ends first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zemra::platform {

bool writeAll(int fd, std::string_view bytes);

// On a socket: a peer that has gone must not end this process with SIGPIPE.
bool sendAll(int fd, std::string_view bytes);

bool readExactly(int fd, void* buffer, std::size_t size);

// Reads until `limit` bytes are in `bytes` or the input ends; false only on an error.
bool readUpTo(int fd, std::size_t limit, std::string& bytes);

}  // namespace zemra::platform
