// The thread that creates the JVM and calls the main class.
#pragma once

#include "launcher/launcher_state.h"

namespace zemra {

// Starts the Java main thread and waits for it: 0 when `main` was called, 1 otherwise.
int runJavaMainThread(LauncherState& state);

}  // namespace zemra
