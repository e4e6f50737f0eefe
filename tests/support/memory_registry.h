// A registry held in memory, through the view the registry search reads: the registry of the
// tests on both systems.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/registry_view.h"

namespace zemra::test {

class MemoryRegistry final : public platform::RegistryView {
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

}  // namespace zemra::test
