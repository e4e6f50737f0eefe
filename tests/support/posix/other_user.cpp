#include "support/posix/other_user.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zemra::test {
namespace fs = std::filesystem;

namespace {

std::optional<SystemUser> existingUser(const std::string& name) {
  const passwd* entry = getpwnam(name.c_str());
  if (entry == nullptr) return std::nullopt;
  return SystemUser{name, entry->pw_uid, entry->pw_gid};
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
  std::vector<std::string> command{"--reuid",
                                   std::to_string(user.uid),
                                   "--regid",
                                   std::to_string(user.gid),
                                   "--clear-groups",
                                   "/bin/sh",
                                   "-c",
                                   "umask " + umask + " && exec \"$0\" \"$@\"",
                                   program};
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
