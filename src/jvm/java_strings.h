// Native texts as Java strings: the bytes go through the String byte-array constructor, so
// the JVM's default charset decodes them.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace zemra {

// A new local reference to a java.lang.String, or null (an exception may be pending).
jstring newJavaString(JNIEnv* env, const std::string& text);

// A new local reference to a String[] of the texts in order (length 0 for none), or null.
jobjectArray newJavaStringArray(JNIEnv* env, const std::vector<std::string>& texts);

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
