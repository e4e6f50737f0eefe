#include "jvm/java_vm.h"

namespace zemra {

bool loadJvmLibrary(LauncherState&) { return false; }

void destroyJavaVm(LauncherState&) {}

}  // namespace zemra
