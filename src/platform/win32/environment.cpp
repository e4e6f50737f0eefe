#include "platform/environment.h"

#include <windows.h>

#include <vector>

namespace zemra::platform {

bool readEnvironmentVariable(const std::string& name, std::string& value) {
  const DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  if (size == 0) return false;
  std::vector<char> buffer(size);
  const DWORD length = GetEnvironmentVariableA(name.c_str(), buffer.data(), size);
  value.assign(buffer.data(), length < size ? length : 0);
  return true;
}

void setEnvironmentVariable(const std::string& name, const std::string& value) {
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

void expandEnvironmentReferences(std::string& text) {
  const DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  if (size == 0) return;
  std::vector<char> buffer(size);
  if (ExpandEnvironmentStringsA(text.c_str(), buffer.data(), size) == 0) return;
  text = buffer.data();
}

}  // namespace zemra::platform
