// Which `main` the Java main thread calls, found as the runtime's own `java` command finds it.
// Where the runtime ships its launcher's preparation (sun.launcher.LauncherHelper in java.base),
// the launcher hands the main class over to it: it applies a main jar's manifest (Add-Opens,
// Add-Exports, Enable-Native-Access, Launcher-Agent-Class), starts a JavaFX application through
// the runtime's own helper, and refuses what `java` refuses with `java`'s line and status. The
// launcher first checks itself what its own lines describe: a class without any main method by
// the rules of the runtime's version. On Java 25 and later those are the rules of the runtime's
// own method finder (static or instance, with or without String[], inherited, not private);
// before, a static main(String[]) as written. A JVM without that preparation (the test JVM
// library) gets main(String[]) called as written.
#pragma once

#include <jni.h>

#include <string>

#include "jvm/java_launch.h"
#include "jvm/java_strings.h"
#include "ui/failure.h"

namespace zemra {

// A main method ready to be called.
struct MainEntryPoint {
  // The class to call it on (the runtime's JavaFX helper for an application).
  jclass type = nullptr;
  jmethodID method = nullptr;
  bool isStatic = true;
  bool takesArguments = true;
};

// The main method of `mainClass` (found already) for `call`, or the failure: the line of a
// class without main, or nothing more when the JVM has described the failure. The runtime's
// preparation may also end the process itself, with `java`'s line and status.
Expected<MainEntryPoint> prepareMainMethod(JNIEnv* env, const JavaStrings& strings,
                                           const MainCall& call, jclass mainClass);

// Calls the main method with `arguments` (a String[]; not passed to a main without
// parameters): on a new instance of its class made by the no-argument constructor when it is no
// static method. Returns with the exception of main or of the constructor pending.
void callMainEntryPoint(JNIEnv* env, const MainEntryPoint& entry, jobjectArray arguments);

}  // namespace zemra
