#include "platform/environment.h"

#include <windows.h>

#include <vector>

#include "platform/win32/wide_text.h"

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

bool setEnvironmentVariable(const std::string& name, const std::string& value) {
  if (!environmentHolds(value)) return false;
  return SetEnvironmentVariableA(name.c_str(), value.c_str()) != 0;
}

bool removeEnvironmentVariable(const std::string& name) {
  return SetEnvironmentVariableA(name.c_str(), nullptr) != 0 ||
         GetLastError() == ERROR_ENVVAR_NOT_FOUND;
}

bool environmentHolds(const std::string& value) {
  // A value is held as a counted UTF-16 text whose bytes, with the closing NUL, fit 16 bits.
  // For a longer one the system reports success all the same, and SetEnvironmentVariableA
  // removes the variable.
  constexpr std::size_t kLongestValue = 32766;
  return wideFromAnsi(value).size() <= kLongestValue;
}

}  // namespace zemra::platform
