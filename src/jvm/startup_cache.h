// The per-user class-data archive ("Startup Cache" = "yes"): the runtime maps the classes of
// the application's earlier starts from one file instead of loading and verifying them again.
// One archive per application and runtime lies in the user's cache folder, named by a hash of
// everything that makes it valid; the first start creates it, later starts use it. Whatever
// goes wrong with it, the application starts as it would without the key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jvm/java_launch.h"
#include "ui/failure.h"

namespace zemra {

// How a runtime creates and uses the archive, by its feature version.
enum class ArchiveKind {
  None,       // before Java 13: no archive of the application's classes at exit
  AtExit,     // Java 13 to 18: written at exit under another name, taken at the next start
  Automatic,  // Java 19 and later: the runtime creates, checks and renews it itself
};

ArchiveKind archiveKindFor(int featureVersion);

// The options of a start: `creator` when this start may write the archive, `usable` when a
// sound archive lies at `archive`. `temporary` is where an archive made at exit is written.
std::vector<std::string> archiveOptions(ArchiveKind kind, bool creator, bool usable,
                                        const std::string& archive, const std::string& temporary);

// Why a file cannot be the runtime's archive: not one at all, or one of another runtime (its
// format version differs from the runtime's own base archive `baseHeader`); empty when it can.
std::string archiveHeaderFault(std::string_view header, std::string_view baseHeader);

// An archive that the runtime may write at the end of this start: the first start decides
// what an archive holds, so only a start that succeeds may leave one.
struct ArchiveInMaking {
  ArchiveKind kind = ArchiveKind::None;
  std::string archive;
  std::string temporary;
  std::string record;
};

// What the cache makes of a start: its options, which go before and after all others, and
// the archive that the runtime may write at the start's end.
struct StartupCacheUse {
  // The runtime's messages about archives would be lines in the application's output; the
  // user's own -Xlog options come after these and win.
  std::vector<std::string> quietLogs;
  std::vector<std::string> archive;  // the options that use or create the archive
  std::optional<ArchiveInMaking> making;
  // The line for standard error when a folder or file of the cache was refused.
  std::optional<Message> refusal;
};

// When "Startup Cache" is "yes", the options that make the runtime use or create the
// application's archive for a start with `options` (every other option, in order); nothing,
// with the reason in the trace, when there can be none. The folders and files of the cache
// are taken only when no other user can change them.
StartupCacheUse prepareStartupCache(const JavaLaunch& launch,
                                    const std::vector<std::string>& options);

// Once the start has ended with `status`: an archive that a failed start (any status but 0)
// made is removed, with its record; one it found sound and left unchanged stays.
void settleArchive(const ArchiveInMaking& making, int status);

}  // namespace zemra
