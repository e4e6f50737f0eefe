// A read-only view of the registry keys under which installed runtimes are recorded. On
// Windows it is HKEY_LOCAL_MACHINE; on POSIX it is built from the runtime folders of the
// machine; tests fill one in memory. Key paths are relative to the machine's root and use
// "\" between names; a final "\" is allowed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zemra::platform {

class RegistryView {
 public:
  virtual ~RegistryView() = default;

  // The names of the key's subkeys in the registry's own order; empty when the key cannot
  // be opened. An enumeration error ends the list with the names read so far.
  virtual std::vector<std::string> listSubkeys(const std::string& keyPath) const = 0;

  // One value of a key as text, cut at its first NUL. False when the key cannot be opened or
  // the value is missing or holds no data at all; the value's registry type plays no part.
  virtual bool readString(const std::string& keyPath, const std::string& name,
                          std::string& value) const = 0;
};

// The machine's own view, read afresh each time it is made.
std::unique_ptr<RegistryView> machineRegistryView();

// A registry held in memory: the POSIX view of the runtime folders, and the registry of tests.
class MemoryRegistry final : public RegistryView {
 public:
  // Makes the key and every key above it exist; a new key is listed after its older siblings.
  void addKey(const std::string& keyPath);
  // Makes the key exist and sets one value in it.
  void setString(const std::string& keyPath, const std::string& name, const std::string& value);

  std::vector<std::string> listSubkeys(const std::string& keyPath) const override;
  bool readString(const std::string& keyPath, const std::string& name,
                  std::string& value) const override;

 private:
  struct Key {
    std::vector<std::string> subkeys;
    std::map<std::string, std::string> values;
  };
  std::map<std::string, Key> keys_;  // by path without a final "\"
};

}  // namespace zemra::platform
