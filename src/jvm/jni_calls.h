// Small JNI steps that several parts of the JVM host take.
#pragma once

#include <jni.h>

#include <string>

#include "jvm/java_strings.h"

namespace zemra {

// A new object of `className` made by the constructor `descriptor`, which takes no argument
// or the one given; null (an exception may be pending) when any step fails.
jobject newJavaObject(JNIEnv* env, const char* className, const char* descriptor,
                      jobject argument = nullptr);

// The class whose slash-form name is `nativeName` in the platform's native encoding. The
// name goes through a Java string made by `strings`, so that it reaches FindClass in modified
// UTF-8 whatever its characters. `javaName` receives the name as FindClass saw it, empty when the
// name could not be made a Java string. Null when the class cannot be had; an exception may be
// pending.
jclass findClassByNativeName(JNIEnv* env, const JavaStrings& strings, const std::string& nativeName,
                             std::string& javaName);

// Has the JVM print the pending exception, if there is one, on its error stream; true when
// there was one.
bool describePendingException(JNIEnv* env);

// Ends the process through System.exit(status), which runs the shutdown hooks first; returns
// only when that call did not.
void exitThroughSystemExit(JNIEnv* env, jint status);

}  // namespace zemra
