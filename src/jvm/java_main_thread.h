// The thread that creates the JVM and calls the main class.
#pragma once

#include <cstdint>

#include "launcher/launcher_state.h"

namespace zemra {

// How the Java main thread ended; its value is the thread's exit code.
enum class JavaMainOutcome : int {
  Returned = 0,  // `main` returned and the thread detached cleanly
  Failed = 1,    // no JVM, no `main` to call, or the detach failed
  Threw = 2,     // `main` ended with an uncaught exception; the thread detached cleanly
};

// Starts the Java main thread and waits for it. Without a stack size from "-Xss" the JVM
// library's default is used, else the platform's.
JavaMainOutcome runJavaMainThread(LauncherState& state);

// The JVM library's default thread stack size in bytes; 0 when it names none.
std::int32_t defaultJavaStackSize(const LauncherState& state);

// On the Java main thread, after the JVM exists: finds the main class, calls its
// main(String[]) with the arguments, hands an uncaught exception on and detaches. Failed
// (with its error line or the JVM's description) when `main` could not be called or the
// detach failed.
JavaMainOutcome invokeMainClass(LauncherState& state);

}  // namespace zemra
