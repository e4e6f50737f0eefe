// A shared library loaded into the process for good: nothing unloads it, since the code it
// runs (a JVM and its threads) lives as long as the process.
#pragma once

#include <string>

namespace zemra::platform {

// Why a library or one of its exports could not be had.
struct LibraryError {
  int code = 0;             // the system's error number (GetLastError; errno)
  std::string description;  // the system's own words, for the trace
};

class PermanentLibrary {
 public:
  // Loads the library at `path` as given; false with the system's error.
  bool load(const std::string& path, LibraryError& error);

  // The address of the export `name`; null with the system's error when it has none.
  void* exportedAddress(const char* name, LibraryError& error) const;

 private:
  void* handle_ = nullptr;
};

}  // namespace zemra::platform
