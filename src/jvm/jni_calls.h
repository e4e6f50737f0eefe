// Small JNI steps that several parts of the JVM host take.
#pragma once

#include <jni.h>

#include <string>

#include "jvm/java_strings.h"

namespace zemra {

// Null, with the JVM's refusal cleared, where the runtime lacks what is looked for: that is a
// plain answer, no failure. A null `type` gives a null method.
jclass optionalClass(JNIEnv* env, const char* name);
jmethodID optionalStaticMethod(JNIEnv* env, jclass type, const char* name, const char* descriptor);
jmethodID optionalMethod(JNIEnv* env, jclass type, const char* name, const char* descriptor);

// A new object of `className` made by the constructor `descriptor`, which takes no argument
// or the one given; null (an exception may be pending) when any step fails.
jobject newJavaObject(JNIEnv* env, const char* className, const char* descriptor,
                      jobject argument = nullptr);

// How a class is had: initialised, as FindClass gives it, or only loaded, as
// Class.forName(name, false, the system class loader) gives it, so that its static initialiser
// runs later, when the class is first used.
enum class ClassState { Initialised, Loaded };

// The class whose slash-form name is `nativeName` in the platform's native encoding. The
// name goes through a Java string made by `strings`, so that it reaches FindClass in modified
// UTF-8 whatever its characters. `javaName` receives the name as FindClass saw it, empty when the
// name could not be made a Java string. Null when the class cannot be had; an exception may be
// pending. A class wanted only loaded that the system class loader cannot give is asked of
// FindClass, whose refusal says why.
jclass findClassByNativeName(JNIEnv* env, const JavaStrings& strings, const std::string& nativeName,
                             std::string& javaName, ClassState state = ClassState::Initialised);

// Has the JVM print the pending exception, if there is one, on its error stream; true when
// there was one.
bool describePendingException(JNIEnv* env);

// Ends the process through System.exit(status), which runs the shutdown hooks first; returns
// only when that call did not.
void exitThroughSystemExit(JNIEnv* env, jint status);

}  // namespace zemra
