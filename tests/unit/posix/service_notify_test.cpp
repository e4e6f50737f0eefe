// The notification sender against a real datagram socket bound where NOTIFY_SOCKET points.
#include "platform/posix/service_notify.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "support/platform_support.h"
#include "support/test_support.h"

namespace zemra {
namespace {

// A manager's end: bound to `name` (NOTIFY_SOCKET syntax, its address formed here as the
// manager would), it reads what was sent.
class ManagerSocket {
 public:
  explicit ManagerSocket(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path, sizeof address.sun_path);
    if (name[0] == '@') address.sun_path[0] = '\0';
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
      close(socket_);
      socket_ = -1;
    }
  }
  ~ManagerSocket() {
    if (socket_ >= 0) close(socket_);
  }
  bool bound() const { return socket_ >= 0; }
  // What is waiting to be read, one datagram.
  std::string received() const {
    char buffer[256];
    const ssize_t n = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
    return n < 0 ? std::string("(nothing)") : std::string(buffer, static_cast<std::size_t>(n));
  }

 private:
  int socket_ = -1;
};

TEST(ServiceNotify, DeliversToFileAndAbstractAddresses) {
  test::TempFolder folder;
  const std::string names[] = {
      folder.file("notify"),
      "@zemra-notify-test-" + std::to_string(test::processId()),
      // The longest file name an address holds: no room is needed for a final NUL.
      (folder.path() / std::string(107 - folder.path().string().size(), 'n')).string(),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ManagerSocket manager(name);
    ASSERT_TRUE(manager.bound());
    platform::NotifySocket notify;
    platform::SystemError error;
    ASSERT_TRUE(notify.open(name, error));
    EXPECT_TRUE(notify.send("READY=1", error));
    EXPECT_EQ(manager.received(), "READY=1");
    EXPECT_TRUE(notify.send("STOPPING=1", error));
    EXPECT_EQ(manager.received(), "STOPPING=1");
  }
}

TEST(ServiceNotify, RefusesNamesThatAreNoAddress) {
  const std::string names[] = {
      "",                           // empty
      "run/notify",                 // relative
      "@",                          // an abstract name needs at least one byte
      "/" + std::string(108, 'x'),  // one byte more than an address holds
      "@" + std::string(108, 'x'),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    platform::NotifySocket notify;
    platform::SystemError error;
    EXPECT_FALSE(notify.open(name, error));
    EXPECT_EQ(error.code, EINVAL);
    EXPECT_FALSE(notify.send("READY=1", error));
  }
}

TEST(ServiceNotify, ReportsAManagerThatIsGone) {
  test::TempFolder folder;
  platform::NotifySocket notify;
  platform::SystemError error;
  ASSERT_TRUE(notify.open(folder.file("nobody-listens"), error));
  EXPECT_FALSE(notify.send("READY=1", error));
  EXPECT_EQ(error.code, ENOENT);
}

}  // namespace
}  // namespace zemra
