#include "jvm/java_vm.h"

#include <vector>

#include "jre/library_bitness.h"
#include "jvm/stream_redirection.h"
#include "platform/dynamic_library.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "ui/messages.h"

namespace zemra {
namespace {

// An entry point of the JVM library, or false with the error line that names neither.
template <typename Function>
bool findEntryPoint(const platform::PermanentLibrary& library, const char* name, Function& entry) {
  platform::SystemError error;
  entry = reinterpret_cast<Function>(library.exportedAddress(name, error));
  if (entry != nullptr) return true;
  trace("JVM library: no %s: %s", name, error.text.c_str());
  reportError(formatMessage(loadMessage(kMsgWindowsException).c_str(),
                            loadMessage(kMsgCreateJavaVmNotFound).c_str(), error.code));
  return false;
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

}  // namespace

bool loadJvmLibrary(LauncherState& state) {
  trace("JVM library: loading %s", state.jvmLibraryPath.c_str());
  // Never unloaded: the JVM and its threads live until the process ends.
  platform::PermanentLibrary library;
  platform::SystemError error;
  if (!library.load(state.jvmLibraryPath, error)) {
    trace("JVM library: %s", error.text.c_str());
    if (const std::string mismatch = bitnessMismatch(state.jvmLibraryPath); !mismatch.empty()) {
      trace("JVM library: %s", mismatch.c_str());
    }
    reportError(formatMessage(loadMessage(kMsgJvmLibraryNotLoaded).c_str(),
                              state.jvmLibraryPath.c_str(), error.code));
    return false;
  }
  return findEntryPoint(library, "JNI_CreateJavaVM", state.createJavaVmEntry) &&
         findEntryPoint(library, "JNI_GetDefaultJavaVMInitArgs", state.defaultInitArgsEntry);
}

bool createJavaVm(LauncherState& state) {
  // The option texts go to the JVM byte for byte as assembled.
  std::vector<JavaVMOption> options;
  for (std::string& text : state.jvmOptions) {
    trace("JVM option: %s", text.c_str());
    options.push_back(JavaVMOption{text.data(), nullptr});
  }
  JavaVMInitArgs arguments{};
  arguments.version = JNI_VERSION_1_2;
  arguments.nOptions = static_cast<jint>(options.size());
  arguments.options = options.data();
  arguments.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  const jint result =
      state.createJavaVmEntry(&vm, reinterpret_cast<void**>(&state.jniEnv), &arguments);
  if (result != JNI_OK) {
    reportJvmNotCreated(result);
    return false;
  }
  state.javaStrings = JavaStrings::forJvm(state.jniEnv);
  redirectStandardStreams(state);
  // Only now may other threads call into the application: its output already goes where
  // the configuration says.
  state.javaVm.publish(vm);
  return true;
}

void reportJvmNotCreated(jint result) {
  reportError(formatMessage(loadMessage(kMsgJniException).c_str(),
                            loadMessage(kMsgJavaVmNotCreated).c_str(),
                            creationFailureReason(result).c_str()));
}

void destroyJavaVm(LauncherState& state) {
  if (JavaVM* vm = state.javaVm.get()) {
    trace("JVM: waiting for the application's last non-daemon thread");
    vm->DestroyJavaVM();
    trace("JVM: destroyed");
    // Destroyed once: a service destroys it before it reports "stopped", and the shutdown
    // that follows finds none.
    state.javaVm.withdraw();
  }
}

}  // namespace zemra
