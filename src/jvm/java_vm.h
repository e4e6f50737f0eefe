// Loading the JVM library, creating the JVM and destroying it.
#pragma once

#include <jni.h>

#include "launcher/launcher_state.h"

namespace zemra {

// Loads `jvmLibraryPath` and finds its two entry points; false (with its error line) when
// the library cannot be loaded or lacks one.
bool loadJvmLibrary(LauncherState& state);

// Creates the JVM on the calling thread with `jvmOptions`, redirects its standard streams
// and makes it known to the threads that wait for it; false (with its error line) when the
// JVM library refuses.
bool createJavaVm(LauncherState& state);

// The error line of a JVM that refused to be created with `result`, and its reason.
void reportJvmNotCreated(jint result);

// Waits until the application's last non-daemon thread has ended; nothing without a JVM.
void destroyJavaVm(LauncherState& state);

}  // namespace zemra
