// An X display of a test's own (Xvfb), for the tests whose application shows a window on
// Linux: it runs while the object lives, and DISPLAY names it meanwhile.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "support/test_support.h"

namespace zemra::test {

class VirtualDisplay {
 public:
  // Starts Xvfb on a free display of 1024x768 pixels; `name()` is empty when it did not start.
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", as DISPLAY takes it.
  const std::string& name() const { return name_; }

 private:
  pid_t server_ = -1;
  std::string name_;
  std::optional<ScopedEnvironment> display_;
};

}  // namespace zemra::test
