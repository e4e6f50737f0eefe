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

// `audience` is empty before the executable and the settings are known.
int failWith(const Failure& failure, const FailureAudience& audience = {}) {
  reportFailure(failure, audience);
  return kFailure;
}

// 0 once a text is printed, else the failure's result.
int printed(const std::optional<Failure>& failure, const FailureAudience& audience) {
  return failure ? failWith(*failure, audience) : 0;
}

// The caption of the window launcher's error window: "Product Name", else the executable's
// name without its extension.
std::string errorCaption(const Executable& executable, const std::string& productName) {
  if (!productName.empty()) return productName;
  return std::string(withoutExtension(executable.fileName()));
}

// Who reads a failure once the settings are known: the window launcher's error window, and a
// service's log, under the executable's name where the settings make the start a service's
// and the service manager names no service.
FailureAudience failureAudience(const Executable& executable, const LaunchSettings& settings) {
  const bool service = settings.application.isService;
  return FailureAudience{errorCaption(executable, settings.product.productName),
                         service ? std::string(executable.fileName()) : std::string()};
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
  Failure unanswered = silentFailure();
  if (!askUserForRuntime(composeRuntimeMessage(requirements), settings.application.isService,
                         choice, unanswered.saidOnErrorStream)) {
    return unanswered;
  }
  trace("JVM library chosen: %s (from the runtime dialog)", choice.jvmLibrary().c_str());
  rememberRuntimeFolder(settings, choice.jreFolder());
  return runtimeOf(choice.jvmLibrary());
}

// The run's result: 0 when main returned, 1 when it ended with an uncaught exception, -1
// when the launcher failed on the way.
int runApplication(JavaSession& session, const JavaLaunch& launch,
                   const FailureAudience& audience) {
  const MainResult result = runJavaApplication(session, launch);
  // A JVM that exists keeps serving until it is destroyed; without one nobody need wait.
  if (session.vm() == nullptr) session.closeForWaiters();
  switch (result.outcome) {
    case JavaMainOutcome::Returned:
      return 0;
    case JavaMainOutcome::Threw:
      // The JVM has described the exception; a service's log takes its first line too.
      reportFailure(result.failure, audience);
      return kMainThrew;
    case JavaMainOutcome::Failed:
      break;
  }
  return failWith(result.failure, audience);
}

// When the application ends with `code`, through System.exit or at main's end, the launcher
// starts again as it was started. Set before anything else that follows the JVM's end, so
// that it runs last.
void restartOnExitCode(int code, JavaSession& session, const platform::OriginalStart& start,
                       InstanceMembership& instance, const FailureAudience& audience) {
  session.whenEnded([code, &start, &instance, audience](int status) {
    if (status != code) return;
    if (std::optional<Failure> failure = restartLauncher(start, instance.transport.get())) {
      failWith(*failure, audience);
    }
  });
}

// Before the JVM, which may show the first window: a name the system refuses is said, and the
// application starts all the same.
void nameForTaskbar(const ApplicationSettings& application) {
  if (application.appUserModelId.empty()) return;
  platform::SystemError error;
  if (platform::nameApplicationForTaskbar(application.appUserModelId, error)) return;
  reportOnErrorStream(
      composeMessage({kMsgAppUserModelIdNotSet, {application.appUserModelId, error.text}}));
}

int startAndRun(int argc, char** argv, const platform::OriginalStart& start,
                platform::EarlyStopHold& earlyStops, JavaSession& session,
                InstanceMembership& instance, ServiceHost& serviceHost) {
  std::vector<std::string> arguments = commandLineArguments(argc, argv);
  const Expected<Executable> executable = findExecutable();
  if (!executable) return failWith(executable.failure());
  Expected<LaunchSettings> settings = loadLaunchSettings(*executable);
  if (!settings) return failWith(settings.failure(), {errorCaption(*executable, {}), {}});
  const FailureAudience audience = failureAudience(*executable, *settings);
  const ApplicationSettings& application = settings->application;
  const Expected<std::optional<int>> restartCode = restartExitCodeOf(application);
  if (!restartCode) return failWith(restartCode.failure(), audience);
  // A service's stop requests wait for its dispatcher; any other start stops as asked.
  if (application.isService) {
    earlyStops.handOverToService();
  } else {
    earlyStops.release();
  }
  if (usesInstanceChannel(application)) {
    Expected<InstanceMembership> joined = joinInstanceChannel(executable->path, arguments, session);
    if (!joined) return failWith(joined.failure(), audience);
    instance = std::move(*joined);
    if (instance.warning) reportOnErrorStream(composeMessage(*instance.warning));
    // A later start has handed its arguments over: no runtime, no JVM.
    if (instance.later) {
      const Expected<int> answer = waitForFirstInstance(instance);
      return answer ? *answer : failWith(answer.failure(), audience);
    }
  }
  // Only a start that runs the application reads the user's files.
  readUserSettings(*executable, *settings);
  if (settings->perUserWarning) reportOnErrorStream(composeMessage(*settings->perUserWarning));
  if (std::optional<Failure> failure = missingMainClass(*settings)) {
    return failWith(*failure, audience);
  }
  // The main jar is read before anything else starts: a jar that cannot start ends the start.
  const Expected<MainEntry> entry = mainEntryOf(application, *executable);
  if (!entry) return failWith(entry.failure(), audience);
  // Before the runtime choice, so that a relative "JRE Path" starts at the executable.
  if (application.overrideWorkingDir) enterExecutableFolder(*executable);
  const Expected<RuntimeChoice> runtime = chooseRuntime(*settings, *executable);
  if (!runtime) return failWith(runtime.failure(), audience);
  const JavaLaunch launch =
      javaLaunchOf(*settings, *executable, *runtime, *entry, std::move(arguments));
  // Asked what would run: it is said, and nothing runs, not even a service.
  if (javaCommandRequested()) return printed(printJavaCommand(launch), audience);
  nameForTaskbar(application);
  if (!application.isService) {
    if (*restartCode) restartOnExitCode(**restartCode, session, start, instance, audience);
    return runApplication(session, launch, audience);
  }
  // The service manager's arguments follow the command line's, unless the settings leave
  // them out.
  serviceHost.prepare(
      session,
      [&session, &launch, &application,
       &audience](const std::vector<std::string>& serviceArguments) {
        JavaLaunch service = launch;
        if (!application.withoutServiceArguments) {
          service.main.arguments.insert(service.main.arguments.end(), serviceArguments.begin(),
                                        serviceArguments.end());
        }
        return runApplication(session, service, audience);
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
