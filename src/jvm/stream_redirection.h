// Standard output and standard error of the Java program sent to the configured files.
#pragma once

#include <jni.h>

#include "jvm/java_launch.h"
#include "jvm/java_strings.h"

namespace zemra {

// Points System.out at "Output File", then System.err at "Error File", each when it is set.
// A file that cannot be opened is described by the JVM on the error stream it has then; the
// stream keeps its target and the run goes on.
void redirectStandardStreams(JNIEnv* env, const JavaStrings& strings, const JvmSettings& settings);

}  // namespace zemra
