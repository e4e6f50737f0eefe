#include "launcher/stage_inputs.h"

#include <utility>

namespace zemra {

RuntimeRequirements runtimeRequirementsOf(const LaunchSettings& settings) {
  return runtimeRequirementsOf(RuntimeKeys{settings.minimumVersion, settings.maximumVersion,
                                           settings.preferredVersions, settings.jvmType,
                                           settings.jvmSource, settings.vmProvider});
}

JavaLaunch javaLaunchOf(const LaunchSettings& settings, const Executable& executable,
                        const RuntimeChoice& runtime, std::vector<std::string> arguments) {
  JavaLaunch launch;
  launch.jvmLibrary = runtime.jvmLibrary;
  launch.runtimeHome = runtime.home;
  launch.launcherFolder = executable.folder;
  launch.launcherName = executable.fileName();
  launch.classPath = settings.classPath;
  launch.vmParameters = settings.vmParameters;
  launch.libraryPath = settings.libraryPath;
  launch.systemPath = settings.systemPath;
  launch.startupCache = settings.startupCache;
  launch.cacheBase = settings.cacheFolder.base;
  launch.cacheFolder = settings.cacheFolder.path;
  launch.main = MainCall{settings.mainClass, std::move(arguments), settings.outputFile,
                         settings.errorFile, settings.failureCheck};
  return launch;
}

}  // namespace zemra
