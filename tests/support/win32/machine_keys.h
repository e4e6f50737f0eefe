// Keys of HKEY_LOCAL_MACHINE made for one test with the system's own reg.exe, and removed
// again, with everything under them, when the test ends.
#pragma once

#include <string>
#include <vector>

namespace zemra::test {

class MachineKeys {
 public:
  MachineKeys() = default;
  MachineKeys(const MachineKeys&) = delete;
  MachineKeys& operator=(const MachineKeys&) = delete;
  // Removes the highest key of each path that did not exist before, the last made first.
  ~MachineKeys();

  // Sets a value of `key` (below HKEY_LOCAL_MACHINE), making the key and the keys above it
  // when they are missing. `type` is reg.exe's, such as REG_SZ or REG_EXPAND_SZ; a
  // REG_MULTI_SZ separates its texts by "\0". False when reg.exe fails.
  bool set(const std::string& key, const std::string& name, const std::string& data,
           const std::string& type = "REG_SZ");

  // Makes a key without values; false when reg.exe fails.
  bool make(const std::string& key);

  // True when the key exists.
  static bool exists(const std::string& key);

 private:
  void rememberFirstMissing(const std::string& key);

  std::vector<std::string> made_;
};

}  // namespace zemra::test
