// The application's run inside this process: the JVM's environment and options, the startup
// cache, the JVM and main.
#pragma once

#include <optional>

#include "jvm/java_launch.h"
#include "jvm/java_session.h"

namespace zemra {

// Sets the JVM's environment, loads the JVM library, assembles the options, creates the JVM on
// the Java main thread and calls main. The JVM (when one was made) stays in the session.
MainResult runJavaApplication(JavaSession& session, const JavaLaunch& launch);

// True when ZEMRA_PRINT_COMMAND is "1": the start says what it would run instead of running it.
bool javaCommandRequested();

// Writes on standard output the runtime and the `java` command line that runs what
// runJavaApplication would run, with the options composed the same way; the JVM library is
// not loaded, and the launcher's environment stays as it is. The failure that composing the
// options met, if any.
std::optional<Failure> printJavaCommand(const JavaLaunch& launch);

}  // namespace zemra
