// A shared library loaded into the process for good: nothing unloads it, since the code it
// runs (a JVM and its threads) lives as long as the process.
#pragma once

#include <string>

#include "platform/system_error.h"

namespace zemra::platform {

class PermanentLibrary {
 public:
  // Loads the library at `path` as given; false with the system's error.
  bool load(const std::string& path, SystemError& error);

  // The library's function `name`, as the type the caller declares it with (the library's
  // own declaration, which nothing checks); false with the system's error when it exports
  // none of that name.
  template <typename Function>
  bool findFunction(const char* name, Function& function, SystemError& error) const {
    function = reinterpret_cast<Function>(exportedAddress(name, error));
    return function != nullptr;
  }

 private:
  // The address of the export `name`; null with the system's error when it has none.
  void* exportedAddress(const char* name, SystemError& error) const;

  void* handle_ = nullptr;
};

}  // namespace zemra::platform
