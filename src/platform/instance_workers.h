// The threads that serve the requests of later starts, one per request.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace zemra::platform {

// Each worker runs to its end on its own; the destructor waits for all of them, so the owner
// can release what they use afterwards. `start` is called from one thread only (the
// listener), and the listener has ended before the destructor runs.
class InstanceWorkers {
 public:
  InstanceWorkers() = default;
  ~InstanceWorkers();
  InstanceWorkers(const InstanceWorkers&) = delete;
  InstanceWorkers& operator=(const InstanceWorkers&) = delete;

  // False when no thread could be started; the work is then not done.
  bool start(std::function<void()> work);

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  // Joins the workers that have finished, so that a long-running first instance does not
  // collect one ended thread per request.
  void joinFinished();

  std::vector<Worker> workers_;
};

}  // namespace zemra::platform
