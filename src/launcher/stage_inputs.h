// What each stage is handed of the settings: the settings are read once, here they are split
// into the values the runtime choice and the JVM stage take.
#pragma once

#include <string>
#include <vector>

#include "config/launch_settings.h"
#include "jre/runtime_choice.h"
#include "jre/runtime_requirements.h"
#include "jvm/java_launch.h"
#include "platform/executable.h"

namespace zemra {

RuntimeRequirements runtimeRequirementsOf(const LaunchSettings& settings);

// The arguments of main are "Arguments" first, then the command line's `arguments`.
JavaLaunch javaLaunchOf(const LaunchSettings& settings, const Executable& executable,
                        const RuntimeChoice& runtime, std::vector<std::string> arguments);

}  // namespace zemra
