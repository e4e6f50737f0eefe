/*
 * Writes the new content to a fresh file beside the target, flushes it, then renames it over the
 * target. The rename is the only step that touches the target, and the temporary file is deleted
 * after any failure.
 */
#include "platform/file_replacement.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/win32/unique_handle.h"

namespace zemra::platform {
namespace {

// A file made anew beside `path`: CREATE_NEW fails on any entry of that name, a link
// included, and then the next name is tried.
UniqueHandle createFileBeside(const std::string& path, std::string& temporary) {
  // Names take the form `<path>.~<process id>-<attempt>`, for example `a.txt.~4120-0`, then `-1`,
  // and so on up to 100 tries.
  const std::string stem = path + ".~" + std::to_string(GetCurrentProcessId()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = stem + std::to_string(attempt);
    const HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return UniqueHandle(file);
    // Any error other than a name already in use ends the search at once and gives an invalid
    // handle.
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return UniqueHandle();
}

bool writeAll(HANDLE file, std::string_view content) {
  while (!content.empty()) {
    DWORD done = 0;
    // WriteFile takes a 32-bit count, so writes go in pieces of at most 1 MiB, and a short write
    // leaves the rest for the next turn.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1 << 20));
    if (!WriteFile(file, content.data(), piece, &done, nullptr)) return false;
    content.remove_prefix(done);
  }
  return true;
}

}  // namespace

bool replaceFileContent(const std::string& path, std::string_view content, SystemError& error) {
  std::string temporary;
  UniqueHandle file = createFileBeside(path, temporary);
  if (!file.valid()) {
    error = withContext("a file beside " + path + " cannot be made", lastSystemError());
    return false;
  }
  bool done = writeAll(file.get(), content) && FlushFileBuffers(file.get());
  // The error is captured here because the close and the rename would change the last error.
  SystemError failure = done ? SystemError{} : lastSystemError();
  file.reset();  // closed before it is renamed
  if (done && !MoveFileExA(temporary.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failure = lastSystemError();
    done = false;
  }
  if (!done) {
    error = withContext(temporary + " cannot be written and renamed", failure);
    // The file is deleted whichever step failed, so no temporary file stays beside the target.
    DeleteFileA(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace zemra::platform
