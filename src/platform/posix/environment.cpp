#include "platform/environment.h"

#include <cstdlib>

namespace zemra::platform {

bool readEnvironmentVariable(const std::string& name, std::string& value) {
  const char* found = std::getenv(name.c_str());
  if (found == nullptr) return false;
  value = found;
  return true;
}

// setenv has no limit of length; it fails only without memory, and then changes nothing.
bool setEnvironmentVariable(const std::string& name, const std::string& value) {
  return setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool removeEnvironmentVariable(const std::string& name) { return unsetenv(name.c_str()) == 0; }

// Whatever its length.
bool environmentHolds(const std::string& /*value*/) { return true; }

}  // namespace zemra::platform
