#include "jvm/jvm_options.h"

#include <jni.h>

#include <algorithm>

#include "jvm/argument_file.h"
#include "jvm/class_path.h"
#include "jvm/java_session.h"
#include "jvm/two_word_options.h"
#include "jvm/vm_parameters.h"
#include "platform/conventions.h"
#include "platform/environment.h"
#include "platform/memory_status.h"
#include "platform/process.h"

namespace zemra {
namespace {

bool setsJavaCommand(const std::vector<std::string>& options) {
  return std::any_of(options.begin(), options.end(), [](const std::string& option) {
    return option.starts_with(kJavaCommandPrefix);
  });
}

// Said as the JVM's refusal of an option it does not know, which an unread file is, with the
// file and the reason beside it.
Failure argumentFileFailure(const UnreadArgumentFile& unread) {
  Failure failure = jvmNotCreated(JNI_ERR);
  failure.note = Message{kMsgArgumentFileNotRead, {unread.name, unread.reason}};
  return failure;
}

// The main jar first (its manifest's Class-Path entries follow it, as the runtime's class
// loader reads them), then "Class Path" with its references expanded.
std::string classPathOf(const std::string& setting, const std::string& mainJar) {
  // The wildcards name folders only once the references are expanded.
  std::string classPath = setting;
  platform::expandEnvironmentReferences(classPath);
  classPath = expandClassPath(classPath);
  if (mainJar.empty()) return classPath;
  return classPath.empty() ? mainJar : mainJar + platform::kListSeparator + classPath;
}

}  // namespace

Expected<JvmOptions> assembleJvmOptions(const JavaLaunch& launch,
                                        const std::string& libraryPathOption) {
  JvmOptions jvm;
  if (!libraryPathOption.empty()) jvm.options.push_back(libraryPathOption);
  const std::string& mainJar = launch.main.mainJar;
  if (launch.settings.classPath.empty() && mainJar.empty())
    return failureOf({kMsgClassPathMissing, {}});
  jvm.options.push_back(std::string(kClassPathPrefix) +
                        classPathOf(launch.settings.classPath, mainJar));
  std::vector<std::string> parameters;
  const auto readReferencedFile = [](std::string name, std::string& text, std::string& reason) {
    platform::expandEnvironmentReferences(name);
    return readArgumentFile(name, text, reason);
  };
  UnreadArgumentFile unread;
  if (!splitVmParameters(launch.settings.vmParameters, platform::readMemoryStatus(),
                         jvm.mainThreadStackSize, readReferencedFile, parameters, unread)) {
    return argumentFileFailure(unread);
  }
  joinTwoWordOptions(parameters);
  for (std::string& option : parameters) {
    platform::expandEnvironmentReferences(option);
    jvm.options.push_back(std::move(option));
  }
  // The tools that list Java processes (jps, jconsole, jcmd) name each by this property, as
  // the runtime's own launcher sets it; the arguments are the application's and are not
  // expanded.
  if (!setsJavaCommand(jvm.options)) {
    const MainCall& main = launch.main;
    jvm.options.push_back(main.startsAsJar ? jarCommandOption(main.mainJar, main.arguments)
                                           : javaCommandOption(main.mainClass, main.arguments));
  }
  return jvm;
}

std::string javaCommandOption(const std::string& mainClass,
                              const std::vector<std::string>& arguments) {
  std::string dotted = mainClass;
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  return jarCommandOption(dotted, arguments);
}

std::string jarCommandOption(const std::string& mainJar,
                             const std::vector<std::string>& arguments) {
  std::string command = mainJar;
  // An option is native text: on Windows a character of an argument that the ANSI code page
  // lacks becomes "?" here, while main receives it whole.
  for (const std::string& argument : arguments) {
    command += ' ' + platform::nativeTextOfArgument(argument);
  }
  return std::string(kJavaCommandPrefix) + command;
}

}  // namespace zemra
