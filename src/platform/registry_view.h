// A read-only view of the Windows registry keys under which installed runtimes are recorded:
// HKEY_LOCAL_MACHINE on Windows, one held in memory in tests. Key paths are relative to the
// machine's root and use "\" between names; a final "\" is allowed.
#pragma once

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

// The machine's own view (Windows), read afresh each time it is made.
std::unique_ptr<RegistryView> machineRegistryView();

}  // namespace zemra::platform
