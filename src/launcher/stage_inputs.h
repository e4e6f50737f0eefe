// What each stage is handed of the settings: the settings are read once, here they are split
// into the values the runtime choice and the JVM stage take.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/launch_settings.h"
#include "jar/main_jar.h"
#include "jre/runtime_choice.h"
#include "jvm/java_launch.h"
#include "platform/executable.h"

namespace zemra {

// Where main is: the main class, and the main jar when "Main Jar" names one.
struct MainEntry {
  std::string mainClass;  // with "/" between the package parts
  std::string mainJar;    // absolute; empty when none
  // The main jar's manifest names the main class ("Main Class" is not given): the start is
  // that of `java -jar`, and the manifest says more of it.
  std::optional<MainJar> startingJar;
  SplashPicture splash;  // the starting jar's "SplashScreen-Image", read from it
};

// "Main Class" when it is given, the main jar (if any) then only on the class path, as under
// `java -cp`; else the main jar's Main-Class, read from the jar before any runtime is chosen,
// and the picture its "SplashScreen-Image" names. A failure when the jar cannot be read, is
// damaged or names no main class (a picture that cannot be read is only not shown, as under
// `java -jar`).
Expected<MainEntry> mainEntryOf(const ApplicationSettings& settings, const Executable& executable);

// The arguments of main are "Arguments" first, then the command line's `arguments`.
JavaLaunch javaLaunchOf(const LaunchSettings& settings, const Executable& executable,
                        const RuntimeChoice& runtime, const MainEntry& entry,
                        std::vector<std::string> arguments);

}  // namespace zemra
