// Everything the INI file (and the per-user file) says about a start, read once into one plain
// value that the run flow hands down. The texts are as written; the stages that use them read
// their meaning (a version bound, a class path).
#pragma once

#include <optional>
#include <string>

#include "ui/failure.h"

namespace zemra {

// A folder of the user's below a base folder (the data or the cache folder), made part by part.
struct UserFolder {
  std::string base;  // empty: the environment names none, and there is no such folder
  std::string path;
};

struct LaunchSettings {
  // [Product Information]
  std::string productName;
  std::string productCode;

  // [Java Runtime Environment]
  std::string minimumVersion;
  std::string maximumVersion;
  std::string preferredVersions;
  std::string jvmType;
  std::string jvmSource;
  std::string vmProvider;
  std::string jrePath;    // the per-user file's, once that file exists
  std::string mainClass;  // with every "." replaced by "/"
  std::string mainJar;    // as written
  std::string systemPath;
  std::string libraryPath;
  std::string vmParameters;
  bool startupCache = false;

  // [Class Path]
  std::string classPath;

  // [Application]
  bool isService = false;
  // "Service Name Argument" is "no": main gets no service name or start parameters.
  bool withoutServiceArguments = false;
  bool singleInstance = false;
  bool failureCheck = false;
  bool overrideWorkingDir = false;
  std::string outputFile;
  std::string errorFile;
  std::string arguments;  // given to main before the command line's

  // Where the settings came from, and the user's folders of the product.
  std::string iniFile;
  bool iniFileFound = false;
  std::string iniFileRefusal;  // why the INI file was not read; empty when it was or is missing
  std::string perUserFile;     // empty when there is none
  UserFolder perUserFolder;
  UserFolder cacheFolder;
  // The line for standard error about a per-user file that was there but not used.
  std::optional<Message> perUserWarning;
};

}  // namespace zemra
