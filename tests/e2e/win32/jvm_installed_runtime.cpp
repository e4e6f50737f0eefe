/*
 * Registers a runtime home under the local machine's registry for the lifetime of the object: the
 * constructor creates the version's key with a "JavaHome" value, and the destructor deletes that
 * key again if the constructor created it.
 */
#include "e2e/jvm_installed_runtime.h"

#include <windows.h>

namespace zemra::test {

// The version is the runtime key's subkey; the home is its "JavaHome" value.
ScopedInstalledRuntime::ScopedInstalledRuntime(const std::filesystem::path& home,
                                               const std::string& version)
    : entry_("Software\\JavaSoft\\Java Runtime Environment\\" + version) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, entry_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  const std::string value = home.string();
  // The size counts the terminating NUL, which a REG_SZ value stores.
  RegSetValueExA(key, "JavaHome", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  // Only reached when the key was created, so a failed create leaves the destructor with nothing
  // to delete.
  hadEntry_ = true;
}

ScopedInstalledRuntime::~ScopedInstalledRuntime() {
  if (hadEntry_) RegDeleteKeyA(HKEY_LOCAL_MACHINE, entry_.c_str());
}

}  // namespace zemra::test
