// Files and folders.
#pragma once

#include <chrono>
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

bool setCurrentDirectory(const std::string& path);

// Which file a path may lead to when the launcher reads it. Every reading takes a regular file
// only and never waits on a device or a pipe.
enum class FileOrigin {
  // A file the user or the application names (the INI file, a runtime's files): links are
  // followed, and whoever owns the file, it is read.
  Anywhere,
  // A file of the user's own folders (the per-user file, the startup cache's files), which
  // another user must not be able to slip in (POSIX): no link at the path's last part, and
  // the file the user's.
  UsersOwn,
};

// The first `limit` bytes of a regular file (all of it when it is shorter), read without
// waiting on a device or a pipe: anything but a regular file is refused, and so is a file that
// does not come from `origin`.
bool readFileStart(const std::string& path, std::size_t limit, std::string& bytes,
                   SystemError& error, FileOrigin origin = FileOrigin::Anywhere);

// The whole of a regular file, opened as readFileStart opens it, when it holds no more than
// `limit` bytes: a larger file is refused rather than read in part, with fileTooLarge's error.
bool readWholeFile(const std::string& path, std::size_t limit, std::string& bytes,
                   SystemError& error, FileOrigin origin = FileOrigin::Anywhere);

// How a reader refuses a file larger than its `limit`: the system's code for a file too
// large, and "larger than <limit> bytes".
SystemError fileTooLarge(std::uint64_t limit);
bool isFileTooLarge(const SystemError& error);

// The user's folder `path` below `base` (a folder the environment names as the user's, such as
// the data or the cache folder; `path` starts with it), made where missing. POSIX makes each
// missing folder with mode 0700, whatever the file-mode mask, and takes the folders only when
// none of them can be changed by another user: the base must be a folder of the user's or
// root's, each folder below it a folder (not a link) of the user's, and none may be written
// by its group or others. False with the reason (which names the folder) otherwise.
bool makeUsersFolder(const std::string& base, const std::string& path, SystemError& error);

// The same checks of the folders from `base` down to `path` that exist, without making any: a
// missing one passes, since nothing in it can be read.
bool checkUsersFolder(const std::string& base, const std::string& path, SystemError& error);

// Hands a regular file's bytes to `take` in order, in pieces of at most `pieceSize` bytes that
// pass through one buffer, so that a file of any size costs only that much memory. It reads
// no more than the file held when it was opened, and refuses anything but a regular file,
// as readFileStart does (and one that does not come from `origin`); false with the system's
// error, after the pieces read before it.
bool readFileInPieces(const std::string& path, std::size_t pieceSize,
                      const std::function<void(std::string_view)>& take, SystemError& error,
                      FileOrigin origin = FileOrigin::Anywhere);

// An open file as the system names it, in the classes below.
#ifdef _WIN32
using FileHandle = void*;  // a HANDLE
inline constexpr FileHandle kNoFileHandle = nullptr;
#else
using FileHandle = int;  // a file descriptor
inline constexpr FileHandle kNoFileHandle = -1;
#endif

// A regular file opened to be read, the one way the launcher reads a file: nothing but a
// regular file from `origin` is opened, never waiting on a device or a pipe. Readers of
// formats that say where their parts lie (an archive's directory at its end) read it at any
// place. Closed with the object.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  bool open(const std::string& path, SystemError& error, FileOrigin origin = FileOrigin::Anywhere);
  // The size when it was opened.
  std::uint64_t size() const { return size_; }
  // Up to `length` bytes from `offset` (fewer where the file ends, as it was when opened);
  // false with the error.
  bool readAt(std::uint64_t offset, std::size_t length, std::string& bytes,
              SystemError& error) const;
  // The first `limit` bytes, or all the file has now when that is less: also what it gained
  // since it was opened, and what a file of the system holds whose size says 0 (/proc's).
  bool readStart(std::size_t limit, std::string& bytes, SystemError& error) const;
  // All the file has now when that is no more than `limit` bytes; refused with fileTooLarge's
  // error otherwise, without a read when its size says so already.
  bool readWhole(std::size_t limit, std::string& bytes, SystemError& error) const;

 private:
  using Handle = FileHandle;
  static constexpr Handle kNoHandle = kNoFileHandle;

  void close();
  // False, saying so, when no file is open.
  bool isOpen(SystemError& error) const;

  // The system's part, in each half. The regular file at `path`, opened as the class says,
  // with its size; `handle` stays as it was when it is refused.
  static bool openHandle(const std::string& path, FileOrigin origin, Handle& handle,
                         std::uint64_t& size, SystemError& error);
  static void closeHandle(Handle handle);
  // One read of the system's: up to `length` bytes at `offset` into `buffer`, whatever the
  // size was when the file was opened; `got` is 0 where the file ends.
  bool readSomeAt(std::uint64_t offset, char* buffer, std::size_t length, std::size_t& got,
                  SystemError& error) const;

  Handle handle_ = kNoHandle;
  std::uint64_t size_ = 0;
};

// A regular file that the launcher appends to, made when missing (POSIX: with mode 0666 less
// the file-mode mask, as the runtime makes its files): the application's output goes into it.
// Anything but a regular file is refused, without waiting on a device or a pipe. Other
// programs may read it, and on Windows also rename or delete it, while it is open. Closed with
// the object.
class AppendingFile {
 public:
  AppendingFile() = default;
  AppendingFile(const AppendingFile&) = delete;
  AppendingFile& operator=(const AppendingFile&) = delete;
  ~AppendingFile() { close(); }

  bool open(const std::string& path, SystemError& error);
  bool isOpen() const { return handle_ != kNoHandle; }
  // What it holds: its size when it was opened and what was written to it since.
  std::uint64_t size() const { return size_; }
  // All of `bytes` at its end; false with the error, after what could be written.
  bool write(std::string_view bytes, SystemError& error);
  void close();

 private:
  using Handle = FileHandle;
  static constexpr Handle kNoHandle = kNoFileHandle;

  Handle handle_ = kNoHandle;
  std::uint64_t size_ = 0;
};

// The names of a folder's entries (files, folders, links, named as the folder holds them,
// without "." and ".."), in the order the file system lists them. An empty `folder` is the
// current folder.
bool listFolder(const std::string& folder, std::vector<std::string>& names, SystemError& error);

// What tells one file or folder from another: every name that leads to it, through links or
// other spellings, gives the same identity.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t node = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// An entry of a folder that leads to a folder.
struct SubfolderEntry {
  std::string name;
  bool isLink = false;    // the entry is a link to the folder
  FileIdentity identity;  // the folder's, links followed
};

// The entries of a folder that lead to folders (a link to a folder included, a broken link
// not), in the order the file system lists them; one look at each entry, no more.
bool listSubfolders(const std::string& folder, std::vector<SubfolderEntry>& entries,
                    SystemError& error);

// True when both names lead to one existing file, also through different spellings or links.
bool sameFile(const std::string& first, const std::string& second);

// What tells one version of a file from another: its size and its modification time, since
// 1970-01-01 UTC on every system (as std::chrono::system_clock counts).
struct FileStamp {
  std::uint64_t size = 0;
  std::chrono::nanoseconds modified{0};
};

// The stamp of a regular file; false for anything else or nothing.
bool regularFileStamp(const std::string& path, FileStamp& stamp);

// Renames `from` to `to`, replacing a file of that name in one step.
bool replaceFile(const std::string& from, const std::string& to, SystemError& error);

bool removeFile(const std::string& path);

// How taking a lock file ended.
enum class LockTaking {
  Taken,          // held by this process until it ends
  HeldElsewhere,  // another process holds it
  Refused,        // it cannot be opened or is no file of the user's own: no sign of another start
};

// Takes the lock file `path` (made when missing) for this process alone, without waiting.
// Held until the process ends, also when it ends without returning from main; the system then
// lets it go. POSIX makes it with mode 0600, follows no link at its place and takes only a
// regular file of the user's. `held`, when given, receives the lock's handle once it is taken,
// which a detached program can be handed to hold the lock as well (`startDetached`, process.h).
LockTaking holdLockFileForProcess(const std::string& path, SystemError& error,
                                  FileHandle* held = nullptr);

}  // namespace zemra::platform
