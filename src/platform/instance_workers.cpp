// Portable: built on std::thread for both targets.
#include "platform/instance_workers.h"

#include <exception>
#include <utility>

namespace zemra::platform {

InstanceWorkers::~InstanceWorkers() {
  close();
  for (std::thread& thread : running_) thread.join();
}

bool InstanceWorkers::queue(std::function<void()> work, Deadline deadline) {
  MutexLock lock(mutex_);
  if (!waitForRoom(deadline) || !ensureThread()) return false;
  try {
    queued_.push_back(std::move(work));
  } catch (const std::exception&) {
    return false;
  }
  changed_.notifyAll();
  return true;
}

std::size_t InstanceWorkers::close() {
  MutexLock hold(mutex_);
  const std::size_t dropped = queued_.size();
  queued_.clear();
  closed_ = true;
  changed_.notifyAll();
  return dropped;
}

std::size_t InstanceWorkers::waiting() {
  MutexLock hold(mutex_);
  return queued_.size();
}

bool InstanceWorkers::waitForRoom(Deadline deadline) {
  const auto roomOrClosed = [this]() REQUIRES(mutex_) { return closed_ || queued_.size() < room_; };
  if (deadline == Deadline::max()) {
    changed_.wait(mutex_, roomOrClosed);
  } else {
    changed_.waitUntil(mutex_, deadline, roomOrClosed);
  }
  return !closed_ && queued_.size() < room_;
}

bool InstanceWorkers::ensureThread() {
  // Each free thread takes one piece of the work queued before.
  if (idle_ > queued_.size()) return true;
  if (running_.size() >= threads_) return !running_.empty();
  try {
    // Room first: once the thread runs, keeping it must not fail.
    running_.reserve(running_.size() + 1);
    running_.emplace_back([this] { work(); });
  } catch (const std::exception&) {
    // The threads that run take the work in turn.
    return !running_.empty();
  }
  ++idle_;
  return true;
}

void InstanceWorkers::work() {
  MutexLock lock(mutex_);
  for (;;) {
    changed_.wait(mutex_, [this]() REQUIRES(mutex_) { return closed_ || !queued_.empty(); });
    if (closed_) return;
    std::function<void()> next = std::move(queued_.front());
    queued_.pop_front();
    --idle_;
    changed_.notifyAll();
    lock.unlock();
    next();
    // What the work holds goes before the next piece is taken.
    next = nullptr;
    lock.lock();
    ++idle_;
  }
}

}  // namespace zemra::platform
