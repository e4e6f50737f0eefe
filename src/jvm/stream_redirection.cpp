#include "jvm/stream_redirection.h"

#include "jvm/java_strings.h"
#include "jvm/jni_calls.h"
#include "platform/file_system.h"

namespace zemra {
namespace {

enum class StandardStream { Output, Error };

// A print stream straight on the named file (created or emptied): every print reaches the
// file without a flush. Null when any step fails.
jobject openPrintStream(JNIEnv* env, const JavaStrings& strings, const std::string& fileName) {
  jstring name = strings.newString(env, fileName);
  if (name == nullptr) return nullptr;
  jobject fileStream =
      newJavaObject(env, "java/io/FileOutputStream", "(Ljava/lang/String;)V", name);
  if (fileStream == nullptr) return nullptr;
  return newJavaObject(env, "java/io/PrintStream", "(Ljava/io/OutputStream;)V", fileStream);
}

bool setStandardStream(JNIEnv* env, jobject printStream, StandardStream stream) {
  jclass system = env->FindClass("java/lang/System");
  if (system == nullptr) return false;
  jmethodID setter = env->GetStaticMethodID(
      system, stream == StandardStream::Output ? "setOut" : "setErr", "(Ljava/io/PrintStream;)V");
  if (setter == nullptr) return false;
  env->CallStaticVoidMethod(system, setter, printStream);
  return !describePendingException(env);
}

// Replaces one standard stream by a print stream on the named file (created or emptied), its
// name made a Java string by `strings`; false when any step fails.
bool redirectStream(JNIEnv* env, const JavaStrings& strings, const std::string& fileName,
                    StandardStream stream) {
  jobject printStream = openPrintStream(env, strings, fileName);
  return printStream != nullptr && setStandardStream(env, printStream, stream);
}

}  // namespace

void redirectStandardStreams(JNIEnv* env, const JavaStrings& strings, const JvmSettings& settings) {
  const std::string& outputFile = settings.outputFile;
  const std::string& errorFile = settings.errorFile;
  // Output first, so that a failure of either file is described on the original error stream.
  jobject output = nullptr;
  if (!outputFile.empty()) {
    output = openPrintStream(env, strings, outputFile);
    if (output == nullptr || !setStandardStream(env, output, StandardStream::Output)) {
      output = nullptr;
      describePendingException(env);
    }
  }
  if (errorFile.empty()) return;
  // Both names lead to one file: both streams share the one open file. A second opening
  // would empty the file and each stream would write over the other's lines.
  if (output != nullptr && platform::sameFile(outputFile, errorFile)) {
    if (!setStandardStream(env, output, StandardStream::Error)) describePendingException(env);
    return;
  }
  if (!redirectStream(env, strings, errorFile, StandardStream::Error))
    describePendingException(env);
}

}  // namespace zemra
