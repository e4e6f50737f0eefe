// The sizes in "-Xms", "-Xmx" and "-Xss" options: a share of the memory the process may use
// (or of its address space) resolved to a size, and the stack size the Java main thread is
// made with.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/memory_status.h"

namespace zemra {

// The memory the process may use, read the first time a share needs it and then kept: a start
// without a share reads none of the system's files for it.
class MemoryOnDemand {
 public:
  explicit MemoryOnDemand(std::function<platform::MemoryStatus()> read) : read_(std::move(read)) {}
  // A status known beforehand.
  MemoryOnDemand(const platform::MemoryStatus& known) : status_(known) {}

  const platform::MemoryStatus& status() const {
    if (!status_) status_ = read_();
    return *status_;
  }

 private:
  std::function<platform::MemoryStatus()> read_;
  mutable std::optional<platform::MemoryStatus> status_;
};

// The option with a memory share ("-Xmx50:64:512p") resolved against `memory`; an "-Xss"
// option sets `mainThreadStackSize`. Any other option stays as it is.
std::string resolveSizes(std::string option, const MemoryOnDemand& memory,
                         std::int32_t& mainThreadStackSize);

}  // namespace zemra
