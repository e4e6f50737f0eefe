#include "jvm/uncaught_exception.h"

#include <string>

#include "jvm/java_strings.h"
#include "jvm/jni_calls.h"
#include "platform/process.h"

namespace zemra {
namespace {

enum class ExceptionDecision { Continue, Stop };

// Whether an uncaught exception stops the application. The launcher asks nobody and lets
// the run end as it would without "Failure Check".
ExceptionDecision decideOnException(const std::string&) { return ExceptionDecision::Continue; }

// The result of a no-argument method that returns an object; null when it cannot be had.
jobject callObjectMethod(JNIEnv* env, jobject target, const char* name, const char* descriptor) {
  jclass type = env->GetObjectClass(target);
  if (type == nullptr) return nullptr;
  jmethodID method = env->GetMethodID(type, name, descriptor);
  if (method == nullptr) return nullptr;
  return env->CallObjectMethod(target, method);
}

// The exception's stack trace as printStackTrace writes it (modified UTF-8); empty when a
// step fails.
std::string captureExceptionText(JNIEnv* env, jthrowable exception) {
  jobject buffer = newJavaObject(env, "java/io/ByteArrayOutputStream", "()V");
  if (buffer == nullptr) return {};
  jobject printStream =
      newJavaObject(env, "java/io/PrintStream", "(Ljava/io/OutputStream;)V", buffer);
  if (printStream == nullptr) return {};
  jclass type = env->GetObjectClass(exception);
  if (type == nullptr) return {};
  jmethodID printStackTrace = env->GetMethodID(type, "printStackTrace", "(Ljava/io/PrintStream;)V");
  if (printStackTrace == nullptr) return {};
  env->CallVoidMethod(exception, printStackTrace, printStream);
  describePendingException(env);  // what was written so far is still taken
  jstring text =
      static_cast<jstring>(callObjectMethod(env, buffer, "toString", "()Ljava/lang/String;"));
  describePendingException(env);
  if (text == nullptr) return {};
  const JavaStringChars chars(env, text);
  return chars.get() != nullptr ? std::string(chars.get()) : std::string();
}

// The name of the calling Java thread (modified UTF-8); empty when it cannot be had.
std::string currentThreadName(JNIEnv* env) {
  jclass type = env->FindClass("java/lang/Thread");
  jmethodID current = type == nullptr
                          ? nullptr
                          : env->GetStaticMethodID(type, "currentThread", "()Ljava/lang/Thread;");
  jobject thread = current == nullptr ? nullptr : env->CallStaticObjectMethod(type, current);
  jstring name =
      thread == nullptr
          ? nullptr
          : static_cast<jstring>(callObjectMethod(env, thread, "getName", "()Ljava/lang/String;"));
  // Only the line for the log is missing then: nothing to describe.
  env->ExceptionClear();
  if (name == nullptr) return {};
  const JavaStringChars chars(env, name);
  return chars.get() != nullptr ? std::string(chars.get()) : std::string();
}

// The line with which the JVM's description of an exception begins: the thread's name, then
// the first line of the stack trace, which is the exception's class and message.
std::string describedFirstLine(JNIEnv* env, const std::string& stackTrace) {
  const std::string exceptionLine = stackTrace.substr(0, stackTrace.find_first_of("\r\n"));
  if (exceptionLine.empty()) return {};
  return platform::nativeTextOfArgument("Exception in thread \"" + currentThreadName(env) + "\" " +
                                        exceptionLine);
}

}  // namespace

std::string handleUncaughtException(JNIEnv* env, jthrowable exception, bool failureCheck) {
  describePendingException(env);
  const std::string text = captureExceptionText(env, exception);
  if (failureCheck && decideOnException(text) == ExceptionDecision::Stop) {
    exitThroughSystemExit(env, -1);
  }
  return describedFirstLine(env, text);
}

}  // namespace zemra
