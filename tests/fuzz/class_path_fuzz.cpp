// Any class path expands without fault to what a plain reading of the rules gives: the text
// cut at ";" and ":", and each entry that is "*" or ends in "/*" replaced by the jars its
// folder lists, in the folder's order, unless the folder cannot be listed or holds no jar.
// The folders here are made up from their names, so that every kind of listing turns up.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "jvm/class_path.h"

namespace {

// A folder whose name is 3 bytes long modulo 4 cannot be listed; one of 2 holds no jar.
bool listMadeUpFolder(const std::string& folder, std::vector<std::string>& names) {
  switch (folder.size() % 4) {
    case 3:
      return false;
    case 2:
      names = {"a.Jar", "b.zip", "jar", "c.jar.txt"};
      return true;
    default:
      names = {"a.jar", "b.zip", "C.JAR", "d.Jar", folder + ".jar", ".jar"};
      return true;
  }
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string expectedExpansion(std::string_view classPath) {
  std::vector<std::string> entries(1);
  for (const char c : classPath) {
    if (c == ';' || c == ':') {
      entries.emplace_back();
    } else {
      entries.back() += c;
    }
  }
  std::vector<std::string> expanded;
  for (const std::string& entry : entries) {
    const std::string folder = entry.substr(0, entry.size() - (entry.empty() ? 0 : 1));
    std::vector<std::string> names;
    const std::size_t before = expanded.size();
    if ((entry == "*" || endsWith(entry, "/*")) && listMadeUpFolder(folder, names)) {
      for (const std::string& name : names) {
        if (endsWith(name, ".jar") || endsWith(name, ".JAR")) expanded.push_back(folder + name);
      }
    }
    if (expanded.size() == before) expanded.push_back(entry);
  }
  std::string joined;
  for (const std::string& entry : expanded) {
    if (&entry != &expanded.front()) joined += ':';
    joined += entry;
  }
  return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view classPath(reinterpret_cast<const char*>(data), size);
  if (zemra::expandClassPath(classPath, listMadeUpFolder) != expectedExpansion(classPath)) {
    std::abort();
  }
  return 0;
}
