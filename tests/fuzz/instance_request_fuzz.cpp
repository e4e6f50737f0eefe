// Any bytes that a client of the same user sends to a first instance's socket give a clean
// result: a request shorter than the fixed request size is dropped (the connection closes
// with no answer, and the first instance's handler never runs); a full one reaches the
// handler as the argument list its first bytes hold, and the client gets the handler's
// answer. The first instance is the real channel, listening in a runtime folder of the
// target's own; each input is one connection.
#include <sys/socket.h>
#include <sys/un.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/packed_arguments.h"
#include "instance/instance_arguments.h"
#include "platform/instance_transport.h"
#include "platform/posix/descriptor_io.h"
#include "platform/posix/instance_runtime_folder.h"
#include "platform/posix/unique_fd.h"
#include "support/test_support.h"

namespace {

using zemra::platform::ArgumentBytes;
using zemra::platform::kArgumentBytesSize;

struct FirstInstance {
  zemra::test::TempFolder runtimeFolder{std::filesystem::is_directory("/dev/shm")
                                            ? std::filesystem::path("/dev/shm")
                                            : std::filesystem::temp_directory_path()};
  zemra::test::ScopedEnvironment runtimeVariable{"XDG_RUNTIME_DIR", runtimeFolder.path().string()};
  std::string name = zemra::channelName(runtimeFolder.file("app"));
  sockaddr_un address{};

  std::mutex mutex;
  int requests = 0;
  std::vector<std::string> lastArguments;

  // Last, so that the listener has stopped before the rest goes.
  std::unique_ptr<zemra::platform::InstanceTransport> channel;

  FirstInstance() {
    zemra::platform::SystemError error;
    auto server = [this](const std::string&, const ArgumentBytes& bytes,
                         const zemra::platform::AnswerSender& answer) {
      const std::vector<std::string> arguments = zemra::unpackArguments(bytes);
      {
        std::lock_guard<std::mutex> hold(mutex);
        ++requests;
        lastArguments = arguments;
      }
      answer(static_cast<std::int32_t>(arguments.size()));
    };
    zemra::platform::UniqueFd folder;
    std::string folderPath;
    if (!zemra::platform::InstanceTransport::open(name, server, channel, error) ||
        channel->role() != zemra::platform::InstanceRole::First ||
        !zemra::platform::openInstanceRuntimeFolder(folder, folderPath, error)) {
      std::abort();
    }
    const std::string socket =
        folderPath + "/" + zemra::platform::channelFileStem(name) + ".socket";
    address.sun_family = AF_UNIX;
    if (socket.size() >= sizeof address.sun_path) std::abort();
    std::memcpy(address.sun_path, socket.c_str(), socket.size() + 1);
  }

  int requestCount() {
    std::lock_guard<std::mutex> hold(mutex);
    return requests;
  }
};

FirstInstance& firstInstance() {
  static FirstInstance instance;
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  firstInstance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FirstInstance& first = firstInstance();
  const std::string_view request(reinterpret_cast<const char*>(data), size);
  const int before = first.requestCount();

  zemra::platform::UniqueFd client(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!client.valid() || connect(client.get(), reinterpret_cast<const sockaddr*>(&first.address),
                                 sizeof first.address) != 0) {
    std::abort();
  }
  // The first instance reads no more than a request's size: the rest may find it gone.
  if (!zemra::platform::sendAll(client.get(), request) && size <= kArgumentBytesSize) {
    std::abort();
  }
  shutdown(client.get(), SHUT_WR);
  std::string answer;
  // The answer: its value (here the count of arguments), then its kind (0: an answer), 32 bits
  // each.
  constexpr std::size_t kAnswerSize = 2 * sizeof(std::int32_t);
  const bool read = zemra::platform::readUpTo(client.get(), kAnswerSize + 1, answer);

  if (size < kArgumentBytesSize) {
    if (!read || !answer.empty() || first.requestCount() != before) std::abort();
    return 0;
  }
  if (first.requestCount() != before + 1) std::abort();
  const std::vector<std::string> expected =
      zemra::fuzz::argumentsHeldBy(request.substr(0, kArgumentBytesSize));
  {
    std::lock_guard<std::mutex> hold(first.mutex);
    if (first.lastArguments != expected) std::abort();
  }
  // Bytes beyond the request stay unread when the first instance closes the connection: the
  // system may then reset it before the answer is read.
  if (size > kArgumentBytesSize && !read) return 0;
  if (!read || answer.size() != kAnswerSize) std::abort();
  std::int32_t count = 0;
  std::int32_t kind = -1;
  std::memcpy(&count, answer.data(), sizeof count);
  std::memcpy(&kind, answer.data() + sizeof count, sizeof kind);
  if (count != static_cast<std::int32_t>(expected.size()) || kind != 0) std::abort();
  return 0;
}
