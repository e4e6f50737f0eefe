// Paths as texts: joining, splitting and the final separator. Every search for a separator
// steps over double-byte characters, whose trail byte may look like a backslash.
#pragma once

#include <string>
#include <string_view>

namespace zemra {

// The folder and the name joined by the path separator.
std::string joinPath(std::string_view folder, std::string_view name);

// The path with the path separator appended, unless its last character is one already.
std::string withFinalPathSeparator(std::string path);

// The path without its final separator, when it ends in one.
std::string withoutFinalPathSeparator(std::string path);

// What follows the path's last separator; the whole path when it has none.
std::string_view fileNameOf(std::string_view path);

// What comes before the path's last separator; empty when it has none.
std::string_view folderOf(std::string_view path);

// The path up to and including its last separator; empty when it has none.
std::string_view folderWithSeparatorOf(std::string_view path);

// True for a path that does not start at the current folder: on POSIX one that starts with
// "/"; on Windows one that starts with a separator (a rooted path, a share) or names a drive.
bool isAbsolutePath(std::string_view path);

// A file name without its extension: cut at its last "." when it has one.
std::string_view withoutExtension(std::string_view fileName);

}  // namespace zemra
