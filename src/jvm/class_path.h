// The class path as the JVM gets it: the entries cut at the list separators and a folder's
// jars in place of a wildcard entry, as the runtime's own launcher gives them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zemra {

// The names of a folder's entries in the order the folder lists them; false when the folder
// cannot be listed. An empty folder name is the current folder.
using FolderLister =
    std::function<bool(const std::string& folder, std::vector<std::string>& names)>;

// The entries of a class path, cut at ";" and on POSIX also at ":", so that one INI file
// serves both systems. Empty entries stay.
std::vector<std::string> splitClassPath(std::string_view classPath);

// True for an entry that stands for a folder's jars: "*" alone or a path separator and "*"
// at its end ("lib/*"); `folder` is then the entry without the "*". "lib/*.jar", "lib*" and
// "lib/*/" are plain entries.
bool isWildcardEntry(std::string_view entry, std::string& folder);

// True for a name that a wildcard takes: one that ends in ".jar" or ".JAR" (not ".Jar"),
// whatever kind of entry it names.
bool isJarName(std::string_view name);

// The class path with every wildcard entry replaced by its folder's jars in the order the
// folder lists them, each named as the folder followed by the jar's name. A wildcard whose
// folder cannot be listed or holds no jar stays as written. The entries are joined by the
// platform's list separator.
std::string expandClassPath(std::string_view classPath, const FolderLister& listFolder);

// The same with the folders of the file system.
std::string expandClassPath(std::string_view classPath);

}  // namespace zemra
