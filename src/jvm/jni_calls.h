// Small JNI steps that several parts of the JVM host take.
#pragma once

#include <jni.h>

namespace zemra {

// A new object of `className` made by the constructor `descriptor`, which takes no argument
// or the one given; null (an exception may be pending) when any step fails.
jobject newJavaObject(JNIEnv* env, const char* className, const char* descriptor,
                      jobject argument = nullptr);

// Has the JVM print the pending exception, if there is one, on its error stream.
void describePendingException(JNIEnv* env);

}  // namespace zemra
