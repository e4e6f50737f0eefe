// Native texts as Java strings. The runtime itself reads command-line arguments and file names
// in its native encoding, the system property "sun.jnu.encoding". Since Java 18 that is no
// longer the default charset (UTF-8 there, whatever the locale or code page), so the launcher
// decodes with the native encoding too: its texts then arrive as `java` would hand them over.
// Windows hands the command line over in UTF-16, which needs no decoding: there the arguments
// go to Java from UTF-16, every character intact, also one the ANSI code page lacks.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace zemra {

// How one JVM makes Java strings of native text and of the launcher's arguments. Read once,
// right after the JVM is created, and shared read-only by every thread that calls into it.
// Native text is bytes in the platform's encoding.
class JavaStrings {
 public:
  // The JVM's native encoding. When the JVM names none, or one it cannot decode, its default
  // charset decodes instead, as the runtime itself does; the trace says which was taken.
  static JavaStrings forJvm(JNIEnv* env);

  // A new local reference to a java.lang.String, or null (an exception may be pending).
  jstring newString(JNIEnv* env, const std::string& nativeText) const;

  // The same of UTF-16 text through NewString: no decoding, every code unit as it is.
  static jstring newString(JNIEnv* env, std::u16string_view text);

  // A new local reference to a String[] of the arguments in order (length 0 for none), or
  // null.
  jobjectArray newArgumentArray(JNIEnv* env, const std::vector<std::string>& arguments) const;

 private:
  // One of the launcher's arguments: from UTF-16 where the launcher holds them in UTF-8
  // (Windows), else as native text. The one place that decides how arguments reach Java, for
  // main as for secondaryMain.
  jstring newArgumentString(JNIEnv* env, const std::string& argument) const;

  jstring encoding_ = nullptr;  // a global reference; null: the default charset
};

// The modified UTF-8 characters of a Java string, released when the scope ends; get() is
// null (an exception may be pending) when the JVM could not provide them.
class JavaStringChars {
 public:
  JavaStringChars(JNIEnv* env, jstring string)
      : env_(env), string_(string), chars_(env->GetStringUTFChars(string, nullptr)) {}
  ~JavaStringChars() {
    if (chars_ != nullptr) env_->ReleaseStringUTFChars(string_, chars_);
  }
  JavaStringChars(const JavaStringChars&) = delete;
  JavaStringChars& operator=(const JavaStringChars&) = delete;

  const char* get() const { return chars_; }

 private:
  JNIEnv* env_;
  jstring string_;
  const char* chars_;
};

}  // namespace zemra
