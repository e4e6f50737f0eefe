#include "jvm/startup_cache.h"

#include <algorithm>
#include <iterator>

#include "jre/java_version.h"
#include "jre/release_file.h"
#include "jvm/jvm_options.h"
#include "platform/checksum.h"
#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

using platform::kListSeparator;

// An archive begins with its magic number, a checksum and its format version, 32 bits each
// in the machine's (little-endian) order; the magic of an archive of application classes:
constexpr std::string_view kDynamicArchiveMagic = "\xa8\xab\x0b\xf0";
constexpr std::size_t kHeaderStart = 12;

// Options by which the VM parameters make their own choice of class data sharing; that
// choice stands.
constexpr std::string_view kOwnSharingChoices[] = {
    "-Xshare",         "SharedArchiveFile",   "ArchiveClassesAtExit", "AutoCreateSharedArchive",
    "UseSharedSpaces", "DumpLoadedClassList", "SharedClassListFile",  "-XX:AOT"};

// Where an archive made at exit (Java 13 to 18) records its size when it is put in place:
// the runtime of those versions does not notice a truncated archive and fails on it.
constexpr const char* kRecordSection = "Archive";
constexpr const char* kRecordSize = "Size";
// The files of the cache folder are the user's own: another user's, or a link, is not taken.
constexpr platform::ProfileSource kRecordSource{platform::FileOrigin::UsersOwn,
                                                std::uint64_t{64} * 1024};

// And where every archive records its checksum: no runtime notices an archive damaged at an
// unchanged size unless it is asked to check the whole file, which costs more than the
// archive gains; it maps what it finds and crashes on it, at every start.
constexpr const char* kRecordChecksum = "Checksum";

int featureVersionOf(const std::string& versionText) {
  const JavaVersion version = parseJavaVersion(versionText, 0);
  return version.components[0] == 1 ? version.components[1] : version.components[0];
}

std::string stampText(const platform::FileStamp& stamp) {
  return std::to_string(stamp.size) + " " + std::to_string(stamp.modified);
}

// The files of one application's archive on one runtime.
struct ArchiveFiles {
  std::string home;     // the runtime's
  std::string version;  // the runtime's, from its release file
  int featureVersion = 0;
  ArchiveKind kind = ArchiveKind::None;
  std::string baseHeader;  // the start of the runtime's own archive
  std::string archive;
  std::string temporary;  // an archive made at exit, until the next start puts it in place
  std::string record;
  std::string lock;
  std::string folder;
  std::string runtimeStem;  // the start of the names of every archive of the runtime
};

// The runtime's kind of archive and the start of its base archive; false with the reason
// when it makes none.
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
  // Without its base archive the runtime takes no archive of the application either, and says
  // so on every start.
  const std::string base = joinPath(folderOf(jvmLibrary), "classes.jsa");
  platform::SystemError error;
  if (!platform::readFileStart(base, kHeaderStart, files.baseHeader, error) ||
      files.baseHeader.size() < kHeaderStart) {
    reason = "the runtime has no base archive " + base;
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

// The archive's files in the cache folder, named by the executable, the hash of the
// runtime's home and the validity's hash.
bool placeArchive(const JavaLaunch& launch, const std::string& validity, ArchiveFiles& files,
                  std::string& reason) {
  if (launch.cacheBase.empty()) {
    reason = "the environment names no cache folder";
    return false;
  }
  files.folder = launch.cacheFolder;
  files.runtimeStem =
      std::string(withoutExtension(launch.launcherName)) + '-' + textHash(files.home) + '-';
  const std::string stem = joinPath(files.folder, files.runtimeStem + textHash(validity));
  files.archive = stem + ".jsa";
  files.temporary = stem + ".jsa.new";
  files.record = stem + ".ini";
  files.lock = stem + ".lock";
  return true;
}

// Why the file at `path` cannot serve as the archive; empty when it can.
std::string archiveFault(const ArchiveFiles& files, const std::string& path) {
  std::string header;
  platform::SystemError error;
  if (!platform::readFileStart(path, kHeaderStart, header, error, platform::FileOrigin::UsersOwn)) {
    return error.text;
  }
  if (std::string fault = archiveHeaderFault(header, files.baseHeader); !fault.empty()) {
    return fault;
  }
  if (files.kind != ArchiveKind::AtExit || path != files.archive) return {};
  platform::FileStamp stamp;
  const std::string recorded =
      platform::readProfileString(files.record, kRecordSection, kRecordSize, kRecordSource);
  if (!platform::regularFileStamp(path, stamp) || recorded != std::to_string(stamp.size)) {
    return "its size is not the " + (recorded.empty() ? std::string("recorded one") : recorded) +
           " bytes it was made with";
  }
  return {};
}

// Why the archive in place is not the one whose checksum was recorded; empty when it is. The
// runtime of Java 19 and later writes its archive itself, at the end of a start that holds
// the lock: so the next start that holds the lock and finds an archive whose header is
// sound (the runtime writes the header last) and no checksum recorded records it.
std::string checksumFault(const ArchiveFiles& files, bool creator) {
  std::string checksum;
  platform::SystemError error;
  if (!fileChecksum(files.archive, checksum, error, platform::FileOrigin::UsersOwn)) {
    return error.text;
  }
  const std::string recorded =
      platform::readProfileString(files.record, kRecordSection, kRecordChecksum, kRecordSource);
  if (recorded.empty() && creator && files.kind == ArchiveKind::Automatic) {
    if (!platform::writeProfileString(files.record, kRecordSection, kRecordChecksum, checksum,
                                      error, kRecordSource)) {
      return "its checksum cannot be recorded: " + error.text;
    }
    trace("startup cache: %s made by the runtime, its checksum recorded", files.archive.c_str());
    return {};
  }
  if (recorded.empty()) return "no checksum is recorded for it";
  if (recorded != checksum) return "its checksum is not the recorded " + recorded;
  return {};
}

// An archive that a start made at exit, put in place with its size and checksum recorded.
bool takeArchiveMadeAtExit(const ArchiveFiles& files) {
  if (!platform::pathExists(files.temporary)) return false;
  platform::SystemError error;
  platform::FileStamp stamp;
  std::string checksum;
  if (const std::string fault = archiveFault(files, files.temporary); !fault.empty()) {
    trace("startup cache: %s rejected: %s", files.temporary.c_str(), fault.c_str());
  } else if (platform::regularFileStamp(files.temporary, stamp) &&
             fileChecksum(files.temporary, checksum, error, platform::FileOrigin::UsersOwn) &&
             platform::writeProfileString(files.record, kRecordSection, kRecordSize,
                                          std::to_string(stamp.size), error, kRecordSource) &&
             platform::writeProfileString(files.record, kRecordSection, kRecordChecksum, checksum,
                                          error, kRecordSource) &&
             platform::replaceFile(files.temporary, files.archive, error)) {
    trace("startup cache: %s made at the last exit, put in place", files.archive.c_str());
    return true;
  } else {
    trace("startup cache: %s cannot be put in place: %s", files.temporary.c_str(),
          error.text.c_str());
  }
  platform::removeFile(files.temporary);
  return false;
}

// One archive per application and runtime: the files of the runtime's archives of an earlier
// class path or earlier options go when this start holds the lock of a new one. Their lock
// files stay, for a start of theirs that may still run; an archive that a running start has
// open on Windows stays until a later start.
void removeSupersededArchives(const ArchiveFiles& files) {
  std::vector<std::string> names;
  platform::SystemError error;
  if (!platform::listFolder(files.folder, names, error)) return;
  const std::string_view own = fileNameOf(files.archive);
  const std::string_view ownStem = own.substr(0, own.size() - std::string_view(".jsa").size());
  for (const std::string& name : names) {
    // Every stem of the runtime is as long as this one: the same prefix and a hash.
    if (!name.starts_with(files.runtimeStem) || name.starts_with(ownStem) ||
        name.size() < ownStem.size()) {
      continue;
    }
    const std::string_view extension = std::string_view(name).substr(ownStem.size());
    if (extension != ".jsa" && extension != ".jsa.new" && extension != ".ini") continue;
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

// The archive's files for this start; false with the reason when there can be none.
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

}  // namespace

ArchiveKind archiveKindFor(int featureVersion) {
  if (featureVersion >= 19) return ArchiveKind::Automatic;
  if (featureVersion >= 13) return ArchiveKind::AtExit;
  return ArchiveKind::None;
}

std::vector<std::string> archiveOptions(ArchiveKind kind, bool creator, bool usable,
                                        const std::string& archive, const std::string& temporary) {
  const std::string use = "-XX:SharedArchiveFile=" + archive;
  switch (kind) {
    case ArchiveKind::Automatic:
      if (creator) return {"-XX:+AutoCreateSharedArchive", use};
      break;
    case ArchiveKind::AtExit:
      if (!usable && creator) return {"-XX:ArchiveClassesAtExit=" + temporary};
      break;
    case ArchiveKind::None:
      return {};
  }
  if (usable) return {use};
  return {};
}

std::string archiveHeaderFault(std::string_view header, std::string_view baseHeader) {
  if (header.size() < kHeaderStart || header.substr(0, 4) != kDynamicArchiveMagic) {
    return "not an archive of application classes";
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
  const platform::LockTaking lock = platform::holdLockFileForProcess(files.lock, error);
  if (lock == platform::LockTaking::Refused) {
    return refuseCache(files.lock + " cannot be written: " + error.text);
  }
  // When another start holds it, that one writes the archive and this one only reads it.
  const bool creator = lock == platform::LockTaking::Taken;
  if (creator) removeSupersededArchives(files);
  bool usable = platform::pathExists(files.archive);
  if (usable) {
    std::string fault = archiveFault(files, files.archive);
    if (fault.empty()) fault = checksumFault(files, creator);
    if (!fault.empty()) {
      trace("startup cache: %s rejected: %s", files.archive.c_str(), fault.c_str());
      usable = false;
      if (creator) platform::removeFile(files.archive);
    }
  }
  // What is recorded belongs to the archive that comes next, which this start puts in place
  // or its runtime makes.
  if (!usable && creator) platform::removeFile(files.record);
  if (!usable && creator && files.kind == ArchiveKind::AtExit) {
    usable = takeArchiveMadeAtExit(files);
  }
  StartupCacheUse use;
  use.archive = archiveOptions(files.kind, creator, usable, files.archive, files.temporary);
  if (use.archive.empty()) {
    trace("startup cache: none this time, another start is making %s", files.archive.c_str());
    return {};
  }
  const bool creating = creator && (files.kind == ArchiveKind::Automatic || !usable);
  if (creating) {
    use.making = ArchiveInMaking{files.kind, files.archive, files.temporary, files.record};
  }
  trace("startup cache: %s %s%s", usable ? "using" : "creating", files.archive.c_str(),
        usable && creating ? " (the runtime renews it when it rejects it)" : "");
  use.quietLogs = quietArchiveLogs(files.featureVersion);
  return use;
}

void settleArchive(const ArchiveInMaking& making, int status) {
  if (status == 0) return;
  if (making.kind == ArchiveKind::AtExit) {
    if (platform::removeFile(making.temporary)) {
      trace("startup cache: %s made by a start that ended with %d, not kept",
            making.temporary.c_str(), status);
    }
    return;
  }
  // The runtime renews an archive that it rejects: one whose checksum is still the recorded
  // one is the sound archive this start found.
  std::string checksum;
  platform::SystemError error;
  if (!fileChecksum(making.archive, checksum, error, platform::FileOrigin::UsersOwn)) return;
  const std::string recorded =
      platform::readProfileString(making.record, kRecordSection, kRecordChecksum, kRecordSource);
  if (!recorded.empty() && recorded == checksum) return;
  platform::removeFile(making.archive);
  platform::removeFile(making.record);
  trace("startup cache: %s made by a start that ended with %d, not kept", making.archive.c_str(),
        status);
}

}  // namespace zemra
