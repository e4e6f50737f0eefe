#include "jvm/startup_cache.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <optional>
#include <system_error>

#include "jre/java_version.h"
#include "jre/release_file.h"
#include "jvm/java_command.h"
#include "jvm/jvm_options.h"
#include "platform/checksum.h"
#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

using platform::kListSeparator;

// A static archive (and an AOT cache, which is one) begins with its magic number, a checksum
// and its format version, 32 bits each in the machine's (little-endian) order.
constexpr std::string_view kStaticArchiveMagic = "\xa2\xab\x0b\xf0";
constexpr std::size_t kHeaderStart = 12;

// Options by which the VM parameters make their own choice of class data sharing; that
// choice stands.
constexpr std::string_view kOwnSharingChoices[] = {
    "-Xshare",         "SharedArchiveFile",   "ArchiveClassesAtExit", "AutoCreateSharedArchive",
    "UseSharedSpaces", "DumpLoadedClassList", "SharedClassListFile",  "-XX:AOT"};

// Where the cache records, for each file it puts in place, its size and its checksum: no
// runtime notices a file damaged at an unchanged size unless it is asked to check the whole
// file, which costs more than the cache gains; it maps what it finds and crashes on it, at
// every start. And where it records an AOT cache that could not be assembled, so that no
// later start records for one again.
constexpr const char* kArchiveSection = "Archive";
constexpr const char* kAotCacheSection = "AOT Cache";
constexpr const char* kRecordSize = "Size";
constexpr const char* kRecordChecksum = "Checksum";
// How far the AOT cache came: a start records for it, an assembler was started on what it
// recorded, or it cannot be made; and how many starts have recorded for it.
constexpr const char* kRecordAssembly = "Assembly";
constexpr const char* kAssemblyRecording = "recording";
constexpr const char* kAssemblyStarted = "started";
constexpr const char* kAssemblyFailed = "failed";
constexpr const char* kRecordRecordings = "Recordings";
// A start that ends with another status than 0, or is killed, records in vain; an application
// that always does so would pay for recording at every start. Counted since the last AOT cache
// put in place.
constexpr int kMostRecordings = 3;
// A recording start runs the application without the archive (here up to 1.4 times as long)
// and then writes at its end about what the archive's assembler writes. It costs at most 2.5
// starts only where the archive's assembly takes at most about 1.5 times a start: the starts
// of services and desktop applications, not of short commands. The margin below that is for
// a machine busier at one time than at the other. Measured on the start that listed the
// classes and on its assembler, in milliseconds.
constexpr const char* kRecordListingStart = "Listing Start";
constexpr const char* kRecordAssemblerStarted = "Assembler Started";  // ns since 1970
constexpr const char* kRecordAssemblyTime = "Assembly Time";
// The files of the cache folder are the user's own: another user's, or a link, is not taken.
constexpr platform::ProfileSource kRecordSource{platform::FileOrigin::UsersOwn,
                                                std::uint64_t{64} * 1024};

// The names of the files of one cache, after its stem.
constexpr std::string_view kCacheExtensions[] = {".jsa",     ".jsa.new", ".classes", ".aot",
                                                 ".aot.new", ".aotconf", ".ini",     ".log"};

int featureVersionOf(const std::string& versionText) {
  const JavaVersion version = parseJavaVersion(versionText, 0);
  return version.components[0] == 1 ? version.components[1] : version.components[0];
}

std::string stampText(const platform::FileStamp& stamp) {
  return std::to_string(stamp.size) + " " + std::to_string(stamp.modified.count());
}

// The runtime's own `java`, which assembles the cache.
std::string javaProgramOf(const std::string& home) {
  return javaCommandOf(home, platform::kWindows ? CommandShell::Cmd : CommandShell::Posix);
}

// One file that the runtime maps: where it lies, where its assembler writes it, what that
// assembler reads, and the record's section of it.
struct CacheFile {
  std::string path;
  std::string temporary;
  std::string input;
  const char* section = kArchiveSection;
};

// The files of one application's cache on one runtime.
struct ArchiveFiles {
  std::string home;     // the runtime's
  std::string version;  // the runtime's, from its release file
  int featureVersion = 0;
  ArchiveKind kind = ArchiveKind::None;
  std::string baseHeader;  // the start of the runtime's own archive
  CacheFile archive;       // the static archive, from the class list
  CacheFile aotCache;      // the AOT cache, from the AOT configuration
  std::string record;
  std::string lock;
  std::string log;
  std::string folder;
  std::string stem;         // the start of the names of this cache's files
  std::string runtimeStem;  // the start of the names of every cache of the runtime
};

// The runtime's kind of cache and the start of its own archive; false with the reason when it
// can have none.
bool describeRuntime(const JavaLaunch& launch, ArchiveFiles& files, std::string& reason) {
  const std::string& jvmLibrary = launch.runtime.jvmLibrary;
  files.home = launch.runtime.home;
  // Read here, where it is needed: a start without the cache reads no release file.
  files.version = releaseJavaVersion(withFinalPathSeparator(files.home));
  files.featureVersion = featureVersionOf(files.version);
  files.kind = archiveKindFor(files.featureVersion);
  if (files.kind == ArchiveKind::None) {
    reason =
        "the runtime (version \"" + files.version + "\") keeps no archive of application classes";
    return false;
  }
  // Without its own archive the runtime has no sign of its archives' format version, and no
  // `java` of its own the cache cannot be assembled.
  const std::string base = joinPath(folderOf(jvmLibrary), "classes.jsa");
  platform::SystemError error;
  if (!platform::readFileStart(base, kHeaderStart, files.baseHeader, error) ||
      files.baseHeader.size() < kHeaderStart) {
    reason = "the runtime has no base archive " + base;
    return false;
  }
  platform::FileStamp stamp;
  if (!platform::regularFileStamp(javaProgramOf(files.home), stamp)) {
    reason = "the runtime has no program " + javaProgramOf(files.home);
    return false;
  }
  return true;
}

// What makes an archive valid, as one text: the runtime's home, version and JVM library, the
// class path as given and each entry's size and time, and the options, which the runtime
// records or which change what it loads (the command line's arguments and the log options
// aside: a log asked for shows the archive in use, not a new one). An entry that is not there
// counts by its absence. False with the reason when the class path cannot be archived.
bool describeValidity(const std::string& jvmLibrary, const std::vector<std::string>& options,
                      const ArchiveFiles& files, std::string& validity, std::string& reason) {
  platform::FileStamp stamp;
  if (!platform::regularFileStamp(jvmLibrary, stamp)) {
    reason = "the JVM library " + jvmLibrary + " cannot be examined";
    return false;
  }
  validity = files.home + '\n' + files.version + '\n' + jvmLibrary + ' ' + stampText(stamp) + '\n';
  // The last class-path option is the one the runtime takes.
  const auto classPath =
      std::find_if(options.rbegin(), options.rend(),
                   [](const std::string& option) { return option.starts_with(kClassPathPrefix); });
  if (classPath == options.rend()) {
    reason = "there is no class path";
    return false;
  }
  for (const std::string& entry :
       splitText(std::string_view(*classPath).substr(kClassPathPrefix.size()),
                 std::string(1, kListSeparator))) {
    // An entry that is not there (a dangling link, a library not installed) holds no class
    // of the archive: its absence is part of what makes the archive valid, so that the entry
    // coming into being makes another one. (An empty entry names the current folder.)
    if (!entry.empty() && !platform::pathExists(entry)) {
      validity += entry + " absent\n";
      continue;
    }
    // The runtime archives classes from JAR files only, and fails at exit on a folder.
    if (!platform::regularFileStamp(entry, stamp)) {
      reason = "the class path entry \"" + entry + "\" is no JAR file";
      return false;
    }
    validity += entry + ' ' + stampText(stamp) + '\n';
  }
  for (const std::string& option : options) {
    if (!option.starts_with(kJavaCommandPrefix) && !option.starts_with("-Xlog")) {
      validity += option + '\n';
    }
  }
  return true;
}

// The cache's files in the cache folder, named by the executable, the hash of the runtime's
// home and the validity's hash.
bool placeArchive(const JavaLaunch& launch, const std::string& validity, ArchiveFiles& files,
                  std::string& reason) {
  if (launch.cacheBase.empty()) {
    reason = "the environment names no cache folder";
    return false;
  }
  files.folder = launch.cacheFolder;
  files.runtimeStem =
      std::string(withoutExtension(launch.launcherName)) + '-' + textHash(files.home) + '-';
  files.stem = files.runtimeStem + textHash(validity);
  const std::string stem = joinPath(files.folder, files.stem);
  files.archive = {stem + ".jsa", stem + ".jsa.new", stem + ".classes", kArchiveSection};
  files.aotCache = {stem + ".aot", stem + ".aot.new", stem + ".aotconf", kAotCacheSection};
  files.record = stem + ".ini";
  files.lock = stem + ".lock";
  files.log = stem + ".log";
  return true;
}

std::string recorded(const ArchiveFiles& files, const char* section, const char* key) {
  return platform::readProfileString(files.record, section, key, kRecordSource);
}

// A number the record holds; nothing when it holds none.
std::optional<std::int64_t> recordedNumber(const ArchiveFiles& files, const char* section,
                                           const char* key) {
  const std::string text = recorded(files, section, key);
  std::int64_t number = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// A value the record keeps for later starts; without it they take the cautious road.
void recordValue(const std::string& record, const char* section, const char* key,
                 const std::string& value) {
  platform::SystemError error;
  platform::writeProfileString(record, section, key, value, error, kRecordSource);
}

std::int64_t millisecondsOf(std::chrono::nanoseconds time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

// How long the assembler of `cache` ran, from its start (recorded when it was started) to the
// last write of what it made, once that is put in place.
void recordAssemblyTime(const ArchiveFiles& files, const CacheFile& cache,
                        const platform::FileStamp& made) {
  const std::optional<std::int64_t> started =
      recordedNumber(files, cache.section, kRecordAssemblerStarted);
  if (!started) return;
  recordValue(files.record, cache.section, kRecordAssemblyTime,
              std::to_string(millisecondsOf(made.modified - std::chrono::nanoseconds(*started))));
}

// Why `path` cannot serve as the runtime's archive or cache by its header; empty when it can.
std::string headerFault(const ArchiveFiles& files, const std::string& path) {
  std::string header;
  platform::SystemError error;
  if (!platform::readFileStart(path, kHeaderStart, header, error, platform::FileOrigin::UsersOwn)) {
    return error.text;
  }
  return archiveHeaderFault(header, files.baseHeader);
}

// Why the file in place is not the one that was put there, as its header, size and checksum
// tell; empty when it is.
std::string placedFault(const ArchiveFiles& files, const CacheFile& cache) {
  if (std::string fault = headerFault(files, cache.path); !fault.empty()) return fault;
  platform::FileStamp stamp;
  const std::string size = recorded(files, cache.section, kRecordSize);
  if (!platform::regularFileStamp(cache.path, stamp) || size != std::to_string(stamp.size)) {
    return "its size is not the " + (size.empty() ? std::string("recorded one") : size) +
           " bytes it was made with";
  }
  std::string checksum;
  platform::SystemError error;
  if (!fileChecksum(cache.path, checksum, error, platform::FileOrigin::UsersOwn)) {
    return error.text;
  }
  const std::string expected = recorded(files, cache.section, kRecordChecksum);
  if (checksum != expected) return "its checksum is not the recorded " + expected;
  return {};
}

// What the assembler wrote, put in place with its size and checksum recorded; what it was
// assembled from goes. Only a start that holds the lock calls it: the assembler has ended.
bool takeAssembled(const ArchiveFiles& files, const CacheFile& cache) {
  if (!platform::pathExists(cache.temporary)) return false;
  platform::SystemError error;
  platform::FileStamp stamp;
  std::string checksum;
  if (const std::string fault = headerFault(files, cache.temporary); !fault.empty()) {
    trace("startup cache: %s rejected: %s", cache.temporary.c_str(), fault.c_str());
  } else if (platform::regularFileStamp(cache.temporary, stamp) &&
             fileChecksum(cache.temporary, checksum, error, platform::FileOrigin::UsersOwn) &&
             platform::writeProfileString(files.record, cache.section, kRecordSize,
                                          std::to_string(stamp.size), error, kRecordSource) &&
             platform::writeProfileString(files.record, cache.section, kRecordChecksum, checksum,
                                          error, kRecordSource) &&
             platform::replaceFile(cache.temporary, cache.path, error)) {
    trace("startup cache: %s assembled, put in place", cache.path.c_str());
    recordAssemblyTime(files, cache, stamp);
    platform::removeFile(cache.input);
    // Only the recording starts since the last cache count.
    if (cache.section == kAotCacheSection) {
      recordValue(files.record, kAotCacheSection, kRecordRecordings, "0");
    }
    return true;
  } else {
    trace("startup cache: %s cannot be put in place: %s", cache.temporary.c_str(),
          error.text.c_str());
  }
  platform::removeFile(cache.temporary);
  return false;
}

// Whether the file of `cache` can be mapped by this start: the one in place when it is sound,
// else, for the start that holds the lock, the one its assembler left. A start that holds the
// lock removes a file that is not sound.
bool soundCacheFile(const ArchiveFiles& files, const CacheFile& cache, bool holdsLock) {
  if (platform::pathExists(cache.path)) {
    const std::string fault = placedFault(files, cache);
    if (fault.empty()) return true;
    trace("startup cache: %s rejected: %s", cache.path.c_str(), fault.c_str());
    if (holdsLock) platform::removeFile(cache.path);
  }
  return holdsLock && takeAssembled(files, cache);
}

// Why a recording start would cost more than 2.5 starts, by the start that listed the classes
// and the archive's assembly; empty when it would not.
std::string recordingCostFault(const ArchiveFiles& files) {
  const std::optional<std::int64_t> start =
      recordedNumber(files, kArchiveSection, kRecordListingStart);
  const std::optional<std::int64_t> assembly =
      recordedNumber(files, kArchiveSection, kRecordAssemblyTime);
  if (!start || !assembly) return "the record holds no time of a start and of its assembly";
  // At most 1.25 starts.
  if (*assembly * 4 <= *start * 5) return {};
  return "a recording start would cost more than 2.5 starts (a start ran " +
         std::to_string(*start) + " ms, the archive's assembly " + std::to_string(*assembly) +
         " ms)";
}

// Why no AOT cache can be made by recording once more; empty when it can. What a recording
// start left goes: a configuration that an assembler was started on and made nothing of would
// fail again, and one whose start never ended (it was killed) is incomplete.
std::string aotCacheUnmakeable(const ArchiveFiles& files) {
  const std::string assembly = recorded(files, kAotCacheSection, kRecordAssembly);
  if (assembly == kAssemblyFailed) return "it could not be made before";
  if (std::string fault = recordingCostFault(files); !fault.empty()) return fault;
  if (platform::removeFile(files.aotCache.input)) {
    if (assembly == kAssemblyStarted) return "its assembler made none (see " + files.log + ")";
    trace("startup cache: %s removed, left by a recording start that did not end",
          files.aotCache.input.c_str());
  }
  const std::int64_t recordings =
      recordedNumber(files, kAotCacheSection, kRecordRecordings).value_or(0);
  if (recordings >= kMostRecordings) {
    return std::to_string(recordings) +
           " recording starts made none (each ended with another "
           "status than 0, or did not end)";
  }
  recordValue(files.record, kAotCacheSection, kRecordRecordings, std::to_string(recordings + 1));
  recordValue(files.record, kAotCacheSection, kRecordAssembly, kAssemblyRecording);
  return {};
}

// Whether this start, which holds the lock, records for an AOT cache.
bool recordsAotCache(const ArchiveFiles& files) {
  const std::string reason = aotCacheUnmakeable(files);
  if (reason.empty()) return true;
  if (recorded(files, kAotCacheSection, kRecordAssembly) != kAssemblyFailed) {
    recordValue(files.record, kAotCacheSection, kRecordAssembly, kAssemblyFailed);
    trace("startup cache: %s cannot be made, %s: the archive %s serves",
          files.aotCache.path.c_str(), reason.c_str(), files.archive.path.c_str());
  }
  return false;
}

// One cache per application and runtime: the files of the runtime's caches of an earlier
// class path or earlier options go when this start holds the lock of a new one. Their lock
// files stay, for a start or an assembler of theirs that may still run; a file that a running
// start has open on Windows stays until a later start.
void removeSupersededArchives(const ArchiveFiles& files) {
  std::vector<std::string> names;
  platform::SystemError error;
  if (!platform::listFolder(files.folder, names, error)) return;
  for (const std::string& name : names) {
    // Every stem of the runtime is as long as this one: the same prefix and a hash.
    if (!name.starts_with(files.runtimeStem) || name.starts_with(files.stem) ||
        name.size() < files.stem.size()) {
      continue;
    }
    const std::string_view extension = std::string_view(name).substr(files.stem.size());
    if (std::find(std::begin(kCacheExtensions), std::end(kCacheExtensions), extension) ==
        std::end(kCacheExtensions)) {
      continue;
    }
    const std::string path = joinPath(files.folder, name);
    if (platform::removeFile(path)) {
      trace("startup cache: %s removed, made for an earlier class path or options", path.c_str());
    }
  }
}

// The options that keep the runtime quiet about archives.
std::vector<std::string> quietArchiveLogs(int featureVersion) {
  std::vector<std::string> options{"-Xlog:cds*=off"};
  // The runtimes that know an AOT cache say some of it under that name.
  if (featureVersion >= 25) options.push_back("-Xlog:aot*=off");
  return options;
}

// This start goes without the cache because a file or folder of it was refused, which the user
// must learn of.
StartupCacheUse refuseCache(const std::string& reason) {
  trace("startup cache: none, %s", reason.c_str());
  StartupCacheUse none;
  none.refusal = Message{kMsgStartupCacheNotUsed, {reason}};
  return none;
}

// The cache's files for this start; false with the reason when there can be none.
bool planArchive(const JavaLaunch& launch, const std::vector<std::string>& options,
                 ArchiveFiles& files, std::string& reason) {
  const auto ownChoice =
      std::find_if(options.begin(), options.end(), [](const std::string& option) {
        return std::any_of(std::begin(kOwnSharingChoices), std::end(kOwnSharingChoices),
                           [&option](std::string_view choice) {
                             return option.find(choice) != std::string::npos;
                           });
      });
  if (ownChoice != options.end()) {
    reason = "the VM parameters choose class data sharing themselves (" + *ownChoice + ")";
    return false;
  }
  std::string validity;
  return describeRuntime(launch, files, reason) &&
         describeValidity(launch.runtime.jvmLibrary, options, files, validity, reason) &&
         placeArchive(launch, validity, files, reason);
}

// What this start does with the cache; nothing when another start, or an assembler, holds the
// lock and nothing sound is in place.
std::optional<CacheStep> stepOf(const ArchiveFiles& files, bool holdsLock) {
  if (files.kind == ArchiveKind::AotCache && soundCacheFile(files, files.aotCache, holdsLock)) {
    return CacheStep::UseAotCache;
  }
  if (!soundCacheFile(files, files.archive, holdsLock)) {
    if (holdsLock) return CacheStep::ListClasses;
    return std::nullopt;
  }
  // A recording start maps no archive: only one start records, and only once.
  if (files.kind == ArchiveKind::AotCache && holdsLock && recordsAotCache(files)) {
    return CacheStep::Record;
  }
  return CacheStep::UseArchive;
}

// What the trace says of a start's step.
std::string stepText(CacheStep step, const ArchiveFiles& files) {
  switch (step) {
    case CacheStep::ListClasses:
      return "creating " + files.archive.path + " (listing the classes this start loads)";
    case CacheStep::UseArchive:
      return "using " + files.archive.path;
    case CacheStep::Record:
      return "creating " + files.aotCache.path + " (recording this start for an AOT cache)";
    case CacheStep::UseAotCache:
      return "using " + files.aotCache.path;
  }
  return {};
}

}  // namespace

ArchiveKind archiveKindFor(int featureVersion) {
  if (featureVersion >= 24) return ArchiveKind::AotCache;
  if (featureVersion >= 13) return ArchiveKind::Static;
  return ArchiveKind::None;
}

std::vector<std::string> cacheOptions(CacheStep step, const std::string& input,
                                      const std::string& cache) {
  switch (step) {
    case CacheStep::ListClasses:
      return {"-XX:DumpLoadedClassList=" + input};
    case CacheStep::UseArchive:
      return {"-XX:SharedArchiveFile=" + cache};
    case CacheStep::Record:
      // The recording runtime prints a line of its own on standard output at its end, which
      // would be a line in the application's output: its own output is off for this start.
      return {"-XX:+UnlockDiagnosticVMOptions", "-XX:-DisplayVMOutput", "-XX:AOTMode=record",
              "-XX:AOTConfiguration=" + input};
    case CacheStep::UseAotCache:
      return {"-XX:AOTCache=" + cache};
  }
  return {};
}

std::vector<std::string> assemblyArguments(ArchiveKind kind, CacheStep step,
                                           const std::string& input, const std::string& output,
                                           const std::vector<std::string>& options) {
  std::vector<std::string> arguments =
      step == CacheStep::Record
          ? std::vector<std::string>{"-XX:AOTMode=create", "-XX:AOTConfiguration=" + input,
                                     "-XX:AOTCache=" + output}
          : std::vector<std::string>{"-Xshare:dump", "-XX:SharedClassListFile=" + input,
                                     "-XX:SharedArchiveFile=" + output};
  // Classes linked ahead of time start faster; a start of Java 24 and later maps them.
  if (kind == ArchiveKind::AotCache && step == CacheStep::ListClasses) {
    arguments.push_back("-XX:+AOTClassLinking");
  }
  // The runtime's own options shape the cache (the heap's size and collector, the flags an
  // AOT cache must be used with, the modules: a runtime maps no linked classes for other
  // modules than they were linked with) and run no code; the class path is `java`'s to take.
  // The last class path option is the one the runtime took.
  std::string classPath;
  for (const std::string& option : options) {
    if (option.starts_with(kClassPathPrefix)) {
      classPath = option.substr(kClassPathPrefix.size());
    } else if ((option.starts_with("-XX:") && !option.starts_with("-XX:On")) ||
               option.starts_with("-Xmx") || option.starts_with("-Xms") ||
               option.starts_with("-Xmn") || option.starts_with("--")) {
      arguments.push_back(option);
    }
  }
  arguments.push_back("-cp");
  arguments.push_back(classPath);
  return arguments;
}

std::string archiveHeaderFault(std::string_view header, std::string_view baseHeader) {
  if (header.size() < kHeaderStart || header.substr(0, 4) != kStaticArchiveMagic) {
    return "not an archive of the runtime's kind";
  }
  if (header.substr(8, 4) != baseHeader.substr(8, 4)) return "made by another runtime";
  return {};
}

StartupCacheUse prepareStartupCache(const JavaLaunch& launch,
                                    const std::vector<std::string>& options) {
  if (!launch.settings.startupCache) return {};
  ArchiveFiles files;
  if (std::string reason; !planArchive(launch, options, files, reason)) {
    trace("startup cache: none, %s", reason.c_str());
    return {};
  }
  // Another user's archive would run another user's code in this process: a folder that
  // another user could change, and a lock file that is not the user's own, turn it off.
  platform::SystemError error;
  if (!platform::makeUsersFolder(launch.cacheBase, files.folder, error)) {
    return refuseCache(files.folder + " cannot be written: " + error.text);
  }
  platform::FileHandle lock = platform::kNoFileHandle;
  const platform::LockTaking taking = platform::holdLockFileForProcess(files.lock, error, &lock);
  if (taking == platform::LockTaking::Refused) {
    return refuseCache(files.lock + " cannot be written: " + error.text);
  }
  // When another start or an assembler holds it, that one makes the cache, and this start only
  // reads what is in place.
  const bool holdsLock = taking == platform::LockTaking::Taken;
  if (holdsLock) removeSupersededArchives(files);
  const std::optional<CacheStep> step = stepOf(files, holdsLock);
  if (!step) {
    trace("startup cache: none this time, %s is being made", files.archive.path.c_str());
    return {};
  }
  const CacheFile& cache = *step == CacheStep::Record || *step == CacheStep::UseAotCache
                               ? files.aotCache
                               : files.archive;
  StartupCacheUse use;
  use.archive = cacheOptions(*step, cache.input, cache.path);
  if (*step == CacheStep::ListClasses || *step == CacheStep::Record) {
    use.making =
        ArchiveInMaking{*step,
                        cache.input,
                        javaProgramOf(files.home),
                        assemblyArguments(files.kind, *step, cache.input, cache.temporary, options),
                        files.log,
                        lock,
                        files.record,
                        std::chrono::steady_clock::now()};
  }
  trace("startup cache: %s", stepText(*step, files).c_str());
  use.quietLogs = quietArchiveLogs(files.featureVersion);
  return use;
}

void settleArchive(const ArchiveInMaking& making, int status) {
  if (status != 0) {
    if (platform::removeFile(making.input)) {
      trace("startup cache: %s made by a start that ended with %d, not kept", making.input.c_str(),
            status);
    }
    return;
  }
  // Said before it runs: a configuration found later without a cache is then the assembler's
  // failure, not a recording start's that did not end.
  if (making.step == CacheStep::Record) {
    recordValue(making.record, kAotCacheSection, kRecordAssembly, kAssemblyStarted);
  } else {
    // What tells a later start whether recording for an AOT cache pays.
    recordValue(making.record, kArchiveSection, kRecordListingStart,
                std::to_string(millisecondsOf(std::chrono::steady_clock::now() - making.started)));
    recordValue(making.record, kArchiveSection, kRecordAssemblerStarted,
                std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count()));
  }
  platform::SystemError error;
  if (!platform::startDetached({making.java, making.arguments, making.log, making.lock}, error)) {
    trace("startup cache: the assembler cannot be started: %s", error.text.c_str());
    return;
  }
  trace("startup cache: %s assembles the cache from %s apart", making.java.c_str(),
        making.input.c_str());
}

}  // namespace zemra
