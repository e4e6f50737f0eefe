// An exception that the Java main method left uncaught.
#pragma once

#include <jni.h>

#include <string>

namespace zemra {

// Has the JVM print the exception and returns the first line of what it printed, as native
// text ("Exception in thread "main" java.lang.IllegalStateException: broken"; empty when the
// exception's line cannot be had). With "Failure Check" on, the exception decision is asked
// whether to stop the application.
std::string handleUncaughtException(JNIEnv* env, jthrowable exception, bool failureCheck);

}  // namespace zemra
