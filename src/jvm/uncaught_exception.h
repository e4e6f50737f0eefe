// An exception that the Java main method left uncaught.
#pragma once

#include <jni.h>

#include <string>

#include "launcher/launcher_state.h"

namespace zemra {

// Has the JVM print the exception; with "Failure Check" on, its stack trace is captured
// and the exception decision asked whether to stop the application.
void handleUncaughtException(LauncherState& state, jthrowable exception);

// The exception's stack trace as printStackTrace writes it (modified UTF-8); empty when a
// step fails.
std::string captureExceptionText(JNIEnv* env, jthrowable exception);

// Ends the process through System.exit(-1); returns only when that call did not.
void stopJavaApplication(LauncherState& state);

}  // namespace zemra
