/*
 * Finds the main jar and reads what the launcher needs from it. readMainJar calls readJarManifest,
 * which calls readJarEntry; readJarEntry opens the file and gives readArchiveEntry a reader over
 * it. Every read or parse failure goes through jarNotRead, which traces it and returns a failure
 * naming the jar and the reason. The manifest's Main-Class is trimmed and returned in slash form
 * with the path and the manifest.
 */
#include "jar/main_jar.h"

#include "jar/zip_archive.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

constexpr std::string_view kManifestEntry = "META-INF/MANIFEST.MF";

Failure jarNotRead(const std::string& path, const std::string& reason) {
  trace("main jar %s not read: %s", path.c_str(), reason.c_str());
  return failureOf({kMsgMainJarNotRead, {path, reason}});
}

}  // namespace

std::string mainJarPath(std::string setting, const std::string& launcherFolder) {
  // The setting is expanded in place before the absolute test, so a reference that expands to an
  // absolute path is kept as it is. For example, "lib/app.jar" with the folder "/opt/x/" gives
  // "/opt/x/lib/app.jar".
  platform::expandEnvironmentReferences(setting);
  return isAbsolutePath(setting) ? setting : launcherFolder + setting;
}

EntryLookup readJarEntry(const std::string& path, std::string_view name, std::size_t limit,
                         std::string& bytes, std::string& reason) {
  platform::ReadOnlyFile file;
  platform::SystemError error;
  if (!file.open(path, error)) {
    reason = error.text;
    return EntryLookup::Refused;
  }
  // The lambda holds `file` by reference, which works because readArchiveEntry returns before
  // `file` leaves scope. A read error's system text becomes the reason.
  const ArchiveReader read = [&file](std::uint64_t offset, std::size_t length, std::string& part,
                                     std::string& readReason) {
    platform::SystemError readError;
    if (file.readAt(offset, length, part, readError)) return true;
    readReason = readError.text;
    return false;
  };
  return readArchiveEntry(read, file.size(), name, limit, bytes, reason);
}

Expected<Manifest> readJarManifest(const std::string& path) {
  std::string text;
  std::string reason;
  switch (readJarEntry(path, kManifestEntry, kLargestManifest, text, reason)) {
    case EntryLookup::Missing:
      // A jar without a manifest is not an error here; readMainJar then reports that it has no
      // main class.
      return Manifest{};
    case EntryLookup::Refused:
      return jarNotRead(path, reason);
    case EntryLookup::Found:
      break;
  }
  Manifest manifest;
  if (!Manifest::parse(text, manifest, reason)) return jarNotRead(path, reason);
  return manifest;
}

Expected<MainJar> readMainJar(const std::string& path) {
  Expected<Manifest> manifest = readJarManifest(path);
  if (!manifest) return manifest.failure();
  // A missing attribute becomes "", and a value that is only blanks trims to empty, so both end in
  // the main-class failure below.
  const std::string mainClass(trimmedValue(manifest->value("Main-Class").value_or("")));
  if (mainClass.empty()) {
    Failure failure = failureOf({kMsgMainClassMissing, {}});
    failure.note = Message{kMsgMainJarWithoutMainClass, {path}};
    return failure;
  }
  MainJar jar{path, std::move(*manifest), slashedClassName(mainClass)};
  trace("main jar %s: Main-Class %s", path.c_str(), mainClass.c_str());
  return jar;
}

}  // namespace zemra
