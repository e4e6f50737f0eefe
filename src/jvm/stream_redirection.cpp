#include "jvm/stream_redirection.h"

#include "jvm/java_strings.h"
#include "jvm/jni_calls.h"

namespace zemra {

bool redirectStream(JNIEnv* env, const JavaStrings& strings, const std::string& fileName,
                    StandardStream stream) {
  jstring name = strings.newString(env, fileName);
  if (name == nullptr) return false;
  // Straight on the file stream: every print reaches the file without a flush.
  jobject fileStream =
      newJavaObject(env, "java/io/FileOutputStream", "(Ljava/lang/String;)V", name);
  if (fileStream == nullptr) return false;
  jobject printStream =
      newJavaObject(env, "java/io/PrintStream", "(Ljava/io/OutputStream;)V", fileStream);
  if (printStream == nullptr) return false;
  jclass system = env->FindClass("java/lang/System");
  if (system == nullptr) return false;
  jmethodID setter = env->GetStaticMethodID(
      system, stream == StandardStream::Output ? "setOut" : "setErr", "(Ljava/io/PrintStream;)V");
  if (setter == nullptr) return false;
  env->CallStaticVoidMethod(system, setter, printStream);
  return !describePendingException(env);
}

void redirectStandardStreams(LauncherState& state) {
  // Output first, so that a failure of either file is described on the original error stream.
  if (!state.outputFile.empty() &&
      !redirectStream(state.jniEnv, state.javaStrings, state.outputFile, StandardStream::Output)) {
    describePendingException(state.jniEnv);
  }
  if (!state.errorFile.empty() &&
      !redirectStream(state.jniEnv, state.javaStrings, state.errorFile, StandardStream::Error)) {
    describePendingException(state.jniEnv);
  }
}

}  // namespace zemra
