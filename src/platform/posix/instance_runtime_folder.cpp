#include "platform/posix/instance_runtime_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/environment.h"
#include "platform/posix/descriptor_io.h"
#include "platform/text.h"

namespace zemra::platform {
namespace {

// Where the state folder keeps the name of the folder in the temporary folder.
constexpr const char* kKeptNameFile = "instance-folder";
// The readable tail of a channel's name in its file names.
constexpr std::size_t kReadableTail = 31;

std::string ownFolderName() { return "zemra-" + std::to_string(geteuid()); }

// A folder named by an environment variable; an empty or relative one counts as unset.
bool readFolderVariable(const char* name, std::string& value) {
  return readEnvironmentVariable(name, value) && !value.empty() && value.front() == '/';
}

bool isPrivateFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// Opens `path`, made with mode 0700 when missing (so that it is never open to others, not
// even briefly), when it is a folder of the user's own that no other user may enter.
bool openPrivateFolder(const std::string& path, UniqueFd& folder, SystemError& error) {
  const std::string named = "runtime folder " + path;
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    error = withContext(named + " cannot be created", lastSystemError());
    return false;
  }
  UniqueFd opened(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info;
  if (!opened.valid() || fstat(opened.get(), &info) != 0) {
    error = withContext(named + " cannot be opened", lastSystemError());
    return false;
  }
  if (info.st_uid != geteuid()) {
    error = {0, named + " belongs to user " + std::to_string(info.st_uid)};
    return false;
  }
  if (!isPrivateFolder(info)) {
    error = {0, named + " is open to other users"};
    return false;
  }
  folder = std::move(opened);
  return true;
}

// The user's runtime folder: $XDG_RUNTIME_DIR, else /run/user/<uid> when it is the user's
// private folder; false when there is none.
bool userRuntimeFolder(std::string& path) {
  if (readFolderVariable("XDG_RUNTIME_DIR", path)) return true;
  path = "/run/user/" + std::to_string(geteuid());
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && isPrivateFolder(info);
}

std::string temporaryFolder() {
  std::string path;
  if (!readFolderVariable("TMPDIR", path)) path = "/tmp";
  return path;
}

// The user's home folder: $HOME, else the one the user database names (a start from cron or
// from a service manager may have no HOME).
bool homeFolder(std::string& path) {
  if (readFolderVariable("HOME", path)) return true;
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return false;
  }
  path = found->pw_dir;
  return true;
}

// The launcher's folder in the user's state folder, made when missing.
bool openStateFolder(UniqueFd& folder) {
  std::string base;
  if (!readFolderVariable("XDG_STATE_HOME", base)) {
    std::string home;
    if (!homeFolder(home)) return false;
    mkdir((home + "/.local").c_str(), 0700);
    base = home + "/.local/state";
  }
  mkdir(base.c_str(), 0700);
  const std::string path = base + "/zemra";
  mkdir(path.c_str(), 0700);
  folder.reset(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folder.valid();
}

bool randomFolderName(std::string& name) {
  std::uint64_t random = 0;
  if (getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, random);
  name = ownFolderName() + "-" + hex;
  return true;
}

// The folder in the temporary folder whose name `state` keeps. A new name is chosen and
// kept when there is none yet, or when the folder of the kept name is refused (another user
// took the name while the folder was gone).
bool openKeptTemporaryFolder(const UniqueFd& state, UniqueFd& folder, std::string& path,
                             SystemError& error) {
  UniqueFd kept(
      openat(state.get(), kKeptNameFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  // Held while the name is read and replaced: starts at the same time agree on one folder.
  if (!kept.valid() || !lockFile(kept.get(), LOCK_EX)) {
    error = withContext("the runtime folder's name cannot be kept", lastSystemError());
    return false;
  }
  char text[128] = {};
  const ssize_t size = pread(kept.get(), text, sizeof text - 1, 0);
  std::string name(text, size > 0 ? static_cast<std::size_t>(size) : 0);
  if (!name.empty() && name.back() == '\n') name.pop_back();
  const std::string base = temporaryFolder() + "/";
  if (name.rfind(ownFolderName() + "-", 0) == 0 && name.find('/') == std::string::npos) {
    path = base + name;
    if (openPrivateFolder(path, folder, error)) return true;
  }
  if (!randomFolderName(name)) {
    error = withContext("no name for a runtime folder", lastSystemError());
    return false;
  }
  path = base + name;
  if (!openPrivateFolder(path, folder, error)) return false;
  if (ftruncate(kept.get(), 0) != 0 || lseek(kept.get(), 0, SEEK_SET) != 0 ||
      !writeAll(kept.get(), name + "\n")) {
    error = withContext("the name of " + path + " cannot be kept", lastSystemError());
    return false;
  }
  return true;
}

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

bool lockFile(int fd, int operation) {
  while (flock(fd, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool openInstanceRuntimeFolder(UniqueFd& folder, std::string& path, SystemError& error) {
  std::string runtime;
  if (userRuntimeFolder(runtime)) {
    path = runtime + "/" + ownFolderName();
    return openPrivateFolder(path, folder, error);
  }
  // A folder of a name that others can know in advance would be theirs to take first: the
  // temporary folder is used only under a random name, kept where only this user can write.
  UniqueFd state;
  if (openStateFolder(state)) return openKeptTemporaryFolder(state, folder, path, error);
  error = {0,
           "no folder of the user's own keeps the name of a runtime folder (no "
           "XDG_RUNTIME_DIR, and no state folder in XDG_STATE_HOME or the home folder)"};
  return false;
}

std::string channelFileStem(const std::string& channelName) {
  std::size_t tail = channelName.size() > kReadableTail ? channelName.size() - kReadableTail : 0;
  // Not in the middle of a UTF-8 character.
  while (tail < channelName.size() && isContinuationByte(channelName[tail])) ++tail;
  return channelName.substr(tail) + "-" + textHash(channelName);
}

}  // namespace zemra::platform
