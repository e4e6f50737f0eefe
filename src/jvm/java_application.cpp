#include "jvm/java_application.h"

#include <cstdio>

#include "jvm/java_command.h"
#include "jvm/jvm_environment.h"
#include "jvm/jvm_options.h"
#include "jvm/splash_screen.h"
#include "jvm/startup_cache.h"
#include "platform/conventions.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace zemra {
namespace {

// The options as runJavaApplication composes them once the library is loaded: the startup
// cache adds its own to those of the settings.
Expected<JvmOptions> composeJvmOptions(const JavaLaunch& launch, const JvmEnvironment& environment,
                                       std::optional<ArchiveInMaking>& archive) {
  Expected<JvmOptions> jvm = assembleJvmOptions(launch, environment);
  if (!jvm) return jvm;
  StartupCacheUse cache =
      prepareStartupCache(launch, optionTexts(jvmOptionsInOrder(*jvm, OptionsFor::Jvm)));
  // Said before the JVM starts: the application's own lines come after it.
  if (cache.refusal) reportOnErrorStream(composeMessage(*cache.refusal));
  jvm->archiveLogs = std::move(cache.quietLogs);
  jvm->archive = std::move(cache.archive);
  archive = std::move(cache.making);
  return jvm;
}

// The environment of the JVM and the application's children, as the trace tells it.
JvmEnvironment jvmEnvironmentOf(const JavaLaunch& launch) {
  JvmEnvironment environment = computeJvmEnvironment(launch, platform::readEnvironmentVariable);
  traceJvmEnvironment(environment);
  return environment;
}

// The launch with "Arguments"'s references expanded: they see the launcher's variables.
JavaLaunch withFixedArgumentsExpanded(JavaLaunch launch, const JvmEnvironment& environment) {
  expandFixedArguments(launch.main, environment);
  return launch;
}

// The shell of the system's own command prompt.
constexpr CommandShell kSystemShell =
    platform::kPathSeparator == '\\' ? CommandShell::Cmd : CommandShell::Posix;

}  // namespace

MainResult runJavaApplication(JavaSession& session, const JavaLaunch& given) {
  // Before anything else: a key that holds no size is the settings' fault, said at once.
  Expected<RotatingStreams> streams = openRotatingStreams(given.settings);
  if (!streams) return MainResult{JavaMainOutcome::Failed, streams.failure()};
  session.rotateStreamsThrough(std::move(*streams));
  const JvmEnvironment environment = jvmEnvironmentOf(given);
  const JavaLaunch launch = withFixedArgumentsExpanded(given, environment);
  // Before the library loads: on Windows the libraries it depends on are found along the
  // search path, which now ends with the runtime's "bin" folder.
  applyJvmEnvironment(environment);
  if (std::optional<Failure> failure = session.loadLibrary(launch.runtime.jvmLibrary)) {
    return MainResult{JavaMainOutcome::Failed, std::move(*failure)};
  }
  std::optional<ArchiveInMaking> archive;
  Expected<JvmOptions> jvm = composeJvmOptions(launch, environment, archive);
  if (!jvm) return MainResult{JavaMainOutcome::Failed, jvm.failure()};
  // The runtime writes the archive as the JVM ends; only a run that succeeds may leave it.
  if (archive) {
    session.whenEnded([made = *archive](int status) { settleArchive(made, status); });
  }
  // Once every end action is known: the session's hook runs them.
  jvm->exitHook = session.jvmExitHook();
  // "-splash:" wins over the main jar's picture, as under java; naming nothing, it shows none.
  const SplashPicture picture =
      jvm->splashPicture ? SplashPicture{*jvm->splashPicture, {}, {}} : launch.jarSplash;
  std::optional<SplashScreen> splash;
  if (!picture.name.empty()) splash.emplace(launch.runtime.home, picture);
  MainResult result =
      session.runMain(launch, jvmOptionsInOrder(*jvm, OptionsFor::Jvm), jvm->mainThreadStackSize);
  if (splash && result.outcome != JavaMainOutcome::Failed) splash->leaveToApplication();
  return result;
}

bool javaCommandRequested() {
  std::string value;
  return platform::readEnvironmentVariable("ZEMRA_PRINT_COMMAND", value) && value == "1";
}

std::optional<Failure> printJavaCommand(const JavaLaunch& given) {
  // The references need the environment as a value: the launcher's stays as it is.
  const JvmEnvironment environment = jvmEnvironmentOf(given);
  const JavaLaunch launch = withFixedArgumentsExpanded(given, environment);
  std::optional<ArchiveInMaking> nothingRuns;
  const Expected<JvmOptions> jvm = composeJvmOptions(launch, environment, nothingRuns);
  if (!jvm) return jvm.failure();
  JavaCommand command{launch.runtime.home,
                      launch.runtime.jvmLibrary,
                      optionTexts(jvmOptionsInOrder(*jvm, OptionsFor::JavaCommand)),
                      launch.main.mainClass,
                      {},
                      launch.main.startsAsJar ? launch.main.mainJar : std::string()};
  // In the options' encoding, so that the whole text is in one.
  for (const std::string& argument : launch.main.arguments) {
    command.arguments.push_back(platform::nativeTextOfArgument(argument));
  }
  const std::string text = composeJavaCommand(command, kSystemShell);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return std::nullopt;
}

}  // namespace zemra
