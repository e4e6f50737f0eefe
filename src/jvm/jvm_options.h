// The option list handed to the JVM.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jvm/java_launch.h"
#include "ui/failure.h"

namespace zemra {

inline constexpr std::string_view kClassPathPrefix = "-Djava.class.path=";
inline constexpr std::string_view kJavaCommandPrefix = "-Dsun.java.command=";

struct JvmOptions {
  std::vector<std::string> options;
  std::int32_t mainThreadStackSize = 0;  // from "-Xss"; 0 when no option gives one
};

// The library-path option (when given), the class-path option, the VM parameters and the
// command property (unless a VM parameter sets it). The main jar, when there is one, leads the
// class path. A failure when neither "Class Path" nor a main jar is given, or an argument file
// cannot be read.
Expected<JvmOptions> assembleJvmOptions(const JavaLaunch& launch,
                                        const std::string& libraryPathOption);

// "-Dsun.java.command=" with the main class in its dotted form and the arguments, each after
// one blank, as the runtime's own launcher gives it; native text, like every option.
std::string javaCommandOption(const std::string& mainClass,
                              const std::vector<std::string>& arguments);

// The same for a start as `java -jar` starts it: the main jar's path as written, then the
// arguments.
std::string jarCommandOption(const std::string& mainJar, const std::vector<std::string>& arguments);

}  // namespace zemra
