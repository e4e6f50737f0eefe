#include "jvm/java_application.h"

#include "jvm/jvm_environment.h"
#include "jvm/jvm_options.h"
#include "jvm/startup_cache.h"

namespace zemra {

MainResult runJavaApplication(JavaSession& session, const JavaLaunch& launch) {
  const std::string libraryPathOption = prepareJvmEnvironment(launch);
  if (std::optional<Failure> failure = session.loadLibrary(launch.jvmLibrary)) {
    return MainResult{JavaMainOutcome::Failed, std::move(*failure)};
  }
  Expected<JvmOptions> jvm = assembleJvmOptions(launch, libraryPathOption);
  if (!jvm) return MainResult{JavaMainOutcome::Failed, jvm.failure()};
  // Said before the JVM starts: the application's own lines come after it.
  if (const std::optional<Message> warning = prepareStartupCache(launch, jvm->options)) {
    reportOnErrorStream(composeMessage(*warning));
  }
  return session.runMain(launch.main, std::move(jvm->options), jvm->mainThreadStackSize);
}

}  // namespace zemra
