#include "platform/profile.h"

#include <windows.h>

#include <vector>

namespace zemra::platform {

std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, const ProfileSource& /*source*/) {
  const std::string sectionText(section);
  const std::string keyText(key);
  // A result of size-1 may be a cut value: read again with twice the buffer until it fits.
  for (DWORD size = 256;; size *= 2) {
    std::vector<char> buffer(size);
    const DWORD length = GetPrivateProfileStringA(sectionText.c_str(), keyText.c_str(), "",
                                                  buffer.data(), size, path.c_str());
    if (length != size - 1) return std::string(buffer.data(), length);
  }
}

bool readProfileValues(const std::string& path, std::span<const ProfileKey> keys,
                       const ProfileSource& source, std::vector<std::string>& values,
                       SystemError& /*error*/) {
  values.clear();
  for (const ProfileKey& wanted : keys) {
    values.push_back(readProfileString(path, wanted.section, wanted.key, source));
  }
  return true;
}

bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value, SystemError& error,
                        const ProfileSource& /*source*/) {
  if (WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str())) {
    return true;
  }
  error = lastSystemError();
  return false;
}

}  // namespace zemra::platform
