// The service manager's notification socket: NOTIFY_SOCKET names a Unix datagram socket to
// which a service sends its state as short texts ("READY=1", "STOPPING=1"). A name that
// starts with "@" is an address in the abstract namespace (the "@" stands for its leading
// NUL byte); any other usable name is an absolute file path.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <string>

namespace zemra::platform {

// The socket address of a NOTIFY_SOCKET value; false for an empty, relative or too long name
// (and for a lone "@").
bool notifyAddressFromText(const std::string& text, sockaddr_un& address, socklen_t& length);

// One datagram socket aimed at the manager's address, closed with the object.
class NotifySocket {
 public:
  NotifySocket() = default;
  ~NotifySocket();
  NotifySocket(const NotifySocket&) = delete;
  NotifySocket& operator=(const NotifySocket&) = delete;

  // False, with the system's error code, when the name is unusable or no socket is left.
  bool open(const std::string& name, int& errorCode);

  // Sends one message as one datagram; false, with the system's error code, when it was not
  // delivered.
  bool send(const std::string& message, int& errorCode) const;

 private:
  int socket_ = -1;
  sockaddr_un address_{};
  socklen_t addressLength_ = 0;
};

}  // namespace zemra::platform
