// The launcher's own executable: looked up once, at the start, and handed to every stage that
// names files after it or beside it.
#pragma once

#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace zemra {

struct Executable {
  std::string path;    // the full path
  std::string folder;  // the path up to and including its last separator; empty when none
  std::string_view fileName() const;
};

// The running executable; false with the system's error when its path cannot be had.
bool locateExecutable(Executable& executable, platform::SystemError& error);

// The executable at `path`.
Executable executableAt(std::string path);

}  // namespace zemra
