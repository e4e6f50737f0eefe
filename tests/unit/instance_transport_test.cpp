// The channel between a first instance and its later starts, with a stand-in for the Java
// side: who is first, that each start's arguments reach the first instance whole and
// unmixed, and that each start gets the answer to its own arguments.
#include "platform/instance_transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "instance/instance_arguments.h"
#include "support/test_support.h"

namespace zemra {
namespace {

using platform::AnswerSender;
using platform::ArgumentBytes;
using platform::InstanceRole;
using platform::RequestServer;

class InstanceTransport : public testing::Test {
 protected:
  std::unique_ptr<platform::InstanceTransport> join(const std::string& channel,
                                                    RequestServer server = {}) {
    std::unique_ptr<platform::InstanceTransport> joined;
    platform::SystemError error;
    EXPECT_TRUE(platform::InstanceTransport::open(channel, std::move(server), joined, error))
        << error.text;
    return joined;
  }

  // A later start: hands `arguments` over and waits for the answer.
  int startLater(const std::vector<std::string>& arguments) {
    std::unique_ptr<platform::InstanceTransport> later = join(name);
    if (!later) return -1000;
    EXPECT_EQ(later->role(), InstanceRole::Later);
    ArgumentBytes bytes{};
    EXPECT_TRUE(packArguments(arguments, bytes));
    if (!later->handOver(bytes)) return -1001;
    return later->waitForAnswer();
  }

  test::TempFolder folder;
  // POSIX keeps the channel files in the runtime folder: one of the test's own.
  test::ScopedEnvironment runtimeFolder{"XDG_RUNTIME_DIR", folder.path().string()};
  std::string name = channelName(folder.file("app"));
};

TEST_F(InstanceTransport, LaterStartGetsTheAnswerToItsArguments) {
  std::mutex mutex;
  std::vector<std::vector<std::string>> received;
  std::unique_ptr<platform::InstanceTransport> first =
      join(name, [&](const std::string&, const ArgumentBytes& bytes, const AnswerSender& answer) {
        std::vector<std::string> arguments = unpackArguments(bytes);
        {
          std::lock_guard<std::mutex> hold(mutex);
          received.push_back(arguments);
        }
        answer(std::stoi(arguments.back()));
      });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->role(), InstanceRole::First);

  const std::vector<std::pair<std::vector<std::string>, int>> starts = {
      {{"0"}, 0},
      {{"a b", "\xC3\xA4", "7"}, 7},
      {{"-1"}, -1},
      {{"x", "-2147483648"}, -2147483647 - 1},
      {{"2147483647"}, 2147483647},
  };
  for (const auto& [arguments, expected] : starts) {
    EXPECT_EQ(startLater(arguments), expected) << arguments.back();
  }
  first.reset();
  ASSERT_EQ(received.size(), starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(received[i], starts[i].first);
}

TEST_F(InstanceTransport, ConcurrentLaterStartsNeverMixTheirArguments) {
  // Each start's arguments name it three times, in lengths of its own, so that a request
  // made of two starts' bytes shows.
  auto argumentsOf = [](int start) {
    const std::string id = std::to_string(start);
    return std::vector<std::string>{id, std::string(static_cast<std::size_t>(start + 1) * 37, 'p'),
                                    "start " + id};
  };
  constexpr int kStarts = 20;
  std::mutex mutex;
  std::map<int, int> servedTimes;
  std::atomic<int> mixed{0};
  std::unique_ptr<platform::InstanceTransport> first =
      join(name, [&](const std::string&, const ArgumentBytes& bytes, const AnswerSender& answer) {
        const std::vector<std::string> arguments = unpackArguments(bytes);
        const int start = std::stoi(arguments.front());
        if (arguments != argumentsOf(start)) ++mixed;
        {
          std::lock_guard<std::mutex> hold(mutex);
          ++servedTimes[start];
        }
        // Answers in another order than the requests came.
        std::this_thread::sleep_for(std::chrono::milliseconds((kStarts - start) % 7));
        answer(1000 + start);
      });
  ASSERT_TRUE(first);

  std::vector<int> answers(kStarts, 0);
  std::vector<std::thread> starts;
  for (int start = 0; start < kStarts; ++start) {
    int& answer = answers[static_cast<std::size_t>(start)];
    starts.emplace_back([&, start] { answer = startLater(argumentsOf(start)); });
  }
  for (std::thread& start : starts) start.join();
  first.reset();

  EXPECT_EQ(mixed.load(), 0);
  for (int start = 0; start < kStarts; ++start) {
    EXPECT_EQ(answers[static_cast<std::size_t>(start)], 1000 + start) << "start " << start;
    EXPECT_EQ(servedTimes[start], 1) << "start " << start;
  }
  EXPECT_EQ(servedTimes.size(), static_cast<std::size_t>(kStarts));
}

TEST_F(InstanceTransport, ChannelsOfOtherNamesDoNotMeet) {
  std::unique_ptr<platform::InstanceTransport> first = join(name);
  std::unique_ptr<platform::InstanceTransport> other = join(channelName(folder.file("other")));
  ASSERT_TRUE(first && other);
  EXPECT_EQ(first->role(), InstanceRole::First);
  EXPECT_EQ(other->role(), InstanceRole::First);
}

TEST_F(InstanceTransport, AfterTheFirstInstanceHasGoneTheNextStartIsFirst) {
  std::unique_ptr<platform::InstanceTransport> first = join(name);
  ASSERT_TRUE(first);
  first.reset();
  std::unique_ptr<platform::InstanceTransport> next = join(name);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->role(), InstanceRole::First);
}

TEST_F(InstanceTransport, ClosingTheFirstInstanceWaitsForTheRequestsBeingServed) {
  // The workers use what the first instance owns: they must be done before it is released.
  std::atomic<bool> served{false};
  std::unique_ptr<platform::InstanceTransport> first =
      join(name, [&](const std::string&, const ArgumentBytes&, const AnswerSender& answer) {
        answer(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        served = true;
      });
  ASSERT_TRUE(first);
  EXPECT_EQ(startLater({"x"}), 0);
  first.reset();
  EXPECT_TRUE(served.load());
}

}  // namespace
}  // namespace zemra
