// Everything the INI file (and the per-user file) says about a start, read once into one plain
// value that the run flow hands down. The value is grouped by the stage that uses it, and each
// stage is handed its group whole: the groups of the runtime choice and of the JVM are the
// types those stages declare (`RuntimeSettings`, `JvmSettings`), so that they never see the
// INI file, and a new key is a field of its group, a row of the key table and its use. The
// texts are as written; the stages that use them read their meaning.
#pragma once

#include <optional>
#include <string>

#include "jre/runtime_requirements.h"
#include "jvm/java_launch.h"
#include "ui/failure.h"

namespace zemra {

// The product's names: the user's folders of the product, the error window's caption.
struct ProductNames {
  std::string productName;
  std::string productCode;
};

// What the run flow itself reads: where main is, its fixed arguments, and how the start runs
// (as a service, as a single instance, in which folder).
struct ApplicationSettings {
  std::string mainClass;  // with every "." replaced by "/"
  std::string mainJar;    // as written
  std::string arguments;  // given to main before the command line's
  bool isService = false;
  // "Service Name Argument" is "no": main gets no service name or start parameters.
  bool withoutServiceArguments = false;
  bool singleInstance = false;
  bool overrideWorkingDir = false;
  // The exit status on which the application is started again, as written; empty: none.
  std::string restartExitCode;
  // The name under which the taskbar groups and pins the application's windows; empty: the
  // system's own choice.
  std::string appUserModelId;
};

// A folder of the user's below a base folder (the data or the cache folder), made part by part.
struct UserFolder {
  std::string base;  // empty: the environment names none, and there is no such folder
  std::string path;
};

struct LaunchSettings {
  ProductNames product;
  RuntimeSettings runtime;
  JvmSettings jvm;
  ApplicationSettings application;

  // Where the settings came from, and the user's folders of the product.
  std::string iniFile;
  std::string iniFileRefusal;  // why the INI file was not read; empty when it was or is missing
  std::string perUserFile;     // empty when there is none
  UserFolder perUserFolder;
  UserFolder cacheFolder;
  // The line for standard error about a per-user file that was there but not used.
  std::optional<Message> perUserWarning;
};

}  // namespace zemra
