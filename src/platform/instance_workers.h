// The threads that serve the requests of later starts: a bounded number of them, and a bounded
// queue of the requests that wait for one, served in the order of their arrival.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "platform/mutex.h"
#include "platform/thread_safety.h"

namespace zemra::platform {

// The threads start when there is work for them and stay until the workers are closed, so that
// a first instance that serves requests all day does not make a thread for each. The destructor
// closes the workers and waits for the work being done, so the owner can release what that
// work uses afterwards.
class InstanceWorkers {
 public:
  using Deadline = std::chrono::steady_clock::time_point;

  InstanceWorkers(std::size_t threads, std::size_t waiting) : threads_(threads), room_(waiting) {}
  ~InstanceWorkers();
  InstanceWorkers(const InstanceWorkers&) = delete;
  InstanceWorkers& operator=(const InstanceWorkers&) = delete;

  // Queues `work` for the next free thread; the work runs in the order in which it was
  // queued. Waits for room until `deadline` (Deadline::max(): as long as it takes). False,
  // and the work is not done, when there is no room by then, when the workers are closed, or
  // when no thread can be started to do it.
  bool queue(std::function<void()> work, Deadline deadline) EXCLUDES(mutex_);

  // Drops the work that waits, refuses any more and wakes a `queue` that waits for room; the
  // work being done goes on. Gives how much work was dropped.
  std::size_t close() EXCLUDES(mutex_);

  // How much work waits for a thread.
  std::size_t waiting() EXCLUDES(mutex_);

 private:
  // Room for one more, or false once closed or past the deadline.
  bool waitForRoom(Deadline deadline) REQUIRES(mutex_);
  // A thread for the queued work, unless one is free or the bound is reached. False when none
  // runs and none can be started.
  bool ensureThread() REQUIRES(mutex_);
  void work() EXCLUDES(mutex_);

  const std::size_t threads_;
  const std::size_t room_;
  Mutex mutex_;
  ConditionVariable changed_;  // work queued or taken, a thread free, or closed
  std::deque<std::function<void()>> queued_ GUARDED_BY(mutex_);
  std::vector<std::thread> running_ GUARDED_BY(mutex_);
  std::size_t idle_ GUARDED_BY(mutex_) = 0;
  bool closed_ GUARDED_BY(mutex_) = false;
};

}  // namespace zemra::platform
