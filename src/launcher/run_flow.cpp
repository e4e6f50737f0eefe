// The run flow of a launcher process. Each stage hands the next a value: the executable, the
// settings (read once), the single-instance channel, the runtime, the JVM session. A failure
// comes back here as a value and is written once.
#include "launcher/run_flow.h"

#include "config/launcher_ini.h"
#include "config/user_ini.h"
#include "instance/instance_channel.h"
#include "jre/runtime_home.h"
#include "jvm/java_application.h"
#include "jvm/java_session.h"
#include "launcher/command_line.h"
#include "launcher/restart.h"
#include "launcher/stage_inputs.h"
#include "launcher/version.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/service_manager.h"
#include "platform/trace.h"
#include "service/service_host.h"
#include "ui/runtime_dialog.h"

namespace zemra {
namespace {

constexpr int kFailure = -1;
// The run's result when main ended with an uncaught exception, as the runtime's own launcher
// gives it: scripts and service managers must not take a crash for success.
constexpr int kMainThrew = 1;

// `caption` captions the error's window of the window launcher; empty before the executable
// is known.
int failWith(const Failure& failure, const std::string& caption = {}) {
  reportFailure(failure, caption);
  return kFailure;
}

// 0 once a text is printed, else the failure's result.
int printed(const std::optional<Failure>& failure, const std::string& caption) {
  return failure ? failWith(*failure, caption) : 0;
}

// The caption of the window launcher's error window: "Product Name", else the executable's
// name without its extension.
std::string errorCaption(const Executable& executable, const std::string& productName) {
  if (!productName.empty()) return productName;
  return std::string(withoutExtension(executable.fileName()));
}

Expected<Executable> findExecutable() {
  Executable executable;
  platform::SystemError error;
  if (locateExecutable(executable, error)) return executable;
  return failureOf({kMsgSystemException, {loadMessage(kMsgModulePathNotFound)}, error.code});
}

bool usesInstanceChannel(const ApplicationSettings& settings) {
  if (settings.isService) {
    trace("single instance: none, the application runs as a service");
  } else if (!settings.singleInstance) {
    trace("single instance: none (\"Single Instance\" is not \"yes\")");
  }
  return settings.singleInstance && !settings.isService;
}

// Makes the executable's folder the current one (an executable in a drive's root folder gives
// the drive alone, such as "C:").
void enterExecutableFolder(const Executable& executable) {
  const std::string_view folder = folderOf(executable.path);
  if (!folder.empty()) platform::setCurrentDirectory(std::string(folder));
}

// A runtime found by the settings, else the one the user picks, which is remembered.
Expected<RuntimeChoice> chooseRuntime(const LaunchSettings& settings,
                                      const Executable& executable) {
  const RuntimeRequirements requirements = runtimeRequirementsOf(settings.runtime);
  if (auto found = findRuntime(requirements, settings.runtime.jrePath, executable.folder)) {
    return *found;
  }
  trace("no runtime found: asking the user");
  RuntimeFolderChoice choice([&requirements](const std::string& folder) {
    std::string reason;
    std::string library =
        acceptedJvmLibrary(folder, requirements.jvmType, HomeSource::Named, reason);
    if (library.empty()) trace("runtime dialog: %s", reason.c_str());
    return library;
  });
  const std::string serviceName =
      settings.application.isService ? std::string(executable.fileName()) : "";
  if (!askUserForRuntime(composeRuntimeMessage(requirements), serviceName, choice)) {
    return silentFailure();
  }
  trace("JVM library chosen: %s (from the runtime dialog)", choice.jvmLibrary().c_str());
  rememberRuntimeFolder(settings, choice.jreFolder());
  return runtimeOf(choice.jvmLibrary());
}

// The run's result: 0 when main returned, 1 when it ended with an uncaught exception, -1
// when the launcher failed on the way.
int runApplication(JavaSession& session, const JavaLaunch& launch, const std::string& caption) {
  const MainResult result = runJavaApplication(session, launch);
  // A JVM that exists keeps serving until it is destroyed; without one nobody need wait.
  if (session.vm() == nullptr) session.closeForWaiters();
  switch (result.outcome) {
    case JavaMainOutcome::Returned:
      return 0;
    case JavaMainOutcome::Threw:
      return kMainThrew;
    case JavaMainOutcome::Failed:
      break;
  }
  return failWith(result.failure, caption);
}

// When the application ends with `code`, through System.exit or at main's end, the launcher
// starts again as it was started. Set before anything else that follows the JVM's end, so
// that it runs last.
void restartOnExitCode(int code, JavaSession& session, const platform::OriginalStart& start,
                       InstanceMembership& instance, const std::string& caption) {
  session.whenEnded([code, &start, &instance, caption](int status) {
    if (status != code) return;
    if (std::optional<Failure> failure = restartLauncher(start, instance.transport.get())) {
      failWith(*failure, caption);
    }
  });
}

int startAndRun(int argc, char** argv, const platform::OriginalStart& start,
                platform::EarlyStopHold& earlyStops, JavaSession& session,
                InstanceMembership& instance, ServiceHost& serviceHost) {
  std::vector<std::string> arguments = commandLineArguments(argc, argv);
  const Expected<Executable> executable = findExecutable();
  if (!executable) return failWith(executable.failure());
  const Expected<LaunchSettings> settings = loadLaunchSettings(*executable);
  if (!settings) return failWith(settings.failure(), errorCaption(*executable, {}));
  const std::string caption = errorCaption(*executable, settings->product.productName);
  const ApplicationSettings& application = settings->application;
  const Expected<std::optional<int>> restartCode = restartExitCodeOf(application);
  if (!restartCode) return failWith(restartCode.failure(), caption);
  // A service's stop requests wait for its dispatcher; any other start stops as asked.
  if (application.isService) {
    earlyStops.handOverToService();
  } else {
    earlyStops.release();
  }
  if (settings->perUserWarning) reportOnErrorStream(composeMessage(*settings->perUserWarning));
  if (usesInstanceChannel(application)) {
    Expected<InstanceMembership> joined = joinInstanceChannel(executable->path, arguments, session);
    if (!joined) return failWith(joined.failure(), caption);
    instance = std::move(*joined);
    if (instance.warning) reportOnErrorStream(composeMessage(*instance.warning));
    // A later start has handed its arguments over: no runtime, no JVM.
    if (instance.later) {
      const Expected<int> answer = waitForFirstInstance(instance);
      return answer ? *answer : failWith(answer.failure(), caption);
    }
  }
  if (std::optional<Failure> failure = missingMainClass(*settings)) {
    return failWith(*failure, caption);
  }
  // The main jar is read before anything else starts: a jar that cannot start ends the start.
  const Expected<MainEntry> entry = mainEntryOf(application, *executable);
  if (!entry) return failWith(entry.failure(), caption);
  // Before the runtime choice, so that a relative "JRE Path" starts at the executable.
  if (application.overrideWorkingDir) enterExecutableFolder(*executable);
  const Expected<RuntimeChoice> runtime = chooseRuntime(*settings, *executable);
  if (!runtime) return failWith(runtime.failure(), caption);
  const JavaLaunch launch =
      javaLaunchOf(*settings, *executable, *runtime, *entry, std::move(arguments));
  // Asked what would run: it is said, and nothing runs, not even a service.
  if (javaCommandRequested()) return printed(printJavaCommand(launch), caption);
  if (!application.isService) {
    if (*restartCode) restartOnExitCode(**restartCode, session, start, instance, caption);
    return runApplication(session, launch, caption);
  }
  // The service manager's arguments follow the command line's, unless the settings leave
  // them out.
  serviceHost.prepare(
      session,
      [&session, &launch, &application,
       &caption](const std::vector<std::string>& serviceArguments) {
        JavaLaunch service = launch;
        if (!application.withoutServiceArguments) {
          service.main.arguments.insert(service.main.arguments.end(), serviceArguments.begin(),
                                        serviceArguments.end());
        }
        return runApplication(session, service, caption);
      },
      std::string(executable->fileName()));
  return serviceHost.runDispatcher();
}

}  // namespace

int runLauncher(int argc, char** argv) {
  // Before the launcher changes its environment, its folder or its signals.
  const platform::OriginalStart start =
      platform::OriginalStart::capture(argc, argv, kRestartsVariable);
  platform::EarlyStopHold earlyStops;
  initializeTrace();
  trace("Zemra %s", ZEMRA_VERSION);
  platform::useSystemDefaultLocale();
  ServiceHost serviceHost;
  publishServiceHost(&serviceHost);
  // Declared before the channel: the requests the channel serves call into the session.
  JavaSession session;
  InstanceMembership instance;
  const int exitCode = startAndRun(argc, argv, start, earlyStops, session, instance, serviceHost);
  publishServiceHost(nullptr);
  if (instance.transport) instance.transport->recordExitCode(exitCode);
  // The JVM is destroyed (after the application's last non-daemon thread), the requests that
  // wait for one are told that none will come, and then the channel closes.
  session.destroy();
  session.finish(exitCode);
  session.closeForWaiters();
  instance.transport.reset();
  return exitCode;
}

}  // namespace zemra
