#include "instance/instance_channel.h"

#include "config/launcher_ini.h"
#include "instance/instance_arguments.h"
#include "instance/secondary_main.h"
#include "launcher/module_path.h"
#include "platform/trace.h"
#include "ui/messages.h"

namespace zemra {
namespace {

constexpr int kFailure = -1;

// One request of a later start, on a thread of its own. It may come before the JVM exists
// (the listener runs from the start-up on): it waits for the JVM, and gets no answer when
// none will come.
void serveRequest(LauncherState& state, const std::string& requester,
                  const platform::ArgumentBytes& bytes, const platform::AnswerSender& answer) {
  const std::vector<std::string> arguments = unpackArguments(bytes);
  trace("single instance: request of %s with %u argument(s)", requester.c_str(),
        static_cast<unsigned>(arguments.size()));
  if (state.javaVm.get() == nullptr) {
    trace("single instance: the request of %s waits for the JVM", requester.c_str());
  }
  JavaVM* vm = state.javaVm.waitForVm();
  if (vm == nullptr) {
    trace("single instance: no JVM for the request of %s, no answer", requester.c_str());
    return;
  }
  // `mainClass` and `javaStrings` were written before the JVM was published, so reading them
  // now is safe.
  callSecondaryMain(vm, state.javaStrings, state.mainClass, arguments, answer);
}

// Configured for one instance, this start is not one (or cannot promise to be the only one):
// the user must learn why.
void reportPromiseNotKept(const std::string& reason) {
  reportOnErrorStream("Single instance not available, this start runs on its own: " + reason);
}

}  // namespace

bool openInstanceChannel(LauncherState& state) {
  std::string ini;
  if (!getLauncherIniPath(ini)) return false;
  if (readIniString(ini, kSectionApplication, "Application Type") == "service") {
    trace("single instance: none, the application runs as a service");
    return true;
  }
  if (readIniString(ini, kSectionApplication, "Single Instance") != "yes") {
    trace("single instance: none (\"Single Instance\" is not \"yes\")");
    return true;
  }
  std::string executable;
  if (!getModulePath(executable)) return false;
  const std::string name = channelName(executable);
  // Packed before the role is known; only a later start needs them to fit.
  platform::ArgumentBytes bytes{};
  const bool fits = packArguments(state.arguments, bytes);

  platform::SystemError error;
  auto server = [&state](const std::string& requester, const platform::ArgumentBytes& request,
                         const platform::AnswerSender& answer) {
    serveRequest(state, requester, request, answer);
  };
  if (!platform::InstanceChannel::open(name, server, state.instanceChannel, error)) {
    trace("single instance: channel %s not usable (%s), this start runs on its own", name.c_str(),
          error.text.c_str());
    reportPromiseNotKept(error.text);
    return true;
  }
  state.singleInstance = true;
  state.isFirstInstance = state.instanceChannel->role() == platform::InstanceRole::First;
  if (state.isFirstInstance) {
    trace("single instance: first instance of channel %s", name.c_str());
    const std::string& unkept = state.instanceChannel->unkeptPromise();
    if (!unkept.empty()) reportPromiseNotKept(unkept);
    return true;
  }
  trace("single instance: later start on channel %s", name.c_str());
  if (!fits) {
    trace("single instance: the arguments take more than %u bytes, not handed over",
          static_cast<unsigned>(platform::kArgumentBytesSize));
    return false;
  }
  if (!state.instanceChannel->handOver(bytes)) {
    const std::string unkept = state.instanceChannel->unkeptPromise();
    if (unkept.empty()) {
      trace("single instance: the arguments cannot be handed over");
      return false;
    }
    trace("single instance: the arguments were not taken, this start runs on its own");
    state.instanceChannel.reset();
    state.singleInstance = false;
    state.isFirstInstance = false;
    reportPromiseNotKept(unkept);
    return true;
  }
  trace("single instance: %u argument(s) handed over",
        static_cast<unsigned>(state.arguments.size()));
  return true;
}

int waitForFirstInstance(LauncherState& state) {
  if (!state.instanceChannel) return kFailure;
  const int exitCode = state.instanceChannel->waitForAnswer();
  trace("single instance: this start ends with %d", exitCode);
  return exitCode;
}

void recordInstanceExitCode(LauncherState& state, int exitCode) {
  if (state.instanceChannel) state.instanceChannel->recordExitCode(exitCode);
}

void closeInstanceChannel(LauncherState& state) { state.instanceChannel.reset(); }

}  // namespace zemra
