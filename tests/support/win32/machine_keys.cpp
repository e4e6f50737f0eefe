#include "support/win32/machine_keys.h"

#include <windows.h>

#include <cstdio>

#include "support/test_support.h"

namespace zemra::test {
namespace {

// The system's reg.exe by its full path, so that no program of the current folder runs.
int runReg(const std::vector<std::string>& arguments) {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return -1;
  return runProcess(std::string(folder) + "\\reg.exe", arguments).exitCode;
}

std::string withoutFinalSeparators(std::string key) {
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

std::string machinePath(const std::string& key) { return "HKLM\\" + withoutFinalSeparators(key); }

// Removes a key with everything under it. A removal that leaves the key is tried again, and
// said on standard error when it never takes, so that a key left behind names its cause.
void removeKey(const std::string& key) {
  int status = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    status = runReg({"delete", machinePath(key), "/f"});
    if (!MachineKeys::exists(key)) return;
    Sleep(200);
  }
  std::fprintf(stderr, "MachineKeys: %s not removed, reg.exe ended with %d\n",
               machinePath(key).c_str(), status);
}

}  // namespace

MachineKeys::~MachineKeys() {
  for (auto key = made_.rbegin(); key != made_.rend(); ++key) removeKey(*key);
}

// Looked up in this process, in the view of its own word size, which is the view of the reg.exe
// that runReg starts. A look through reg.exe once reported HKLM\Software as missing on a busy
// machine, and the test then tried to remove it: only a key that the registry reports as not
// found is missing.
bool MachineKeys::exists(const std::string& key) {
  HKEY opened = nullptr;
  const LSTATUS status =
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, withoutFinalSeparators(key).c_str(), 0, KEY_READ, &opened);
  if (status == ERROR_SUCCESS) RegCloseKey(opened);
  return status != ERROR_FILE_NOT_FOUND;
}

void MachineKeys::rememberFirstMissing(const std::string& key) {
  for (const std::string& made : made_) {
    if (key.rfind(made + "\\", 0) == 0 || key == made) return;
  }
  for (std::size_t end = key.find('\\');; end = key.find('\\', end + 1)) {
    const std::string upper = key.substr(0, end);
    if (!exists(upper)) {
      made_.push_back(upper);
      return;
    }
    if (end == std::string::npos) return;
  }
}

bool MachineKeys::set(const std::string& key, const std::string& name, const std::string& data,
                      const std::string& type) {
  rememberFirstMissing(key);
  return runReg({"add", machinePath(key), "/v", name, "/t", type, "/d", data, "/f"}) == 0;
}

bool MachineKeys::make(const std::string& key) {
  rememberFirstMissing(key);
  return runReg({"add", machinePath(key), "/f"}) == 0;
}

}  // namespace zemra::test
