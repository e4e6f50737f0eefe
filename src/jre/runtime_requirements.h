// What the settings ask of a runtime: the kind of JVM library, the version bounds and the
// preferences among installed runtimes. Filled once from the INI file and handed to the search.
#pragma once

#include <string>
#include <vector>

#include "jre/java_version.h"
#include "jre/jvm_type.h"

namespace zemra {

struct RuntimeRequirements {
  JvmType jvmType = JvmType::Default;
  JavaVersion minVersion;
  JavaVersion maxVersion;
  // "JVM Source": the kinds accepted, and whether the accepted kind is only favoured.
  bool acceptJdk = false;
  bool acceptJre = false;
  bool favorMode = true;
  // "VM Provider": the vendors accepted and favoured.
  bool acceptJRockit = false;
  bool acceptSun = true;
  bool favorJRockit = false;
  bool favorSun = true;
  // "Preferred versions", in their order.
  std::vector<std::string> preferredVersions;
};

}  // namespace zemra
