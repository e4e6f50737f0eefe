// An exception that the Java main method left uncaught.
#pragma once

#include <jni.h>

namespace zemra {

// Has the JVM print the exception; with "Failure Check" on, its stack trace is captured
// and the exception decision asked whether to stop the application.
void handleUncaughtException(JNIEnv* env, jthrowable exception, bool failureCheck);

}  // namespace zemra
