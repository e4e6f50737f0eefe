// The run flow of a launcher process: start-up, the run (directly or as a service), shutdown.
#include "launcher/run_flow.h"

#include "config/launcher_ini.h"
#include "config/user_ini.h"
#include "instance/instance_channel.h"
#include "jre/runtime_choice.h"
#include "jre/runtime_home.h"
#include "jvm/java_main_thread.h"
#include "jvm/java_vm.h"
#include "jvm/jvm_options.h"
#include "jvm/startup_cache.h"
#include "launcher/command_line.h"
#include "launcher/module_path.h"
#include "launcher/version.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "service/service_host.h"
#include "ui/runtime_dialog.h"

namespace zemra {
namespace {

constexpr int kFailure = -1;
// The run's result when main ended with an uncaught exception, as the runtime's own launcher
// gives it: scripts and service managers must not take a crash for success.
constexpr int kMainThrew = 1;

bool isLaterInstance(const LauncherState& state) {
  return state.singleInstance && !state.isFirstInstance;
}

// The runtime-not-found dialog; a confirmed folder is remembered for the next start.
bool takeRuntimeFromUser(LauncherState& state) {
  RuntimeFolderChoice choice(
      [&state](const std::string& folder) { return chooseJvmLibrary(folder, state.jvmType); });
  const std::string message = composeRuntimeMessage(runtimeRequirementsOf(state));
  if (!askUserForRuntime(state, message, choice)) return false;
  state.jvmLibraryPath = choice.jvmLibrary();
  trace("JVM library chosen: %s (from the runtime dialog)", state.jvmLibraryPath.c_str());
  rememberRuntimeFolder(state, choice.jreFolder());
  return true;
}

// No JVM will come any more, or the one there was has gone: the threads that wait for it
// to serve a later start or a stop request give up.
void releaseJvmWaiters(LauncherState& state) { state.javaVm.closeForWaiters(); }

}  // namespace

RuntimeRequirements runtimeRequirementsOf(const LauncherState& state) {
  RuntimeRequirements requirements;
  requirements.jvmType = state.jvmType;
  requirements.minVersion = state.minVersion;
  requirements.maxVersion = state.maxVersion;
  requirements.acceptJdk = state.acceptJdk;
  requirements.acceptJre = state.acceptJre;
  requirements.favorMode = state.favorMode;
  requirements.acceptJRockit = state.acceptJRockit;
  requirements.acceptSun = state.acceptSun;
  requirements.favorJRockit = state.favorJRockit;
  requirements.favorSun = state.favorSun;
  requirements.preferredVersions = state.preferredVersions;
  return requirements;
}

int runLauncher(int argc, char** argv) {
  initializeTrace();
  trace("Zemra %s", ZEMRA_VERSION);
  LauncherState state;
  ServiceHost serviceHost;
  publishServiceHost(&serviceHost);
  platform::useSystemDefaultLocale();

  int exitCode = kFailure;
  if (initializeLauncher(state, argc, argv)) {
    if (state.isService) {
      exitCode = prepareService(state, runApplication, serviceHost)
                     ? runServiceDispatcher(serviceHost)
                     : kFailure;
    } else {
      exitCode = runApplication(state);
    }
  }
  publishServiceHost(nullptr);
  recordInstanceExitCode(state, exitCode);
  shutDownLauncher(state);
  return exitCode;
}

bool initializeLauncher(LauncherState& state, int argc, char** argv) {
  collectArguments(state.arguments, argc, argv);
  if (!openInstanceChannel(state)) return false;
  // A later start has handed its arguments over: no configuration, no runtime.
  if (isLaterInstance(state)) return true;
  if (!loadLauncherIni(state)) return false;
  // Before the runtime choice, so that a relative "JRE Path" starts at the executable.
  if (state.overrideWorkingDir) applyWorkingDirectory();
  return resolveJvmLibrary(state);
}

bool resolveJvmLibrary(LauncherState& state) {
  std::string executableFolder;
  getExecutableFolder(executableFolder);
  if (const std::optional<RuntimeChoice> choice =
          findRuntime(runtimeRequirementsOf(state), state.jrePath, executableFolder)) {
    state.jvmLibraryPath = choice->jvmLibrary;
    return true;
  }
  trace("no runtime found: asking the user");
  return takeRuntimeFromUser(state);
}

int runApplication(LauncherState& state) {
  if (isLaterInstance(state)) return waitForFirstInstance(state);
  prepareJvmEnvironment(state);
  const bool ready = loadJvmLibrary(state) && assembleJvmOptions(state);
  if (ready) prepareStartupCache(state);
  const JavaMainOutcome outcome = ready ? runJavaMainThread(state) : JavaMainOutcome::Failed;
  // A JVM that exists keeps serving until it is destroyed; without one nobody need wait.
  if (state.javaVm.get() == nullptr) releaseJvmWaiters(state);
  switch (outcome) {
    case JavaMainOutcome::Returned:
      return 0;
    case JavaMainOutcome::Threw:
      return kMainThrew;
    case JavaMainOutcome::Failed:
      break;
  }
  return kFailure;
}

void shutDownLauncher(LauncherState& state) {
  destroyJavaVm(state);
  releaseJvmWaiters(state);
  if (state.singleInstance) closeInstanceChannel(state);
}

}  // namespace zemra
