// What the JVM stage is handed: the runtime chosen, the settings' group of
// the JVM whole, and main with its arguments. jvm/ never reads the INI file itself.
#pragma once

#include <string>
#include <vector>

#include "jre/runtime_choice.h"

namespace zemra {

// What the Java main thread does once the JVM exists.
struct MainCall {
  std::string mainClass;  // with every "." replaced by "/"
  std::string mainJar;    // "Main Jar", absolute; empty when none
  // The main class is the main jar's Main-Class: it starts as `java -jar` starts it.
  bool startsAsJar = false;
  std::vector<std::string> arguments;
  // The first ones are "Arguments"'s entries as written, in the native encoding: the JVM
  // stage expands their references once the launcher's variables are known. The rest came
  // from the command line (or the service manager) and stay as given.
  std::size_t fixedArguments = 0;
};

// The settings that build and run the JVM, as written: the group of the launch settings that
// the JVM stage is handed whole.
struct JvmSettings {
  std::string classPath;     // "Class Path"
  std::string vmParameters;  // "Virtual Machine Parameters"
  // The per-user file's "Virtual Machine Parameters", which come after the INI file's.
  std::string userVmParameters;
  std::string libraryPath;  // "Library Path"
  std::string systemPath;   // "System Path"
  bool startupCache = false;
  std::string outputFile;    // "Output File": System.out goes there when set
  std::string errorFile;     // "Error File": System.err goes there when set
  std::string logSizeLimit;  // "Log Size Limit": the two files rotate when set
  std::string logsKept;      // "Logs Kept": how many rotated files stay
  bool failureCheck = false;
};

// A picture for the splash screen: a file, or an entry of the main jar with its bytes.
struct SplashPicture {
  std::string name;   // the file's path, or the entry's name in the jar; empty: no picture
  std::string jar;    // the main jar that holds it; empty for a file
  std::string bytes;  // the entry's content, for a picture in the jar
};

struct JavaLaunch {
  RuntimeChoice runtime;       // its JVM library and its home, as the choice found them
  std::string launcherFolder;  // the executable's folder, ending in its separator
  std::string launcherName;    // the executable's file name
  JvmSettings settings;
  std::string userFile;     // the per-user file, existing or not; empty when there is none
  std::string cacheBase;    // the user's cache folder; empty when the environment names none
  std::string cacheFolder;  // the product's folder in it
  SplashPicture jarSplash;  // the main jar's "SplashScreen-Image", when it starts as a jar
  MainCall main;
};

}  // namespace zemra
