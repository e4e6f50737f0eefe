// Files and folders.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/system_error.h"

namespace zemra::platform {

// True when the file system finds an entry of that name (a file or a folder).
bool pathExists(const std::string& path);

// Creates one folder; an existing folder or a missing parent is a plain false.
bool createDirectory(const std::string& path);

bool setCurrentDirectory(const std::string& path);

// The first `limit` bytes of a regular file (all of it when it is shorter), read without
// waiting on a device or a pipe: anything but a regular file is refused.
bool readFileStart(const std::string& path, std::size_t limit, std::string& bytes,
                   SystemError& error);

// The names of a folder's entries (files, folders, links, named as the folder holds them,
// without "." and ".."), in the order the file system lists them. An empty `folder` is the
// current folder.
bool listFolder(const std::string& folder, std::vector<std::string>& names, SystemError& error);

// True when both names lead to one existing file, also through different spellings or links.
bool sameFile(const std::string& first, const std::string& second);

}  // namespace zemra::platform
