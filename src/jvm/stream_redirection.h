// Standard output and standard error of the Java program sent to the configured files.
#pragma once

#include <jni.h>

#include <string>

#include "jvm/java_strings.h"

namespace zemra {

enum class StandardStream { Output, Error };

// Points System.out at "Output File", then System.err at "Error File", each when it is set.
// A file that cannot be opened is described by the JVM on the error stream it has then; the
// stream keeps its target and the run goes on.
void redirectStandardStreams(JNIEnv* env, const JavaStrings& strings, const std::string& outputFile,
                             const std::string& errorFile);

// Replaces one standard stream by a print stream on the named file (created or emptied), its
// name made a Java string by `strings`; false when any step fails.
bool redirectStream(JNIEnv* env, const JavaStrings& strings, const std::string& fileName,
                    StandardStream stream);

}  // namespace zemra
