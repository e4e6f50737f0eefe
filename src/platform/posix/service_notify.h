// The service manager's notification socket: NOTIFY_SOCKET names a Unix datagram socket to
// which a service sends its state as short texts ("READY=1", "STOPPING=1"). A name that
// starts with "@" is an address in the abstract namespace (the "@" stands for its leading
// NUL byte); any other usable name is an absolute file path.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <string>

#include "platform/posix/unique_fd.h"
#include "platform/system_error.h"

namespace zemra::platform {

// The socket address of a NOTIFY_SOCKET value; false for an empty, relative or too long name
// (and for a lone "@").
bool notifyAddressFromText(const std::string& text, sockaddr_un& address, socklen_t& length);

// One datagram socket aimed at the manager's address, closed with the object.
class NotifySocket {
 public:
  // False, with the system's error, when the name is unusable or no socket is left.
  bool open(const std::string& name, SystemError& error);

  // Sends one message as one datagram; false, with the system's error, when it was not
  // delivered.
  bool send(const std::string& message, SystemError& error) const;

 private:
  UniqueFd socket_;
  sockaddr_un address_{};
  socklen_t addressLength_ = 0;
};

}  // namespace zemra::platform
