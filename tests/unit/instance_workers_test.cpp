// The threads of a first instance that serve later starts: no more of them than the bound, the
// work in the order of its arrival, room for a bounded amount of waiting work, and an end that
// drops what waits.
#include "platform/instance_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace zemra {
namespace {

using platform::InstanceWorkers;

constexpr InstanceWorkers::Deadline kNoWait{};
constexpr InstanceWorkers::Deadline kAsLongAsItTakes = InstanceWorkers::Deadline::max();

// Work that holds its thread until the test lets it go.
class HeldWork {
 public:
  std::function<void()> work() {
    return [this] {
      started_.set_value();
      release_.get_future().wait();
    };
  }
  void waitUntilStarted() { started_.get_future().wait(); }
  void release() { release_.set_value(); }

 private:
  std::promise<void> started_;
  std::promise<void> release_;
};

// What the work that is not held records: the order in which it ran, on which threads, and
// how many pieces ran at once at most.
struct Record {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> order;
  std::set<std::thread::id> threads;

  std::function<void()> work(int piece) {
    return [this, piece] {
      std::lock_guard<std::mutex> hold(mutex);
      order.push_back(piece);
      threads.insert(std::this_thread::get_id());
      changed.notify_all();
    };
  }
  void waitFor(std::size_t pieces) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return order.size() >= pieces; });
  }
};

TEST(InstanceWorkers, TheWorkRunsInTheOrderOfItsArrivalOnNoMoreThreadsThanTheBound) {
  Record record;
  HeldWork first;
  HeldWork second;
  InstanceWorkers workers(2, 5);
  ASSERT_TRUE(workers.queue(first.work(), kNoWait));
  ASSERT_TRUE(workers.queue(second.work(), kNoWait));
  first.waitUntilStarted();
  second.waitUntilStarted();
  // Both threads are held: five more pieces wait, and there is no room for a sixth.
  for (int piece = 0; piece < 5; ++piece) ASSERT_TRUE(workers.queue(record.work(piece), kNoWait));
  EXPECT_EQ(workers.waiting(), 5u);
  EXPECT_FALSE(workers.queue(record.work(99), kNoWait));
  // One thread free: it takes the waiting pieces one after the other, in their order.
  first.release();
  record.waitFor(5);
  EXPECT_EQ(record.order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(record.threads.size(), 1u);
  // With room again, more work is taken, and still no third thread runs it.
  for (int piece = 5; piece < 8; ++piece) {
    ASSERT_TRUE(workers.queue(record.work(piece), kAsLongAsItTakes));
  }
  record.waitFor(8);
  EXPECT_EQ(record.order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(record.threads.size(), 1u);
  second.release();
}

TEST(InstanceWorkers, ClosingDropsTheWaitingWorkAndLetsTheWorkBeingDoneEnd) {
  Record record;
  HeldWork held;
  std::atomic<bool> heldEnded{false};
  {
    InstanceWorkers workers(1, 3);
    ASSERT_TRUE(workers.queue(
        [&] {
          held.work()();
          heldEnded = true;
        },
        kNoWait));
    held.waitUntilStarted();
    for (int piece = 0; piece < 3; ++piece) {
      ASSERT_TRUE(workers.queue(record.work(piece), kNoWait));
    }
    EXPECT_EQ(workers.close(), 3u);
    EXPECT_FALSE(workers.queue(record.work(3), kAsLongAsItTakes));
    held.release();
  }
  EXPECT_TRUE(heldEnded.load());
  EXPECT_TRUE(record.order.empty());
}

TEST(InstanceWorkers, ClosingWakesAQueueThatWaitsForRoom) {
  Record record;
  HeldWork held;
  InstanceWorkers workers(1, 1);
  ASSERT_TRUE(workers.queue(held.work(), kNoWait));
  held.waitUntilStarted();
  ASSERT_TRUE(workers.queue(record.work(0), kNoWait));
  auto refused = std::async(std::launch::async,
                            [&] { return workers.queue(record.work(1), kAsLongAsItTakes); });
  workers.close();
  EXPECT_FALSE(refused.get());
  held.release();
}

}  // namespace
}  // namespace zemra
