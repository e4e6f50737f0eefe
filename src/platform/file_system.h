// Files and folders.
#pragma once

#include <string>

namespace zemra::platform {

// True when the file system finds an entry of that name (a file or a folder).
bool pathExists(const std::string& path);

// Creates one folder; an existing folder or a missing parent is a plain false.
bool createDirectory(const std::string& path);

bool setCurrentDirectory(const std::string& path);

// True when both names lead to one existing file, also through different spellings or links.
bool sameFile(const std::string& first, const std::string& second);

}  // namespace zemra::platform
