#include "jvm/jvm_options.h"

#include <jni.h>

#include <algorithm>

#include "jvm/argument_file.h"
#include "jvm/class_path.h"
#include "jvm/java_session.h"
#include "jvm/splash_screen.h"
#include "jvm/two_word_options.h"
#include "jvm/vm_parameters.h"
#include "platform/conventions.h"
#include "platform/environment.h"
#include "platform/memory_status.h"
#include "platform/process.h"

namespace zemra {
namespace {

bool setsJavaCommand(const std::vector<VmParameter>& parameters) {
  return std::any_of(parameters.begin(), parameters.end(), [](const VmParameter& parameter) {
    return parameter.text.starts_with(kJavaCommandPrefix);
  });
}

void appendOption(std::vector<JvmOption>& options, const std::string& option) {
  if (!option.empty()) options.push_back(JvmOption{option});
}

void appendOptions(std::vector<JvmOption>& options, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) options.push_back(JvmOption{text});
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
std::string classPathOf(const std::string& setting, const std::string& mainJar,
                        const JvmEnvironment& environment) {
  // The wildcards name folders only once the references are expanded.
  std::string classPath = setting;
  environment.expand(classPath);
  classPath = expandClassPath(classPath);
  if (mainJar.empty()) return classPath;
  return classPath.empty() ? mainJar : mainJar + platform::kListSeparator + classPath;
}

}  // namespace

std::vector<JvmOption> jvmOptionsInOrder(const JvmOptions& options, OptionsFor reader) {
  std::vector<JvmOption> ordered;
  appendOptions(ordered, options.archiveLogs);
  appendOption(ordered, options.libraryPath);
  if (reader == OptionsFor::Jvm || !options.classPathOfJarAlone) {
    appendOption(ordered, options.classPath);
  }
  for (const VmParameter& parameter : options.parameters) {
    if (reader == OptionsFor::JavaCommand || !parameter.splash) {
      ordered.push_back(JvmOption{parameter.text});
    }
  }
  appendOption(ordered, options.javaCommand);
  appendOptions(ordered, options.archive);
  // The JVM's own option, which no command line can carry.
  if (reader == OptionsFor::Jvm && options.exitHook != nullptr) {
    ordered.push_back(JvmOption{"exit", options.exitHook});
  }
  return ordered;
}

std::vector<std::string> optionTexts(const std::vector<JvmOption>& options) {
  std::vector<std::string> texts;
  texts.reserve(options.size());
  for (const JvmOption& option : options) texts.push_back(option.text);
  return texts;
}

Expected<JvmOptions> assembleJvmOptions(const JavaLaunch& launch,
                                        const JvmEnvironment& environment) {
  JvmOptions jvm;
  jvm.libraryPath = environment.libraryPathOption;
  const MainCall& main = launch.main;
  if (launch.settings.classPath.empty() && main.mainJar.empty()) {
    return failureOf({kMsgClassPathMissing, {}});
  }
  const std::string classPath = classPathOf(launch.settings.classPath, main.mainJar, environment);
  jvm.classPath = std::string(kClassPathPrefix) + classPath;
  jvm.classPathOfJarAlone = main.startsAsJar && classPath == main.mainJar;
  std::vector<std::string> parameters;
  const auto readReferencedFile = [&environment](std::string name, std::string& text,
                                                 std::string& reason) {
    environment.expand(name);
    return readArgumentFile(name, text, reason);
  };
  UnreadArgumentFile unread;
  const MemoryOnDemand memory(platform::readMemoryStatus);
  // The per-user file's after the INI file's, by the same rules: the user's own win.
  for (const std::string* text :
       {&launch.settings.vmParameters, &launch.settings.userVmParameters}) {
    if (!splitVmParameters(*text, memory, jvm.mainThreadStackSize, readReferencedFile, parameters,
                           unread)) {
      return argumentFileFailure(unread);
    }
  }
  joinTwoWordOptions(parameters);
  for (std::string& text : parameters) {
    environment.expand(text);
    // The last "-splash:" names the picture.
    std::optional<std::string> picture = splashPictureOf(text);
    const bool splash = picture.has_value();
    if (splash) jvm.splashPicture = std::move(picture);
    jvm.parameters.push_back(VmParameter{std::move(text), splash});
  }
  // The tools that list Java processes (jps, jconsole, jcmd) name each by this property, as
  // the runtime's own launcher sets it; the arguments are the application's and are not
  // expanded.
  if (!setsJavaCommand(jvm.parameters)) {
    jvm.javaCommand = main.startsAsJar ? jarCommandOption(main.mainJar, main.arguments)
                                       : javaCommandOption(main.mainClass, main.arguments);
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
