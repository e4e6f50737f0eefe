// The thread that creates the JVM and calls the main class.
#pragma once

#include <cstdint>

#include "launcher/launcher_state.h"

namespace zemra {

// Starts the Java main thread and waits for it: 0 when `main` was called and the thread
// detached cleanly, 1 otherwise. Without a stack size from "-Xss" the JVM library's default
// is used, else the platform's.
int runJavaMainThread(LauncherState& state);

// The JVM library's default thread stack size in bytes; 0 when it names none.
std::int32_t defaultJavaStackSize(const LauncherState& state);

// On the Java main thread, after the JVM exists: finds the main class, calls its
// main(String[]) with the arguments, hands an uncaught exception on and detaches. False
// (with its error line or the JVM's description) when `main` could not be called or the
// detach failed.
bool invokeMainClass(LauncherState& state);

}  // namespace zemra
