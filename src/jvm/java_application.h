// The application's run inside this process: the JVM's environment and options, the startup
// cache, the JVM and main.
#pragma once

#include "jvm/java_launch.h"
#include "jvm/java_session.h"

namespace zemra {

// Prepares the environment, loads the JVM library, assembles the options, creates the JVM on
// the Java main thread and calls main. The JVM (when one was made) stays in the session.
MainResult runJavaApplication(JavaSession& session, const JavaLaunch& launch);

}  // namespace zemra
