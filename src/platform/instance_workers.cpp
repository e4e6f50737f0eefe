// Portable: built on std::thread for both targets.
#include "platform/instance_workers.h"

#include <system_error>

namespace zemra::platform {

InstanceWorkers::~InstanceWorkers() {
  for (Worker& worker : workers_) worker.thread.join();
}

bool InstanceWorkers::start(std::function<void()> work) {
  joinFinished();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  try {
    std::thread thread([work = std::move(work), finished] {
      work();
      finished->store(true);
    });
    workers_.push_back({std::move(thread), std::move(finished)});
  } catch (const std::system_error&) {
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
