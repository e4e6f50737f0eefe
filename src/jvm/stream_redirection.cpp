#include "jvm/stream_redirection.h"

#include <algorithm>
#include <cstdint>

#include "jvm/java_strings.h"
#include "jvm/jni_calls.h"
#include "platform/file_system.h"
#include "platform/trace.h"

namespace zemra {
namespace {

enum class StandardStream { Output, Error };

// The class file of zemra.launcher.LogStream, made by the build from jvm/java/LogStream.java.
constexpr unsigned char kLogStreamClass[] = {
#include "jvm/log_stream_class.inc"
};
constexpr const char* kLogStreamName = "zemra/launcher/LogStream";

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

void redirectToFiles(JNIEnv* env, const JavaStrings& strings, const JvmSettings& settings) {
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

// The text of an IOException: its message reaches the JVM in modified UTF-8, which only
// ASCII is sure to be whatever the system's language.
std::string asciiOnly(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7f; }, '?');
  return text;
}

// LogStream's native write: `length` bytes of `bytes` from `offset` into the rotating file
// `log`, in pieces through a buffer of its own; an IOException when the file refuses them.
void JNICALL writeToLog(JNIEnv* env, jclass, jlong log, jbyteArray bytes, jint offset,
                        jint length) {
  // The address the launcher made the stream with, handed back by the JVM.
  auto* file = reinterpret_cast<RotatingLog*>(  // NOLINT(performance-no-int-to-ptr)
      static_cast<std::intptr_t>(log));
  char buffer[8192];
  while (length > 0) {
    const jint piece = std::min<jint>(length, static_cast<jint>(sizeof buffer));
    env->GetByteArrayRegion(bytes, offset, piece, reinterpret_cast<jbyte*>(buffer));
    if (env->ExceptionCheck()) return;
    platform::SystemError error;
    if (!file->write({buffer, static_cast<std::size_t>(piece)}, error)) {
      if (jclass failure = env->FindClass("java/io/IOException")) {
        env->ThrowNew(failure, asciiOnly(file->path() + ": " + error.text).c_str());
      }
      return;
    }
    offset += piece;
    length -= piece;
  }
}

// LogStream defined in the JVM, its native method the launcher's; null (described) when the
// JVM refuses it.
jclass defineLogStreamClass(JNIEnv* env) {
  jclass type =
      env->DefineClass(kLogStreamName, nullptr, reinterpret_cast<const jbyte*>(kLogStreamClass),
                       static_cast<jsize>(sizeof kLogStreamClass));
  if (type == nullptr) return nullptr;
  char name[] = "write";
  char descriptor[] = "(J[BII)V";
  const JNINativeMethod write{name, descriptor, reinterpret_cast<void*>(&writeToLog)};
  if (env->RegisterNatives(type, &write, 1) != JNI_OK) return nullptr;
  return type;
}

// A print stream on the rotating file `log`; null (an exception pending) when any step fails.
jobject rotatingPrintStream(JNIEnv* env, jclass logStream, RotatingLog& log) {
  jmethodID make = env->GetMethodID(logStream, "<init>", "(J)V");
  if (make == nullptr) return nullptr;
  jobject stream =
      env->NewObject(logStream, make, static_cast<jlong>(reinterpret_cast<std::intptr_t>(&log)));
  if (stream == nullptr) return nullptr;
  return newJavaObject(env, "java/io/PrintStream", "(Ljava/io/OutputStream;)V", stream);
}

void redirectToRotatingFiles(JNIEnv* env, const RotatingStreams& rotating) {
  if (rotating.output == nullptr && rotating.error == nullptr) return;
  jclass logStream = defineLogStreamClass(env);
  if (logStream == nullptr) {
    describePendingException(env);
    return;
  }
  jobject output = nullptr;
  if (rotating.output != nullptr) {
    output = rotatingPrintStream(env, logStream, *rotating.output);
    if (output == nullptr || !setStandardStream(env, output, StandardStream::Output)) {
      output = nullptr;
      describePendingException(env);
    }
  }
  if (rotating.error == nullptr) return;
  // One file, one print stream: the two streams' lines never mix within a line.
  jobject error = rotating.error == rotating.output
                      ? output
                      : rotatingPrintStream(env, logStream, *rotating.error);
  if (error == nullptr || !setStandardStream(env, error, StandardStream::Error)) {
    describePendingException(env);
  }
}

// The rotating file at `path`, opened; null, said on standard error, when it cannot be.
std::shared_ptr<RotatingLog> openRotatingLog(const std::string& path, const LogRotation& rotation) {
  auto log = std::make_shared<RotatingLog>(path, rotation);
  platform::SystemError error;
  if (log->open(error)) return log;
  trace("log rotation: %s not opened: %s", path.c_str(), error.text.c_str());
  reportOnErrorStream(composeMessage({kMsgLogFileNotOpened, {path, error.text}}));
  return nullptr;
}

}  // namespace

Expected<RotatingStreams> openRotatingStreams(const JvmSettings& settings) {
  const Expected<std::optional<LogRotation>> rotation = logRotationOf(settings);
  if (!rotation) return rotation.failure();
  RotatingStreams streams;
  if (!*rotation) return streams;
  streams.rotating = true;
  if (!settings.outputFile.empty()) {
    streams.output = openRotatingLog(settings.outputFile, **rotation);
  }
  if (!settings.errorFile.empty()) {
    streams.error =
        streams.output != nullptr && platform::sameFile(settings.outputFile, settings.errorFile)
            ? streams.output
            : openRotatingLog(settings.errorFile, **rotation);
  }
  return streams;
}

void redirectStandardStreams(JNIEnv* env, const JavaStrings& strings, const JvmSettings& settings,
                             const RotatingStreams& rotating) {
  if (rotating.rotating) {
    redirectToRotatingFiles(env, rotating);
  } else {
    redirectToFiles(env, strings, settings);
  }
}

}  // namespace zemra
