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

}  // namespace zemra
