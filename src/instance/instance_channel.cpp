#include "instance/instance_channel.h"

#include "instance/instance_arguments.h"
#include "instance/secondary_main.h"
#include "platform/trace.h"

namespace zemra {
namespace {

constexpr int kFailure = -1;

// One request of a later start, on a thread of its own. It may come before the JVM exists
// (the listener runs from the start-up on): it waits for the JVM, and gets no answer when
// none will come.
void serveRequest(JavaSession& session, const std::string& requester,
                  const platform::ArgumentBytes& bytes, const platform::AnswerSender& answer) {
  const std::vector<std::string> arguments = unpackArguments(bytes);
  trace("single instance: request of %s with %u argument(s)", requester.c_str(),
        static_cast<unsigned>(arguments.size()));
  if (session.vm() == nullptr) {
    trace("single instance: the request of %s waits for the JVM", requester.c_str());
  }
  JavaVM* vm = session.waitForVm();
  if (vm == nullptr) {
    trace("single instance: no JVM for the request of %s, no answer", requester.c_str());
    return;
  }
  callSecondaryMain(vm, session.strings(), session.mainClass(), arguments, answer);
}

// Configured for one instance, this start is not one (or cannot promise to be the only one):
// the user must learn why.
Message promiseNotKept(const std::string& reason) {
  return Message{kMsgSingleInstanceNotAvailable, {reason}};
}

}  // namespace

Expected<InstanceMembership> joinInstanceChannel(const std::string& executablePath,
                                                 const std::vector<std::string>& arguments,
                                                 JavaSession& session) {
  const std::string name = channelName(executablePath);
  // Packed before the role is known; only a later start needs them to fit.
  platform::ArgumentBytes bytes{};
  const bool fits = packArguments(arguments, bytes);

  InstanceMembership membership;
  platform::SystemError error;
  auto server = [&session](const std::string& requester, const platform::ArgumentBytes& request,
                           const platform::AnswerSender& answer) {
    serveRequest(session, requester, request, answer);
  };
  if (!platform::InstanceTransport::open(name, server, membership.transport, error)) {
    trace("single instance: channel %s not usable (%s), this start runs on its own", name.c_str(),
          error.text.c_str());
    membership.warning = promiseNotKept(error.text);
    return membership;
  }
  platform::InstanceTransport& transport = *membership.transport;
  if (transport.role() == platform::InstanceRole::First) {
    trace("single instance: first instance of channel %s", name.c_str());
    if (!transport.unkeptPromise().empty()) {
      membership.warning = promiseNotKept(transport.unkeptPromise());
    }
    return membership;
  }
  trace("single instance: later start on channel %s", name.c_str());
  if (!fits) {
    trace("single instance: the arguments take more than %u bytes, not handed over",
          static_cast<unsigned>(platform::kArgumentBytesSize));
    // No error line of the table fits, but the user must learn why nothing happened.
    Failure failure = silentFailure();
    failure.note =
        Message{kMsgArgumentsTooLong, {}, static_cast<int>(platform::kArgumentBytesSize)};
    return failure;
  }
  if (!transport.handOver(bytes)) {
    const std::string unkept = transport.unkeptPromise();
    if (unkept.empty()) {
      trace("single instance: the arguments cannot be handed over");
      return silentFailure();
    }
    trace("single instance: the arguments were not taken, this start runs on its own");
    membership.transport.reset();
    membership.warning = promiseNotKept(unkept);
    return membership;
  }
  trace("single instance: %u argument(s) handed over", static_cast<unsigned>(arguments.size()));
  membership.later = true;
  return membership;
}

Expected<int> waitForFirstInstance(InstanceMembership& membership) {
  if (!membership.transport) return kFailure;
  const int exitCode = membership.transport->waitForAnswer();
  if (membership.transport->refused()) {
    trace("single instance: the first instance takes no arguments, this start ends");
    Failure failure = silentFailure();
    failure.note = Message{kMsgNoSecondaryMain, {}};
    return failure;
  }
  trace("single instance: this start ends with %d", exitCode);
  return exitCode;
}

}  // namespace zemra
