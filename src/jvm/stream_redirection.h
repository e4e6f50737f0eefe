// Standard output and standard error of the Java program sent to the configured files.
#pragma once

#include <jni.h>

#include <memory>

#include "jvm/java_launch.h"
#include "jvm/java_strings.h"
#include "jvm/log_rotation.h"
#include "ui/failure.h"

namespace zemra {

// The files of the standard streams when they rotate, opened by the launcher before the JVM
// and kept until after it. None without "Log Size Limit".
struct RotatingStreams {
  bool rotating = false;
  std::shared_ptr<RotatingLog> output;  // "Output File"'s, when it could be opened
  std::shared_ptr<RotatingLog> error;   // "Error File"'s: the same one when both name one file
};

// With "Log Size Limit", opens "Output File" and "Error File" to be appended to; one that
// cannot be opened is said on standard error and its stream keeps its target. A failure when
// the rotation's keys hold no size or count.
Expected<RotatingStreams> openRotatingStreams(const JvmSettings& settings);

// Points System.out at "Output File", then System.err at "Error File", each when it is set:
// at the rotating file when the streams rotate, else at the file, created or emptied. A file
// that the JVM cannot open is described by the JVM on the error stream it has then; the stream
// keeps its target and the run goes on.
void redirectStandardStreams(JNIEnv* env, const JavaStrings& strings, const JvmSettings& settings,
                             const RotatingStreams& rotating);

}  // namespace zemra
