#include "support/posix/other_user.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace zemra::test {
namespace fs = std::filesystem;

namespace {

std::optional<SystemUser> existingUser(const std::string& name) {
  const passwd* entry = getpwnam(name.c_str());
  if (entry == nullptr) return std::nullopt;
  return SystemUser{name, entry->pw_uid, entry->pw_gid};
}

// ASAN_OPTIONS for a process of another user: a launcher built with AddressSanitizer reads
// the suppressions file that the options name when it starts, and fails when it cannot; the
// checkout may lie in a folder that only this user may enter (root's home), so the other user
// is named a copy that everyone may read. Empty when the options name no such file.
std::string asanOptionsForAnotherUser() {
  const char* options = std::getenv("ASAN_OPTIONS");
  if (options == nullptr) return {};
  std::string text = options;
  constexpr std::string_view kKey = "suppressions=";
  const std::size_t start = text.find(kKey);
  if (start == std::string::npos) return {};
  const std::size_t pathStart = start + kKey.size();
  const std::size_t pathEnd = std::min(text.find(':', pathStart), text.size());
  // One copy for the whole test program, left behind in the temporary folder.
  static const std::string copy = [&] {
    std::string name = "/tmp/zemra-asan-suppressions-XXXXXX";
    const int file = mkstemp(name.data());
    if (file < 0) return std::string();
    close(file);
    fs::copy_file(text.substr(pathStart, pathEnd - pathStart), name,
                  fs::copy_options::overwrite_existing);
    fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    return name;
  }();
  return text.replace(pathStart, pathEnd - pathStart, copy);
}

}  // namespace

std::optional<SystemUser> systemUser(const std::string& name) {
  if (std::optional<SystemUser> user = existingUser(name)) return user;
  if (geteuid() != 0) return std::nullopt;
  // A test program that runs at the same time may make it first: the result is looked up
  // again either way.
  runProcessCapturingErrors("/usr/sbin/useradd",
                            {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin", name});
  return existingUser(name);
}

ProcessResult runAsUser(const SystemUser& user, const std::string& program,
                        const std::vector<std::string>& arguments, const std::string& umask,
                        const std::string& workingDirectory) {
  std::vector<std::string> command{"--reuid",        std::to_string(user.uid),
                                   "--regid",        std::to_string(user.gid),
                                   "--clear-groups", "/usr/bin/env"};
  if (const std::string asan = asanOptionsForAnotherUser(); !asan.empty()) {
    command.push_back("ASAN_OPTIONS=" + asan);
  }
  command.insert(command.end(),
                 {"/bin/sh", "-c", "umask " + umask + " && exec \"$0\" \"$@\"", program});
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runProcessCapturingErrors("/usr/bin/setpriv", command, workingDirectory);
}

void giveTo(const fs::path& path, const SystemUser& user) {
  if (lchown(path.c_str(), user.uid, user.gid) != 0) {
    throw fs::filesystem_error("cannot give away", path,
                               std::error_code(errno, std::generic_category()));
  }
}

void giveAllTo(const fs::path& path, const SystemUser& user) {
  giveTo(path, user);
  if (!fs::is_directory(fs::symlink_status(path))) return;
  for (const auto& entry : fs::recursive_directory_iterator(path)) giveTo(entry.path(), user);
}

}  // namespace zemra::test
