/*
 * Keeps the registry as a flat map from key path to subkeys and values, with trailing backslashes
 * stripped from every path, so "A\B\" and "A\B" are one key. The root is stored under the empty
 * path, and its subkeys are the top-level names.
 */
#include "support/memory_registry.h"

namespace zemra::test {
namespace {

std::string withoutFinalSeparator(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

void MemoryRegistry::addKey(const std::string& keyPath) {
  const std::string path = withoutFinalSeparator(keyPath);
  // Returning on a known path keeps a name from being listed twice. As a trace, addKey("A\B") adds
  // "A\B", recurses to "A" and then to "" (which returns), lists "A" under the root and then "B"
  // under "A".
  if (path.empty() || keys_.count(path) != 0) return;
  keys_[path];
  const std::size_t separator = path.rfind('\\');
  const bool topLevel = separator == std::string::npos;
  const std::string parent = topLevel ? std::string() : path.substr(0, separator);
  const std::string name = topLevel ? path : path.substr(separator + 1);
  addKey(parent);
  keys_[parent].subkeys.push_back(name);
}

void MemoryRegistry::setString(const std::string& keyPath, const std::string& name,
                               const std::string& value) {
  addKey(keyPath);
  keys_[withoutFinalSeparator(keyPath)].values[name] = value;
}

std::vector<std::string> MemoryRegistry::listSubkeys(const std::string& keyPath) const {
  const auto key = keys_.find(withoutFinalSeparator(keyPath));
  return key == keys_.end() ? std::vector<std::string>() : key->second.subkeys;
}

bool MemoryRegistry::readString(const std::string& keyPath, const std::string& name,
                                std::string& value) const {
  const auto key = keys_.find(withoutFinalSeparator(keyPath));
  if (key == keys_.end()) return false;
  const auto found = key->second.values.find(name);
  if (found == key->second.values.end()) return false;
  // Only the text before the first NUL is returned. A missing key or value leaves `value`
  // unchanged.
  value = found->second.substr(0, found->second.find('\0'));
  return true;
}

}  // namespace zemra::test
