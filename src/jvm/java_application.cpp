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

// The options as runJavaApplication composes them once the library is loaded.
Expected<JvmOptions> composeJvmOptions(const JavaLaunch& launch,
                                       const std::string& libraryPathOption,
                                       std::optional<ArchiveInMaking>& archive) {
  Expected<JvmOptions> jvm = assembleJvmOptions(launch, libraryPathOption);
  if (!jvm) return jvm;
  // Said before the JVM starts: the application's own lines come after it.
  if (const std::optional<Message> warning = prepareStartupCache(launch, jvm->options, archive)) {
    reportOnErrorStream(composeMessage(*warning));
  }
  return jvm;
}

// The shell of the system's own command prompt.
constexpr CommandShell kSystemShell =
    platform::kPathSeparator == '\\' ? CommandShell::Cmd : CommandShell::Posix;

}  // namespace

MainResult runJavaApplication(JavaSession& session, const JavaLaunch& launch) {
  const std::string libraryPathOption = prepareJvmEnvironment(launch);
  if (std::optional<Failure> failure = session.loadLibrary(launch.runtime.jvmLibrary)) {
    return MainResult{JavaMainOutcome::Failed, std::move(*failure)};
  }
  std::optional<ArchiveInMaking> archive;
  Expected<JvmOptions> jvm = composeJvmOptions(launch, libraryPathOption, archive);
  if (!jvm) return MainResult{JavaMainOutcome::Failed, jvm.failure()};
  // The runtime writes the archive as the JVM ends; only a run that succeeds may leave it.
  if (archive) {
    session.whenEnded([made = *archive](int status) { settleArchive(made, status); });
  }
  // "-splash:" wins over the main jar's picture, as under java; naming nothing, it shows none.
  const std::optional<std::string> option = takeSplashOption(jvm->options);
  const SplashPicture picture = option ? SplashPicture{*option, {}, {}} : launch.jarSplash;
  std::optional<SplashScreen> splash;
  if (!picture.name.empty()) splash.emplace(launch.runtime.home, picture);
  MainResult result = session.runMain(launch, std::move(jvm->options), jvm->mainThreadStackSize);
  if (splash && result.outcome != JavaMainOutcome::Failed) splash->leaveToApplication();
  return result;
}

bool javaCommandRequested() {
  std::string value;
  return platform::readEnvironmentVariable("ZEMRA_PRINT_COMMAND", value) && value == "1";
}

std::optional<Failure> printJavaCommand(const JavaLaunch& launch) {
  const std::string libraryPathOption = prepareJvmEnvironment(launch);
  std::optional<ArchiveInMaking> nothingRuns;
  const Expected<JvmOptions> jvm = composeJvmOptions(launch, libraryPathOption, nothingRuns);
  if (!jvm) return jvm.failure();
  JavaCommand command{
      launch.runtime.home, launch.runtime.jvmLibrary, jvm->options, launch.main.mainClass, {}, {}};
  if (launch.main.startsAsJar) {
    command.mainJar = launch.main.mainJar;
    // The class path of the jar alone is the one `java -jar` sets itself.
    std::erase(command.options, std::string(kClassPathPrefix) + command.mainJar);
  }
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
