// Other accounts of the machine, for the tests of what the launcher trusts on POSIX: the user
// whose start is attacked and the one who attacks it. Made when missing (only root can), never
// removed, so that tests that run at the same time share them.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace zemra::test {

struct SystemUser {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
};

// The account `name`, made (without a home folder or a login shell) when it is missing; none
// when it is missing and cannot be made.
std::optional<SystemUser> systemUser(const std::string& name);

// Runs `program` as `user`, without supplementary groups, with the file-mode creation mask
// `umask` (octal) and this process's environment; standard output and error captured.
ProcessResult runAsUser(const SystemUser& user, const std::string& program,
                        const std::vector<std::string>& arguments, const std::string& umask = "022",
                        const std::string& workingDirectory = {});

// Gives the file, folder or link at `path` to `user` (a link itself, not what it points at).
void giveTo(const std::filesystem::path& path, const SystemUser& user);

// `giveTo` for `path` and everything below it.
void giveAllTo(const std::filesystem::path& path, const SystemUser& user);

}  // namespace zemra::test
