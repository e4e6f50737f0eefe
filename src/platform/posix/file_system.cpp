#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/posix/descriptor_io.h"
#include "platform/posix/regular_file.h"
#include "platform/posix/unique_fd.h"

namespace zemra::platform {
namespace {

constexpr mode_t kUsersFolderMode = 0700;

const SystemError kNotRegularFile{EINVAL, "not a regular file"};

// The error of an open that follows no link at the path's end: the system says ELOOP of a
// link there, in words about a loop of links.
SystemError openFailure(bool followsLinks) {
  if (!followsLinks && errno == ELOOP) return {ELOOP, "a symbolic link"};
  return lastSystemError();
}

bool isUsersOwn(const struct stat& info) { return info.st_uid == geteuid(); }

std::string ownerOf(const struct stat& info) {
  return "belongs to user " + std::to_string(info.st_uid);
}

// Why the folder at `path` could let another user change what it holds; empty when it cannot.
// The base folder may be root's, who made it for the user (a home's folders, say).
std::string untrustedFolder(const std::string& path, const struct stat& info, bool isBase) {
  if (!S_ISDIR(info.st_mode)) return path + " is no folder";
  if (!isUsersOwn(info) && !(isBase && info.st_uid == 0)) return path + " " + ownerOf(info);
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return path + " may be written by other users";
  return {};
}

bool checkFolder(const UniqueFd& folder, const std::string& path, bool isBase, SystemError& error) {
  struct stat info;
  if (fstat(folder.get(), &info) != 0) {
    error = withContext(path + " cannot be examined", lastSystemError());
    return false;
  }
  if (std::string untrusted = untrustedFolder(path, info, isBase); !untrusted.empty()) {
    error = {0, std::move(untrusted)};
    return false;
  }
  return true;
}

// Why the entry `name` of `parent` (AT_FDCWD for a whole path) is no folder that can be opened.
SystemError unopenedFolder(int parent, const std::string& name, const std::string& path,
                           bool followsLink) {
  const SystemError failure = lastSystemError();
  struct stat info;
  if (fstatat(parent, name.c_str(), &info, followsLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode)) return {ELOOP, path + " is a symbolic link"};
    if (!S_ISDIR(info.st_mode)) return {ENOTDIR, path + " is no folder"};
  }
  return withContext(path + " cannot be opened", failure);
}

// Opens the folder `name` of `parent` (a whole path with AT_FDCWD), made first with mode 0700
// when it is missing and `make` is set. A missing folder that is not to be made leaves
// `folder` closed.
bool openOrMakeFolder(int parent, const std::string& name, const std::string& path,
                      bool followsLink, bool make, UniqueFd& folder, SystemError& error) {
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followsLink ? 0 : O_NOFOLLOW);
  folder.reset(openat(parent, name.c_str(), flags));
  if (folder.valid() || (errno == ENOENT && !make)) return true;
  if (errno != ENOENT) {
    error = unopenedFolder(parent, name, path, followsLink);
    return false;
  }
  const bool made = mkdirat(parent, name.c_str(), kUsersFolderMode) == 0;
  if (!made && errno != EEXIST) {
    error = withContext(path + " cannot be made", lastSystemError());
    return false;
  }
  folder.reset(openat(parent, name.c_str(), flags));
  if (!folder.valid()) {
    error = unopenedFolder(parent, name, path, followsLink);
    return false;
  }
  // The file-mode mask may have taken the user's own rights too.
  if (made && fchmod(folder.get(), kUsersFolderMode) != 0) {
    error = withContext(path + " cannot be made private", lastSystemError());
    return false;
  }
  return true;
}

// Goes from `base` down to `path` one folder at a time, each opened in the one before it, so
// that a folder checked cannot be swapped for another on the way down. The base is named by
// the environment: a link there is the user's own choice and is followed.
bool walkUsersFolder(const std::string& base, const std::string& path, bool make,
                     SystemError& error) {
  UniqueFd folder;
  if (!openOrMakeFolder(AT_FDCWD, base, base, true, make, folder, error)) return false;
  if (!folder.valid()) return true;
  if (!checkFolder(folder, base, true, error)) return false;
  for (std::size_t start = base.size(); start < path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    const std::string walked = path.substr(0, end);
    UniqueFd next;
    if (!openOrMakeFolder(folder.get(), name, walked, false, make, next, error)) return false;
    if (!next.valid()) return true;
    if (!checkFolder(next, walked, false, error)) return false;
    folder = std::move(next);
  }
  return true;
}

// Hands each entry of `folder` but "." and ".." to `take`, with the listing's descriptor, in
// the order the file system lists them; false with the error when the listing fails.
bool forEachEntry(const std::string& folder,
                  const std::function<void(int folderFd, const dirent& entry)>& take,
                  SystemError& error) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
  if (listing == nullptr) {
    error = lastSystemError();
    return false;
  }
  while (true) {
    errno = 0;
    const dirent* entry = readdir(listing.get());
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") take(dirfd(listing.get()), *entry);
  }
  // readdir ends a listing and fails alike with null; only errno tells them apart.
  if (errno == 0) return true;
  error = lastSystemError();
  return false;
}

// Opens the regular file at `path` for reading without waiting on a device or a pipe, and
// describes it in `info`. Refused, with the reason: anything but a regular file; under
// FileOrigin::UsersOwn also a link at the path's last part and a file of another user's.
bool openRegularFile(const std::string& path, FileOrigin origin, UniqueFd& file, struct stat& info,
                     SystemError& error) {
  const bool followsLinks = origin == FileOrigin::Anywhere;
  // Looked at before it is opened: opening a device can have effects of its own.
  if ((followsLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) {
    error = lastSystemError();
    return false;
  }
  if (S_ISLNK(info.st_mode)) {
    error = {ELOOP, "a symbolic link"};
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = kNotRegularFile;
    return false;
  }
  // Non-blocking, should it have been replaced by a FIFO since.
  UniqueFd opened(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                                         (followsLinks ? 0 : O_NOFOLLOW)));
  if (!opened.valid()) {
    error = openFailure(followsLinks);
    return false;
  }
  if (fstat(opened.get(), &info) != 0) {
    error = lastSystemError();
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = kNotRegularFile;
    return false;
  }
  if (!followsLinks && !isUsersOwn(info)) {
    error = {0, ownerOf(info)};
    return false;
  }
  file = std::move(opened);
  return true;
}

}  // namespace

bool pathExists(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool setCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

bool isMissingFile(const SystemError& error) {
  return error.code == ENOENT || error.code == ENOTDIR;
}

SystemError fileTooLarge(std::uint64_t limit) {
  return {EFBIG, "larger than " + std::to_string(limit) + " bytes"};
}

bool isFileTooLarge(const SystemError& error) { return error.code == EFBIG; }

bool makeUsersFolder(const std::string& base, const std::string& path, SystemError& error) {
  return walkUsersFolder(base, path, true, error);
}

bool checkUsersFolder(const std::string& base, const std::string& path, SystemError& error) {
  return walkUsersFolder(base, path, false, error);
}

bool listFolder(const std::string& folder, std::vector<std::string>& names, SystemError& error) {
  names.clear();
  const bool listed = forEachEntry(
      folder.empty() ? "." : folder,
      [&names](int /*folderFd*/, const dirent& entry) { names.emplace_back(entry.d_name); }, error);
  if (!listed) names.clear();
  return listed;
}

bool listSubfolders(const std::string& folder, std::vector<SubfolderEntry>& entries,
                    SystemError& error) {
  entries.clear();
  const bool listed = forEachEntry(
      folder,
      [&entries](int folderFd, const dirent& entry) {
        // The folder type tells most entries apart without a look at them.
        if (entry.d_type != DT_DIR && entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return;
        struct stat info;
        if (fstatat(folderFd, entry.d_name, &info, 0) != 0 || !S_ISDIR(info.st_mode)) return;
        bool isLink = entry.d_type == DT_LNK;
        struct stat own;
        if (entry.d_type == DT_UNKNOWN &&
            fstatat(folderFd, entry.d_name, &own, AT_SYMLINK_NOFOLLOW) == 0) {
          isLink = S_ISLNK(own.st_mode);
        }
        entries.push_back(
            {entry.d_name,
             isLink,
             {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}});
      },
      error);
  if (!listed) entries.clear();
  return listed;
}

bool sameFile(const std::string& first, const std::string& second) {
  struct stat a;
  struct stat b;
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool regularFileStamp(const std::string& path, FileStamp& stamp) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  stamp.size = static_cast<std::uint64_t>(info.st_size);
  stamp.modified =
      std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
  return true;
}

bool replaceFile(const std::string& from, const std::string& to, SystemError& error) {
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  error = lastSystemError();
  return false;
}

bool removeFile(const std::string& path) { return unlink(path.c_str()) == 0; }

LockTaking holdLockFileForProcess(const std::string& path, SystemError& error, FileHandle* held) {
  // A link at its place would make this process create, or lock, a file elsewhere.
  UniqueFd file(
      open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600));
  struct stat info;
  if (!file.valid() || fstat(file.get(), &info) != 0) {
    error = openFailure(false);
    return LockTaking::Refused;
  }
  if (!S_ISREG(info.st_mode)) {
    error = kNotRegularFile;
    return LockTaking::Refused;
  }
  if (!isUsersOwn(info)) {
    error = {0, ownerOf(info)};
    return LockTaking::Refused;
  }
  if (flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    const bool heldElsewhere = errno == EWOULDBLOCK;
    error = lastSystemError();
    return heldElsewhere ? LockTaking::HeldElsewhere : LockTaking::Refused;
  }
  const int descriptor = file.release();  // held until the process ends
  if (held != nullptr) *held = descriptor;
  return LockTaking::Taken;
}

}  // namespace zemra::platform

namespace zemra::platform {

bool ReadOnlyFile::openHandle(const std::string& path, FileOrigin origin, Handle& handle,
                              std::uint64_t& size, SystemError& error) {
  UniqueFd file;
  struct stat info;
  if (!openRegularFile(path, origin, file, info, error)) return false;
  size = static_cast<std::uint64_t>(info.st_size);
  handle = file.release();
  return true;
}

void ReadOnlyFile::closeHandle(Handle handle) { ::close(handle); }

bool ReadOnlyFile::readSomeAt(std::uint64_t offset, char* buffer, std::size_t length,
                              std::size_t& got, SystemError& error) const {
  got = 0;
  while (true) {
    const ssize_t read = pread(handle_, buffer, length, static_cast<off_t>(offset));
    if (read >= 0) {
      got = static_cast<std::size_t>(read);
      return true;
    }
    if (errno != EINTR) {
      error = lastSystemError();
      return false;
    }
  }
}

bool AppendingFile::open(const std::string& path, SystemError& error) {
  close();
  // Non-blocking, so that a FIFO of that name cannot hold the start: it is refused below.
  UniqueFd opened(::open(path.c_str(),
                         O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
  struct stat info;
  if (!opened.valid() || fstat(opened.get(), &info) != 0) {
    error = lastSystemError();
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = kNotRegularFile;
    return false;
  }
  handle_ = opened.release();
  size_ = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool AppendingFile::write(std::string_view bytes, SystemError& error) {
  const std::uint64_t before = size_;
  // writeAll stops on an error: what it wrote before is in the file, but not counted here.
  if (writeAll(handle_, bytes)) {
    size_ = before + bytes.size();
    return true;
  }
  error = lastSystemError();
  struct stat info;
  if (fstat(handle_, &info) == 0) size_ = static_cast<std::uint64_t>(info.st_size);
  return false;
}

void AppendingFile::close() {
  if (handle_ != kNoHandle) ::close(handle_);
  handle_ = kNoHandle;
  size_ = 0;
}

}  // namespace zemra::platform
