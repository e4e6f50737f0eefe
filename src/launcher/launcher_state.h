// The one record of a launcher process. Every step of the start-up, the run and the shutdown
// reads and fills its fields; it owns all its texts and lists.
#pragma once

#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "jre/java_version.h"
#include "jre/jvm_type.h"
#include "jvm/java_strings.h"
#include "jvm/shared_java_vm.h"
#include "platform/instance_transport.h"

namespace zemra {

using CreateJavaVmFunction = jint(JNICALL*)(JavaVM** vm, void** env, void* args);
using DefaultInitArgsFunction = jint(JNICALL*)(void* args);

struct LauncherState {
  JvmType jvmType = JvmType::Default;
  std::string jvmLibraryPath;
  // Written once by the Java main thread; read (and waited for) by the threads that serve
  // later starts and stop requests.
  SharedJavaVm javaVm;
  JNIEnv* jniEnv = nullptr;
  // How the JVM makes Java strings of native text; written before the JVM is published.
  JavaStrings javaStrings;
  std::string mainClass;  // "Main Class" with every "." replaced by "/"
  JavaVersion minVersion;
  JavaVersion maxVersion;
  std::vector<std::string> arguments;
  bool isService = false;
  bool acceptJdk = false;
  bool acceptJre = false;
  bool favorMode = true;
  bool acceptJRockit = false;
  bool acceptSun = true;
  bool favorJRockit = false;
  bool favorSun = true;
  std::string productName;
  std::string productCode;
  std::vector<std::string> jvmOptions;
  std::vector<std::string> preferredVersions;
  std::string jrePath;
  std::string libraryPath;
  // The single-instance channel while it is in use (its mapping, block and listener).
  std::unique_ptr<platform::InstanceChannel> instanceChannel;
  bool isFirstInstance = false;
  bool singleInstance = false;
  std::string outputFile;
  std::string errorFile;
  std::string systemPath;
  bool failureCheck = false;
  bool overrideWorkingDir = false;
  std::int32_t mainThreadStackSize = 0;
  CreateJavaVmFunction createJavaVmEntry = nullptr;
  DefaultInitArgsFunction defaultInitArgsEntry = nullptr;
};

}  // namespace zemra
