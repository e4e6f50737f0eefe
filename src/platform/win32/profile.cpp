#include "platform/profile.h"

#include <windows.h>

#include <vector>

namespace zemra::platform {

namespace {

// The value as the system's profile functions read it.
std::string systemProfileString(const std::string& path, std::string_view section,
                                std::string_view key) {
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

// The file that the system's profile functions are to read: a regular file within the source's
// size, or none at all.
bool acceptedProfileFile(const std::string& path, const ProfileSource& source, SystemError& error) {
  if (!pathExists(path)) return true;
  ReadOnlyFile file;
  if (!file.open(path, error, source.origin)) return false;
  if (file.size() > source.largest) {
    error = fileTooLarge(source.largest);
    return false;
  }
  return true;
}

}  // namespace

std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, const ProfileSource& source) {
  SystemError ignored;
  return acceptedProfileFile(path, source, ignored) ? systemProfileString(path, section, key)
                                                    : std::string();
}

bool readProfileValues(const std::string& path, std::span<const ProfileKey> keys,
                       const ProfileSource& source, std::vector<std::string>& values,
                       SystemError& error) {
  values.clear();
  if (!acceptedProfileFile(path, source, error)) {
    values.resize(keys.size());
    return false;
  }
  for (const ProfileKey& wanted : keys) {
    values.push_back(systemProfileString(path, wanted.section, wanted.key));
  }
  return true;
}

bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value, SystemError& error, const ProfileSource& source) {
  if (!acceptedProfileFile(path, source, error)) return false;
  if (WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str())) {
    return true;
  }
  error = lastSystemError();
  return false;
}

}  // namespace zemra::platform
