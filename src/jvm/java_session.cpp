#include "jvm/java_session.h"

#include "jre/library_bitness.h"
#include "jvm/jdk11_init_args.h"
#include "jvm/stream_redirection.h"
#include "platform/dynamic_library.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// An entry point of the JVM library, or the failure that names neither.
template <typename Function>
std::optional<Failure> findEntryPoint(const platform::PermanentLibrary& library, const char* name,
                                      Function& entry) {
  platform::SystemError error;
  if (library.findFunction(name, entry, error)) return std::nullopt;
  trace("JVM library: no %s: %s", name, error.text.c_str());
  return failureOf({kMsgSystemException, {loadMessage(kMsgCreateJavaVmNotFound)}, error.code});
}

// The reason text for a result of JNI_CreateJavaVM: the JNI standard's codes have one each.
std::string creationFailureReason(jint result) {
  switch (result) {
    case JNI_ERR:
      return loadMessage(kMsgReasonUnknown);
    case JNI_EDETACHED:
      return loadMessage(kMsgReasonDetached);
    case JNI_EVERSION:
      return loadMessage(kMsgReasonVersion);
    case JNI_ENOMEM:
      return loadMessage(kMsgReasonNoMemory);
    case JNI_EEXIST:
      return loadMessage(kMsgReasonExists);
    case JNI_EINVAL:
      return loadMessage(kMsgReasonInvalid);
    default:
      return {};
  }
}

// The session whose JVM ends the process through System.exit: the JVM's exit hook takes no
// context of its own. Set when the JVM is created.
JavaSession* exitingSession = nullptr;

}  // namespace

void JNICALL JavaSession::endThroughSystemExit(jint status) {
  JavaSession* session = exitingSession;
  if (session == nullptr) return;
  session->finish(status);
  if (session->exitHook_ != nullptr) session->exitHook_(status);
}

JvmExitHook JavaSession::jvmExitHook() const {
  return exitHook_ != nullptr || !endActions_.empty() ? &JavaSession::endThroughSystemExit
                                                      : nullptr;
}

void JavaSession::finish(int status) {
  std::vector<EndAction> actions;
  actions.swap(endActions_);
  for (auto action = actions.rbegin(); action != actions.rend(); ++action) (*action)(status);
}

std::optional<Failure> JavaSession::loadLibrary(const std::string& path) {
  trace("JVM library: loading %s", path.c_str());
  // Never unloaded: the JVM and its threads live until the process ends.
  platform::PermanentLibrary library;
  platform::SystemError error;
  if (!library.load(path, error)) {
    trace("JVM library: %s", error.text.c_str());
    if (const std::string mismatch = bitnessMismatch(path); !mismatch.empty()) {
      trace("JVM library: %s", mismatch.c_str());
    }
    return failureOf({kMsgJvmLibraryNotLoaded, {path}, error.code});
  }
  if (auto failure = findEntryPoint(library, "JNI_CreateJavaVM", createJavaVm_)) return failure;
  return findEntryPoint(library, "JNI_GetDefaultJavaVMInitArgs", defaultInitArgs_);
}

std::int32_t JavaSession::defaultStackSize() const {
  Jdk11InitArgs arguments{};
  arguments.version = JNI_VERSION_1_1;
  defaultInitArgs_(&arguments);  // its result says nothing about the stack size
  return arguments.javaStackSize > 0 ? static_cast<std::int32_t>(arguments.javaStackSize) : 0;
}

std::optional<Failure> JavaSession::createVm(const JavaLaunch& launch,
                                             std::vector<JvmOption>& options, JNIEnv*& env) {
  // The option texts go to the JVM byte for byte as assembled.
  std::vector<JavaVMOption> vmOptions;
  for (JvmOption& option : options) {
    trace("JVM option: %s%s", option.text.c_str(),
          option.exitHook != nullptr ? " (the launcher's exit hook)" : "");
    vmOptions.push_back(JavaVMOption{option.text.data(), reinterpret_cast<void*>(option.exitHook)});
  }
  exitingSession = this;
  JavaVMInitArgs arguments{};
  arguments.version = JNI_VERSION_1_2;
  arguments.nOptions = static_cast<jint>(vmOptions.size());
  arguments.options = vmOptions.data();
  arguments.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  const jint result = createJavaVm_(&vm, reinterpret_cast<void**>(&env), &arguments);
  if (result != JNI_OK) return jvmNotCreated(result);
  strings_ = JavaStrings::forJvm(env);
  mainClass_ = launch.main.mainClass;
  redirectStandardStreams(env, strings_, launch.settings, rotatingStreams_);
  // Only now may other threads call into the application: its output already goes where
  // the configuration says.
  vm_.publish(vm);
  return std::nullopt;
}

void JavaSession::destroy() {
  if (JavaVM* vm = vm_.get()) {
    trace("JVM: waiting for the application's last non-daemon thread");
    vm->DestroyJavaVM();
    trace("JVM: destroyed");
    // Destroyed once: a service destroys it before it reports "stopped", and the shutdown
    // that follows finds none.
    vm_.withdraw();
  }
}

Failure jvmNotCreated(jint result) {
  return failureOf(
      {kMsgJniException, {loadMessage(kMsgJavaVmNotCreated), creationFailureReason(result)}});
}

}  // namespace zemra
