#include "platform/environment.h"

#include <windows.h>

#include <vector>

namespace zemra::platform {

bool readEnvironmentVariable(const std::string& name, std::string& value) {
  DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  if (size == 0) return false;
  // A value that grew since its size was asked for is asked for again, never taken cut.
  for (;;) {
    std::vector<char> buffer(size);
    const DWORD length = GetEnvironmentVariableA(name.c_str(), buffer.data(), size);
    if (length < size) {
      value.assign(buffer.data(), length);
      return true;
    }
    size = length;
  }
}

void setEnvironmentVariable(const std::string& name, const std::string& value) {
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

}  // namespace zemra::platform
