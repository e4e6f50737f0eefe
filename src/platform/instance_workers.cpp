// Portable: built on std::thread for both targets.
#include "platform/instance_workers.h"

#include <exception>

namespace zemra::platform {

InstanceWorkers::~InstanceWorkers() {
  for (Worker& worker : workers_) worker.thread.join();
}

bool InstanceWorkers::start(std::function<void()> work) {
  joinFinished();
  try {
    // Room first: once the thread runs, keeping it must not fail.
    workers_.reserve(workers_.size() + 1);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), finished] {
      work();
      finished->store(true);
    });
    workers_.push_back({std::move(thread), std::move(finished)});
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void InstanceWorkers::joinFinished() {
  std::erase_if(workers_, [](Worker& worker) {
    if (!worker.finished->load()) return false;
    worker.thread.join();
    return true;
  });
}

}  // namespace zemra::platform
