// The mutex, its scoped lock and its condition variable of the launcher's threads: the standard
// library's own, with the annotations that let Clang check the lock rules (platform/
// thread_safety.h), which the standard library's types do not carry. They cost nothing more.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "platform/thread_safety.h"

namespace zemra {

// Taken and given back through MutexLock alone, so that every hold has a scope.
class CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

 private:
  friend class MutexLock;
  friend class ConditionVariable;
  std::mutex mutex_;
};

// Holds the mutex from its construction to its destruction; within that, `unlock` lets it go
// for a while and `lock` takes it again.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  ~MutexLock() RELEASE() {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  void unlock() RELEASE() { lock_.unlock(); }
  void lock() ACQUIRE() { lock_.lock(); }

 private:
  std::unique_lock<std::mutex> lock_;
};

// Waits on a condition of what a mutex guards. The caller holds the mutex, and holds it again
// when a wait returns; `ready` runs with it held, so it is written `[...]() REQUIRES(mutex)`.
class ConditionVariable {
 public:
  void notifyOne() { changed_.notify_one(); }
  void notifyAll() { changed_.notify_all(); }

  // Until `ready()`.
  template <typename Ready>
  void wait(Mutex& mutex, Ready ready) REQUIRES(mutex) NO_THREAD_SAFETY_ANALYSIS {
    Lent held(mutex);
    changed_.wait(held.lock, std::move(ready));
  }

  // Until `ready()` or `deadline`, whichever comes first; gives `ready()`.
  template <typename Ready>
  bool waitUntil(Mutex& mutex, std::chrono::steady_clock::time_point deadline, Ready ready)
      REQUIRES(mutex) NO_THREAD_SAFETY_ANALYSIS {
    Lent held(mutex);
    return changed_.wait_until(held.lock, deadline, std::move(ready));
  }

 private:
  // The caller's hold, lent to the standard condition variable for one wait and handed back
  // held: it ends without unlocking, whatever the wait ended with.
  struct Lent {
    explicit Lent(Mutex& mutex) : lock(mutex.mutex_, std::adopt_lock) {}
    ~Lent() { lock.release(); }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
    std::unique_lock<std::mutex> lock;
  };

  std::condition_variable changed_;
};

}  // namespace zemra
