/*
 * Replaces a file's content whole. The bytes go to a new file beside it, which takes the old
 * file's permission bits and is flushed and closed before being renamed over the path. A reader of
 * the path sees either the old content or the new.
 */
#include "platform/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/posix/descriptor_io.h"
#include "platform/posix/unique_fd.h"

namespace zemra::platform {

bool replaceFileContent(const std::string& path, std::string_view content, SystemError& error) {
  // mkstemp makes the file with O_EXCL under a random name: a link planted beside `path` is
  // never written through.
  std::string temporary = path + ".XXXXXX";
  UniqueFd file(mkstemp(temporary.data()));
  if (!file.valid()) {
    error = withContext("a file beside " + path + " cannot be made", lastSystemError());
    return false;
  }
  struct stat existing;
  // Only the permission bits are carried over; a path that cannot be examined gives 0644.
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
  const bool written = fchmod(file.get(), mode) == 0 && writeAll(file.get(), content) &&
                       fsync(file.get()) == 0 && file.close();
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    error = withContext(temporary + " cannot be written and renamed", lastSystemError());
    // A failure at any step removes the temporary file.
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace zemra::platform
