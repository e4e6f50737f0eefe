// The named objects of a single-instance channel on Windows, and what a start checks before it
// trusts them: other programs of the same user in the same session can create or open objects
// of the same names, so a block's owner is believed only when it is a live copy of this
// executable.
#pragma once

#include <windows.h>

#include <string>

#include "platform/system_error.h"
#include "platform/win32/unique_handle.h"

namespace zemra::platform {

// The names of one channel's shared block, hand-over lock and registered message: in the
// session's own namespace, with the user's SID and a hash of the channel's name, so that the
// names stay short whatever the executable's path. `attempt` 0 gives the usual names; each
// later attempt gives fresh ones, for a start whose usual names are taken by another program.
struct ChannelObjectNames {
  std::string block;
  std::string lock;
  std::string message;
};
bool channelObjectNames(const std::string& channel, unsigned attempt, ChannelObjectNames& names,
                        SystemError& error);

// Security attributes that admit the user of this process alone (owner and only entry of the
// access list, with full access), for the objects that this process creates.
class UserOnlySecurity {
 public:
  UserOnlySecurity() = default;
  ~UserOnlySecurity();
  UserOnlySecurity(const UserOnlySecurity&) = delete;
  UserOnlySecurity& operator=(const UserOnlySecurity&) = delete;

  bool build(SystemError& error);
  SECURITY_ATTRIBUTES* attributes() { return &attributes_; }

 private:
  SECURITY_ATTRIBUTES attributes_{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

// The owner named by a shared block, opened and checked: `process` runs the same executable
// as this process (its image path compared without regard to case) and `listenerThread` is
// one of its threads. False, with the reason, when it is not; the handle is then not kept.
bool openOwnCopy(DWORD processId, DWORD listenerThread, UniqueHandle& process, SystemError& error);

}  // namespace zemra::platform
