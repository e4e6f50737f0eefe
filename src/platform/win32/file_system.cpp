/*
 * Gives the Windows forms of the launcher's file operations: existence tests, folder listings with
 * each subfolder's identity, identity comparison by volume and file index, size and time stamps,
 * renames, a lock file kept for the process's life, a reader at offsets and an appending writer
 * that counts its bytes. Calls that go through longPathForm use the wide API when that form is
 * non-empty and the ANSI API otherwise. The other calls pass the path to the ANSI API as given.
 * Failures return false with the system's last error in `error`.
 */
#include "platform/file_system.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/conventions.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/win32/long_path.h"
#include "platform/win32/unique_handle.h"

namespace zemra::platform {

namespace {

// CreateFile for a path of any length.
HANDLE createFile(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                  DWORD flags) {
  const std::wstring longPath = longPathForm(path);
  return longPath.empty()
             ? CreateFileA(path.c_str(), access, share, nullptr, disposition, flags, nullptr)
             : CreateFileW(longPath.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// Creates one folder; an existing folder or a missing parent is a plain false.
bool createDirectory(const std::string& path) {
  const std::wstring longPath = longPathForm(path);
  return (longPath.empty() ? CreateDirectoryA(path.c_str(), nullptr)
                           : CreateDirectoryW(longPath.c_str(), nullptr)) != 0;
}

}  // namespace

bool pathExists(const std::string& path) {
  const std::wstring longPath = longPathForm(path);
  HANDLE search = INVALID_HANDLE_VALUE;
  if (longPath.empty()) {
    WIN32_FIND_DATAA found;
    search = FindFirstFileA(path.c_str(), &found);
  } else {
    WIN32_FIND_DATAW found;
    search = FindFirstFileW(longPath.c_str(), &found);
  }
  // FindFirstFile finds the entry itself, so a file or a folder counts alike. Any failure,
  // including a denied access, reads as absent.
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool setCurrentDirectory(const std::string& path) {
  return SetCurrentDirectoryA(path.c_str()) != 0;
}

namespace {

// A file on a disk opened to be read; invalid with the error for anything else.
UniqueHandle openDiskFile(const std::string& path, SystemError& error) {
  // Others may keep reading and writing the file meanwhile. OPEN_EXISTING makes a missing file an
  // error instead of creating one.
  HANDLE opened = createFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL);
  if (opened == INVALID_HANDLE_VALUE) {
    error = lastSystemError();
    return {};
  }
  UniqueHandle file(opened);
  // A pipe or a device would make the read wait.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    error = {ERROR_INVALID_PARAMETER, "not a regular file"};
    return {};
  }
  return file;
}

}  // namespace

// isFileTooLarge recognises this error by the code ERROR_FILE_TOO_LARGE alone; a limit of 1048576
// gives the text "larger than 1048576 bytes".
SystemError fileTooLarge(std::uint64_t limit) {
  return {ERROR_FILE_TOO_LARGE, "larger than " + std::to_string(limit) + " bytes"};
}

bool isFileTooLarge(const SystemError& error) { return error.code == ERROR_FILE_TOO_LARGE; }

// The folders of the user's profile are the user's alone unless the user shares them.
bool makeUsersFolder(const std::string& base, const std::string& path, SystemError& /*error*/) {
  // The base itself may be missing on a fresh account.
  createDirectory(base);
  // The search starts one character past the base, so a separator right after the base is skipped.
  // Each later separator ends an ancestor, and the ancestors are created parent before child,
  // before `path` itself.
  for (std::size_t separator = findCharacter(path, kPathSeparator, base.size() + 1);
       separator != kNotFound; separator = findCharacter(path, kPathSeparator, separator + 1)) {
    createDirectory(path.substr(0, separator));
  }
  createDirectory(path);
  // The result is always true: every createDirectory failure, including an existing folder, is
  // ignored, and `error` is never set.
  return true;
}

bool checkUsersFolder(const std::string& /*base*/, const std::string& /*path*/,
                      SystemError& /*error*/) {
  // Makes no check and always reports success.
  return true;
}

namespace {

struct FindCloser {
  void operator()(HANDLE search) const { FindClose(search); }
};
using UniqueSearch = std::unique_ptr<void, FindCloser>;

// The search pattern of every entry of a folder: "*" after its separator ("C:" names the
// drive's current folder and takes none).
std::string allEntriesOf(const std::string& folder) {
  // An empty folder gives "*". "C:" gives "C:*", and a name that already ends in '/' gets just
  // "*". Any other name gets its final separator and then "*".
  if (folder.empty()) return "*";
  if (folder.back() == '/' || folder.back() == ':') return folder + "*";
  return withFinalPathSeparator(folder) + "*";
}

// The volume and the file's number on it, which name one file whatever path leads to it.
bool fileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& information) {
  // No access asked for: only the file's information is read, whoever holds it open.
  const HANDLE opened = createFile(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  // FILE_FLAG_BACKUP_SEMANTICS in the open above lets a folder be opened as well. A failed open is
  // wrapped as nullptr, not INVALID_HANDLE_VALUE.
  const UniqueHandle file(opened == INVALID_HANDLE_VALUE ? nullptr : opened);
  return file.valid() && GetFileInformationByHandle(file.get(), &information) != 0;
}

}  // namespace

bool listFolder(const std::string& folder, std::vector<std::string>& names, SystemError& error) {
  // The list is cleared first and again on a failure, so a caller never gets a partial list.
  names.clear();
  WIN32_FIND_DATAA found;
  // A folder that cannot be searched, including a missing one, gives false with the error.
  const HANDLE first = FindFirstFileA(allEntriesOf(folder).c_str(), &found);
  if (first == INVALID_HANDLE_VALUE) {
    error = lastSystemError();
    return false;
  }
  const UniqueSearch search(first);
  do {
    const std::string_view name = found.cFileName;
    // "." and ".." are left out; every other name keeps the order the system returns.
    if (name != "." && name != "..") names.emplace_back(name);
  } while (FindNextFileA(search.get(), &found));
  // FindNextFileA stops the loop both at the end and on an error. Only ERROR_NO_MORE_FILES means
  // the listing is complete.
  if (GetLastError() != ERROR_NO_MORE_FILES) {
    error = lastSystemError();
    names.clear();
    return false;
  }
  return true;
}

bool listSubfolders(const std::string& folder, std::vector<SubfolderEntry>& entries,
                    SystemError& error) {
  entries.clear();
  std::vector<std::string> names;
  if (!listFolder(folder, names, error)) return false;
  for (std::string& name : names) {
    const std::string path = withFinalPathSeparator(folder) + name;
    // An entry that has vanished since the listing, is not a folder, or whose identity cannot be
    // read is left out without an error.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    BY_HANDLE_FILE_INFORMATION information;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        !fileIdentity(path, information)) {
      continue;
    }
    // The reparse flag marks a link or a junction. The identity is the volume serial plus a 64-bit
    // index made of its two halves: high 1 and low 2 give 4294967298.
    entries.push_back(
        {std::move(name),
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
         {information.dwVolumeSerialNumber,
          (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow}});
  }
  return true;
}

bool sameFile(const std::string& first, const std::string& second) {
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  // Paths of which either cannot be opened are never the same file.
  return fileIdentity(first, a) && fileIdentity(second, b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

bool regularFileStamp(const std::string& path, FileStamp& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  // Only files get a stamp: a folder, a device or any failure to read the attributes gives false.
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return false;
  }
  stamp.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  // A FILETIME counts 100 ns since 1601-01-01 UTC.
  const auto ticks =
      static_cast<std::int64_t>((std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                data.ftLastWriteTime.dwLowDateTime);
  // 11644473600 seconds lie between the FILETIME epoch and the Unix epoch, at 10^7 ticks per
  // second.
  constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;
  // Each tick is 100 ns, so 116444736000000000 plus 10000000 ticks gives 1000000000 ns, one second
  // after the Unix epoch.
  stamp.modified = std::chrono::nanoseconds((ticks - kTicksFrom1601To1970) * 100);
  return true;
}

bool replaceFile(const std::string& from, const std::string& to, SystemError& error) {
  // An existing `to` is replaced. Without MOVEFILE_COPY_ALLOWED, a move to another volume fails.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  error = lastSystemError();
  return false;
}

bool removeFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

LockTaking holdLockFileForProcess(const std::string& path, SystemError& error, FileHandle* held) {
  // Opened without sharing: a second opener fails until this process has ended, and the
  // system closes the handle then. It is never closed before.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A sharing violation means another process holds the lock file and gives HeldElsewhere. Any
    // other failure, such as a missing folder, gives Refused.
    const bool heldElsewhere = GetLastError() == ERROR_SHARING_VIOLATION;
    error = lastSystemError();
    return heldElsewhere ? LockTaking::HeldElsewhere : LockTaking::Refused;
  }
  // The handle is given out only when asked for. Either way it stays open, because the lock
  // depends on it.
  if (held != nullptr) *held = file;
  return LockTaking::Taken;
}

}  // namespace zemra::platform

namespace zemra::platform {

// `origin` is ignored here. The handle moves to `handle` only after the size has been read, so an
// early failure leaves the caller nothing to close.
bool ReadOnlyFile::openHandle(const std::string& path, FileOrigin /*origin*/, Handle& handle,
                              std::uint64_t& size, SystemError& error) {
  UniqueHandle file = openDiskFile(path, error);
  if (!file.valid()) return false;
  LARGE_INTEGER fileSize;
  if (!GetFileSizeEx(file.get(), &fileSize)) {
    error = lastSystemError();
    return false;
  }
  size = static_cast<std::uint64_t>(fileSize.QuadPart);
  handle = file.release();
  return true;
}

void ReadOnlyFile::closeHandle(Handle handle) { CloseHandle(handle); }

bool ReadOnlyFile::readSomeAt(std::uint64_t offset, char* buffer, std::size_t length,
                              std::size_t& got, SystemError& error) const {
  got = 0;
  OVERLAPPED place{};
  // The offset goes in as two 32-bit halves, so each call reads at its own position: 4294967301
  // gives OffsetHigh 1 and Offset 5.
  place.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  place.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  // Each call reads at most 1 MiB, so `got` may be less than `length`.
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 20));
  if (!ReadFile(handle_, buffer, wanted, &read, &place)) {
    // A read at or past the end reports ERROR_HANDLE_EOF. That counts as success with `got` equal
    // to 0.
    if (GetLastError() == ERROR_HANDLE_EOF) return true;
    error = lastSystemError();
    return false;
  }
  got = read;
  return true;
}

bool AppendingFile::open(const std::string& path, SystemError& error) {
  // A file held before is closed first, so a failed open leaves the object closed with size 0.
  close();
  // Not inherited by the application's children; others may read, rename and delete it.
  const HANDLE opened =
      createFile(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL);
  if (opened == INVALID_HANDLE_VALUE) {
    error = lastSystemError();
    return false;
  }
  UniqueHandle file(opened);
  LARGE_INTEGER size{};
  // A pipe or a device is refused, just as openDiskFile does.
  if (GetFileType(opened) != FILE_TYPE_DISK) {
    error = {ERROR_INVALID_PARAMETER, "not a regular file"};
    return false;
  }
  if (!GetFileSizeEx(opened, &size)) {
    error = lastSystemError();
    return false;
  }
  handle_ = file.release();
  // The size starts at the file's current length, because writes under FILE_APPEND_DATA alone go
  // to the end.
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  return true;
}

bool AppendingFile::write(std::string_view bytes, SystemError& error) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count, so writes go in pieces of at most 1 GiB. The size grows by
    // each piece actually written, so after a failure it still counts what reached the file.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data(), piece, &written, nullptr)) {
      error = lastSystemError();
      return false;
    }
    size_ += written;
    bytes.remove_prefix(written);
  }
  return true;
}

void AppendingFile::close() {
  // Can be called again: a second call finds kNoHandle and only resets the size.
  if (handle_ != kNoHandle) CloseHandle(handle_);
  handle_ = kNoHandle;
  size_ = 0;
}

}  // namespace zemra::platform
