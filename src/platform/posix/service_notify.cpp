#include "platform/posix/service_notify.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace zemra::platform {

bool notifyAddressFromText(const std::string& text, sockaddr_un& address, socklen_t& length) {
  if (text.empty() || (text.front() != '@' && text.front() != '/')) return false;
  const bool abstract = text.front() == '@';
  if (abstract && text.size() == 1) return false;
  // No final NUL is needed: the length passed with the address says where the name ends,
  // and an abstract name counts its bytes exactly.
  if (text.size() > sizeof address.sun_path) return false;
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, text.data(), text.size());
  if (abstract) address.sun_path[0] = '\0';
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + text.size());
  return true;
}

bool NotifySocket::open(const std::string& name, SystemError& error) {
  if (!notifyAddressFromText(name, address_, addressLength_)) {
    error = systemError(EINVAL);
    return false;
  }
  // Close-on-exec: the Java application's child processes must not speak for the service.
  socket_.reset(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket_.valid()) {
    error = lastSystemError();
    return false;
  }
  return true;
}

bool NotifySocket::send(const std::string& message, SystemError& error) const {
  if (!socket_.valid()) {
    error = systemError(EBADF);
    return false;
  }
  const ssize_t sent = sendto(socket_.get(), message.data(), message.size(), MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&address_), addressLength_);
  if (sent != static_cast<ssize_t>(message.size())) {
    error = sent < 0 ? lastSystemError() : systemError(EMSGSIZE);
    return false;
  }
  return true;
}

}  // namespace zemra::platform
