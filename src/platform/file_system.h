// Files and folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

// Hands a regular file's bytes to `take` in order, in pieces of at most `pieceSize` bytes that
// pass through one buffer, so that a file of any size costs only that much memory. It reads
// no more than the file held when it was opened, and refuses anything but a regular file,
// as readFileStart does; false with the system's error, after the pieces read before it.
bool readFileInPieces(const std::string& path, std::size_t pieceSize,
                      const std::function<void(std::string_view)>& take, SystemError& error);

// The names of a folder's entries (files, folders, links, named as the folder holds them,
// without "." and ".."), in the order the file system lists them. An empty `folder` is the
// current folder.
bool listFolder(const std::string& folder, std::vector<std::string>& names, SystemError& error);

// True when both names lead to one existing file, also through different spellings or links.
bool sameFile(const std::string& first, const std::string& second);

// What tells one version of a file from another: its size and its modification time (in the
// platform's own units).
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;
};

// The stamp of a regular file; false for anything else or nothing.
bool regularFileStamp(const std::string& path, FileStamp& stamp);

// Renames `from` to `to`, replacing a file of that name in one step.
bool replaceFile(const std::string& from, const std::string& to, SystemError& error);

bool removeFile(const std::string& path);

// Takes the lock file `path` (made when missing) for this process alone, without waiting:
// false when another process holds it or it cannot be opened. Held until the process ends,
// also when it ends without returning from main; the system then lets it go.
bool holdLockFileForProcess(const std::string& path, SystemError& error);

}  // namespace zemra::platform
