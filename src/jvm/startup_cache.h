// The per-user startup cache ("Startup Cache" = "yes"): the runtime maps the classes of the
// application's earlier starts from one file instead of loading and verifying them again.
// One cache per application and runtime lies in the user's cache folder, named by a hash of
// everything that makes it valid. A start only records what the cache needs (the classes it
// loads, or on Java 24 and later its AOT configuration); the runtime's own `java` assembles the
// cache from that in a process of its own, which nobody waits for, and a later start uses it.
// Whatever goes wrong with it, the application starts as it would without the key.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jvm/java_launch.h"
#include "platform/file_system.h"
#include "ui/failure.h"

namespace zemra {

// Which cache a runtime can have, by its feature version.
enum class ArchiveKind {
  None,    // before Java 13: no archive of application classes outside the runtime
  Static,  // Java 13 to 23: a static archive of the classes that a start loaded
  // Java 24 and later: that archive with its classes linked ahead of time; then, when the
  // application's starts last long enough to pay for a recording start, an AOT cache from one
  AotCache,
};

ArchiveKind archiveKindFor(int featureVersion);

// What a start does with the cache, in the order a cache comes about.
enum class CacheStep {
  ListClasses,  // no archive yet: the start lists the classes it loads
  UseArchive,   // the static archive is in place
  Record,       // the static archive is in place, and the start records for an AOT cache
  UseAotCache,  // the AOT cache is in place
};

// The runtime options of a start that takes `step` with the cache's files (`input`: the class
// list or the AOT configuration it writes; `cache`: the archive or AOT cache it maps).
std::vector<std::string> cacheOptions(CacheStep step, const std::string& input,
                                      const std::string& cache);

// The arguments of the runtime's `java` (of `kind`) that assemble, from the `input` that a
// start of `step` (ListClasses or Record) wrote, the archive or AOT cache `output`, for the
// class path and the options of that start (those that shape the cache; never one that runs
// code).
std::vector<std::string> assemblyArguments(ArchiveKind kind, CacheStep step,
                                           const std::string& input, const std::string& output,
                                           const std::vector<std::string>& options);

// Why a file cannot be the runtime's static archive or AOT cache: not one at all, or one of
// another runtime (its format version differs from the runtime's own archive `baseHeader`);
// empty when it can.
std::string archiveHeaderFault(std::string_view header, std::string_view baseHeader);

// What a start records for the cache, assembled once the start has ended well.
struct ArchiveInMaking {
  CacheStep step = CacheStep::ListClasses;
  std::string input;  // the class list or AOT configuration, written by the runtime
  std::string java;   // the runtime's `java`
  std::vector<std::string> arguments;
  std::string log;  // the assembler's output
  platform::FileHandle lock = platform::kNoFileHandle;
  std::string record;                             // where the cache records how far its files came
  std::chrono::steady_clock::time_point started;  // when the start's JVM began
};

// What the cache makes of a start: its options, which go before and after all others, and
// what the start records.
struct StartupCacheUse {
  // The runtime's messages about archives would be lines in the application's output; the
  // user's own -Xlog options come after these and win.
  std::vector<std::string> quietLogs;
  std::vector<std::string> archive;  // the options that use the cache or record for it
  std::optional<ArchiveInMaking> making;
  // The line for standard error when a folder or file of the cache was refused.
  std::optional<Message> refusal;
};

// When "Startup Cache" is "yes", the options that make the runtime use the application's
// cache, or record for it, for a start with `options` (every other option, in order);
// nothing, with the reason in the trace, when there can be none. The folders and files of the
// cache are taken only when no other user can change them.
StartupCacheUse prepareStartupCache(const JavaLaunch& launch,
                                    const std::vector<std::string>& options);

// Once the start has ended with `status`: what a failed start (any status but 0) recorded is
// removed; what a sound one recorded is assembled by the runtime's `java`, started apart and
// at a low priority, which holds the cache's lock until it ends. Returns at once.
void settleArchive(const ArchiveInMaking& making, int status);

}  // namespace zemra
