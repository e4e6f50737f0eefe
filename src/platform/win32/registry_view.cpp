#include "platform/registry_view.h"

#include <windows.h>

namespace zemra::platform {
namespace {

// One open key of HKEY_LOCAL_MACHINE, closed with its owner. A key that cannot be opened
// leaves no handle, and every read through it fails.
class RegistryKey {
 public:
  explicit RegistryKey(const std::string& path) {
    // The flag-less view: a 32-bit launcher sees the runtimes it can load, and so does a
    // 64-bit one.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) {
      key_ = nullptr;
    }
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

class WindowsRegistry final : public RegistryView {
 public:
  std::vector<std::string> listSubkeys(const std::string& keyPath) const override {
    std::vector<std::string> names;
    const RegistryKey key(keyPath);
    if (key.get() == nullptr) return names;
    char name[MAX_PATH];
    for (DWORD index = 0;; ++index) {
      DWORD length = MAX_PATH;
      if (RegEnumKeyExA(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS) {
        break;
      }
      names.emplace_back(name, length);
    }
    return names;
  }

  bool readString(const std::string& keyPath, const std::string& name,
                  std::string& value) const override {
    const RegistryKey key(keyPath);
    if (key.get() == nullptr) return false;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), name.c_str(), nullptr, nullptr, nullptr, &size) !=
            ERROR_SUCCESS ||
        size == 0) {
      return false;
    }
    std::string data(size, '\0');
    if (RegQueryValueExA(key.get(), name.c_str(), nullptr, nullptr,
                         reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
      return false;
    }
    // The data need not end in a NUL, and may hold more than one.
    data.resize(size);
    value = data.substr(0, data.find('\0'));
    return true;
  }
};

}  // namespace

std::unique_ptr<RegistryView> machineRegistryView() { return std::make_unique<WindowsRegistry>(); }

}  // namespace zemra::platform
