#include "jvm/jvm_options.h"

namespace zemra {

void prepareJvmEnvironment(LauncherState&) {}

bool assembleJvmOptions(LauncherState&) { return false; }

}  // namespace zemra
