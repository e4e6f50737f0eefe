/*
 * Expands wildcard entries of a class path into the jars of their folder. The text is split on ";"
 * or the platform's list separator; an entry that is "*" alone or ends in "*" just after a path
 * separator becomes the jars its folder lists, each joined to the folder, and everything is
 * rejoined with the platform's list separator. Listing goes through a FolderLister; the
 * one-argument overload uses the platform listing and traces its failures.
 */
#include "jvm/class_path.h"

#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

constexpr char kWildcard = '*';

// ";" separates on every platform, besides the platform's own separator.
bool isEntrySeparator(char c) { return c == ';' || c == platform::kListSeparator; }

// Windows takes "/" between folders as well as its own separator.
bool endsInPathSeparator(std::string_view path) {
  if (path.empty()) return false;
  if (path.back() == '/') return true;
  // The last byte alone may be the trail byte of a double-byte character.
  return findLastCharacter(path, platform::kPathSeparator) == path.size() - 1;
}

// The entries that a wildcard entry stands for; none when its folder cannot be listed or
// holds no jar.
std::vector<std::string> jarsOf(const std::string& entry, const std::string& folder,
                                const FolderLister& listFolder) {
  std::vector<std::string> names;
  std::vector<std::string> jars;
  if (!listFolder(folder, names)) {
    trace("class path: %s: the folder cannot be listed; the entry stays as written", entry.c_str());
    return jars;
  }
  for (const std::string& name : names) {
    if (isJarName(name)) jars.push_back(folder + name);
  }
  if (jars.empty()) {
    trace("class path: %s: no jar in the folder; the entry stays as written", entry.c_str());
  } else {
    trace("class path: %s: %s jars", entry.c_str(), std::to_string(jars.size()).c_str());
  }
  return jars;
}

}  // namespace

std::vector<std::string> splitClassPath(std::string_view classPath) {
  // Neither separator is ever the trail byte of a double-byte character.
  std::vector<std::string> entries(1);
  for (const char c : classPath) {
    if (isEntrySeparator(c)) {
      entries.emplace_back();
    } else {
      entries.back() += c;
    }
  }
  return entries;
}

bool isWildcardEntry(std::string_view entry, std::string& folder) {
  if (entry.empty() || entry.back() != kWildcard) return false;
  const std::string_view before = entry.substr(0, entry.size() - 1);
  if (!before.empty() && !endsInPathSeparator(before)) return false;
  folder = before;
  return true;
}

// Only all-lowercase or all-uppercase extensions match; "x.Jar" is not a jar.
bool isJarName(std::string_view name) { return name.ends_with(".jar") || name.ends_with(".JAR"); }

std::string expandClassPath(std::string_view classPath, const FolderLister& listFolder) {
  std::string expanded;
  bool first = true;
  const auto append = [&](const std::string& entry) {
    if (!first) expanded += platform::kListSeparator;
    expanded += entry;
    first = false;
  };
  for (const std::string& entry : splitClassPath(classPath)) {
    std::string folder;
    const std::vector<std::string> jars = isWildcardEntry(entry, folder)
                                              ? jarsOf(entry, folder, listFolder)
                                              : std::vector<std::string>{};
    // A wildcard whose folder cannot be listed or holds no jar stays in the path as written.
    if (jars.empty()) {
      append(entry);
    } else {
      for (const std::string& jar : jars) append(jar);
    }
  }
  return expanded;
}

std::string expandClassPath(std::string_view classPath) {
  return expandClassPath(classPath, [](const std::string& folder, std::vector<std::string>& names) {
    platform::SystemError error;
    if (platform::listFolder(folder, names, error)) return true;
    trace("class path: folder \"%s\" not listed: %s", folder.c_str(), error.text.c_str());
    return false;
  });
}

}  // namespace zemra
