/*
 * Builds what the runtime choice and the JVM stage are handed. mainEntryOf finds the main class
 * and jar, and reads the jar's manifest and splash picture only when no main class is configured.
 * javaLaunchOf then gathers the settings, the chosen runtime and that entry into one JavaLaunch,
 * with the main arguments joined.
 */
#include "launcher/stage_inputs.h"

#include <iterator>
#include <utility>

#include "launcher/command_line.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// The largest picture read for the splash screen.
constexpr std::size_t kLargestSplashPicture = std::size_t{32} * 1024 * 1024;

// The picture that the jar's "SplashScreen-Image" names, read from the jar; none when it names
// none or it cannot be read.
SplashPicture splashPictureOf(const MainJar& jar) {
  // A missing or blank "SplashScreen-Image" trims to an empty name, and nothing is read.
  const std::string name(trimmedValue(jar.manifest.value("SplashScreen-Image").value_or("")));
  if (name.empty()) return {};
  SplashPicture picture{name, jar.path, {}};
  std::string reason;
  // Any result but Found drops only the picture, with a trace line, and the start goes on.
  if (readJarEntry(jar.path, name, kLargestSplashPicture, picture.bytes, reason) !=
      EntryLookup::Found) {
    trace("splash screen: %s of %s not read: %s", name.c_str(), jar.path.c_str(),
          reason.empty() ? "no such entry" : reason.c_str());
    return {};
  }
  return picture;
}

}  // namespace

Expected<MainEntry> mainEntryOf(const ApplicationSettings& settings, const Executable& executable) {
  MainEntry entry{settings.mainClass, {}, std::nullopt, {}};
  // Without a main jar the entry holds only the configured class: no splash and no starting jar.
  if (settings.mainJar.empty()) return entry;
  entry.mainJar = mainJarPath(settings.mainJar, executable.folder);
  // A configured main class leaves the jar only on the class path: it is never opened, so no
  // splash shows.
  if (!entry.mainClass.empty()) return entry;
  Expected<MainJar> jar = readMainJar(entry.mainJar);
  if (!jar) return jar.failure();
  entry.mainClass = jar->mainClass;
  entry.splash = splashPictureOf(*jar);
  entry.startingJar = std::move(*jar);
  return entry;
}

JavaLaunch javaLaunchOf(const LaunchSettings& settings, const Executable& executable,
                        const RuntimeChoice& runtime, const MainEntry& entry,
                        std::vector<std::string> arguments) {
  JavaLaunch launch;
  launch.runtime = runtime;
  launch.launcherFolder = executable.folder;
  launch.launcherName = executable.fileName();
  launch.settings = settings.jvm;
  launch.userFile = settings.perUserFile;
  launch.cacheBase = settings.cacheFolder.base;
  launch.cacheFolder = settings.cacheFolder.path;
  launch.jarSplash = entry.splash;
  // "Arguments" split as a command line: the JVM stage expands its references.
  std::vector<std::string> mainArguments = argumentsOfText(settings.application.arguments);
  // Lets the JVM stage tell configured arguments from the command line's: "-a -b" and command line
  // "x" give main -a, -b, x with fixedArguments 2.
  const std::size_t fixedArguments = mainArguments.size();
  mainArguments.insert(mainArguments.end(), std::make_move_iterator(arguments.begin()),
                       std::make_move_iterator(arguments.end()));
  // A present startingJar marks a start like `java -jar`.
  launch.main = MainCall{entry.mainClass, entry.mainJar, entry.startingJar.has_value(),
                         std::move(mainArguments), fixedArguments};
  return launch;
}

}  // namespace zemra
