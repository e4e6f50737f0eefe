// The JNI 1.1 creation record. Current jni.h files no longer declare it, yet
// JNI_GetDefaultJavaVMInitArgs still fills its `javaStackSize` when asked with version 1.1:
// that is how the launcher learns the JVM library's default thread stack size. The layout is
// the one the JNI 1.1 standard gave it (72 bytes on a 32-bit machine).
#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>

namespace zemra {

struct Jdk11InitArgs {
  jint version;
  char** properties;
  jint checkSource;
  jint nativeStackSize;
  jint javaStackSize;
  jint minHeapSize;
  jint maxHeapSize;
  jint verifyMode;
  char* classpath;
  jint(JNICALL* vfprintf)(FILE* stream, const char* format, va_list arguments);
  void(JNICALL* exit)(jint code);
  void(JNICALL* abort)();
  jint enableClassGC;
  jint enableVerboseGC;
  jint disableAsyncGC;
  jint verbose;
  jboolean debugging;
  jint debugPort;
};

static_assert(sizeof(void*) != 4 || sizeof(Jdk11InitArgs) == 72,
              "the JNI 1.1 creation record has 72 bytes on a 32-bit machine");

}  // namespace zemra
