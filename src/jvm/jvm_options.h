// The option list handed to the JVM: each part of the launcher fills its own place, and one
// function puts the places in the order the JVM gets them.
#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jvm/java_launch.h"
#include "jvm/jvm_environment.h"
#include "ui/failure.h"

namespace zemra {

inline constexpr std::string_view kClassPathPrefix = "-Djava.class.path=";
inline constexpr std::string_view kJavaCommandPrefix = "-Dsun.java.command=";

// Called by the JVM when it ends the process through System.exit, once its shutdown hooks
// have run; the process ends when it returns.
using JvmExitHook = void(JNICALL*)(jint status);

// One option as the JVM takes it. The JVM's own option "exit" carries the function it calls
// as its extra information.
struct JvmOption {
  std::string text;
  JvmExitHook exitHook = nullptr;
};

// A parameter of "Virtual Machine Parameters" with its references expanded. A "-splash:" is
// the `java` command's own option: the JVM never gets it, a `java` command line has it where
// it was written.
struct VmParameter {
  std::string text;
  bool splash = false;
};

// The places of the options, each filled by the part of the launcher that owns it; a place
// left empty gives no option.
struct JvmOptions {
  // The startup cache's: the runtime's messages about its archive switched off, before the
  // parameters, so that an -Xlog option of theirs wins.
  std::vector<std::string> archiveLogs;
  std::string libraryPath;  // "-Djava.library.path=..." with "Library Path"
  std::string classPath;    // "-Djava.class.path=..."
  // The class path is the main jar alone, which a `java -jar` command sets itself.
  bool classPathOfJarAlone = false;
  std::vector<VmParameter> parameters;  // in the order written, argument files in place
  std::string javaCommand;              // "-Dsun.java.command=..." unless a parameter sets it
  std::vector<std::string> archive;     // the startup cache's archive options
  JvmExitHook exitHook = nullptr;       // the session's, when it has one
  // Not options: the picture of the last "-splash:" (empty: none at all), and the stack size
  // from "-Xss" (0 when no parameter gives one).
  std::optional<std::string> splashPicture;
  std::int32_t mainThreadStackSize = 0;
};

// Who reads the options: the JVM, or a person who runs the same application with the
// runtime's `java` command.
enum class OptionsFor { Jvm, JavaCommand };

// The options in the order `reader` gets them.
std::vector<JvmOption> jvmOptionsInOrder(const JvmOptions& options, OptionsFor reader);

// The options' texts.
std::vector<std::string> optionTexts(const std::vector<JvmOption>& options);

// The library-path option of `environment` (when it has one), the class-path option, the VM
// parameters and the command property (unless a VM parameter sets it), their references
// expanded as `environment` has them. The main jar, when there is one, leads the class path.
// A failure when neither "Class Path" nor a main jar is given, or an argument file cannot be
// read.
Expected<JvmOptions> assembleJvmOptions(const JavaLaunch& launch,
                                        const JvmEnvironment& environment);

// "-Dsun.java.command=" with the main class in its dotted form and the arguments, each after
// one blank, as the runtime's own launcher gives it; native text, like every option.
std::string javaCommandOption(const std::string& mainClass,
                              const std::vector<std::string>& arguments);

// The same for a start as `java -jar` starts it: the main jar's path as written, then the
// arguments.
std::string jarCommandOption(const std::string& mainJar, const std::vector<std::string>& arguments);

}  // namespace zemra
