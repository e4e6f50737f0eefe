#include "jvm/java_main_thread.h"

namespace zemra {

int runJavaMainThread(LauncherState&) { return 1; }

}  // namespace zemra
