#include "platform/profile.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace zemra::platform {

namespace {

class FileValues final : public ProfileValues {
 public:
  explicit FileValues(std::string path) : path_(std::move(path)) {}

  std::string value(const std::string& section, const std::string& key) const override {
    // A result of size-1 may be a cut value: read again with twice the buffer until it fits.
    for (DWORD size = 256;; size *= 2) {
      std::vector<char> buffer(size);
      const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                                    size, path_.c_str());
      if (length != size - 1) return std::string(buffer.data(), length);
    }
  }

 private:
  std::string path_;
};

}  // namespace

std::unique_ptr<const ProfileValues> readProfile(const std::string& path) {
  return std::make_unique<FileValues>(path);
}

bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value, SystemError& error) {
  if (WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str())) {
    return true;
  }
  error = lastSystemError();
  return false;
}

}  // namespace zemra::platform
