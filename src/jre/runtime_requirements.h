// What the settings ask of a runtime: the kind of JVM library, the version bounds and the
// preferences among installed runtimes. Made once from the settings and handed to the search.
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

// The settings that choose the runtime, as written: the group of the launch settings that the
// runtime choice is handed whole.
struct RuntimeSettings {
  std::string minimumVersion;
  std::string maximumVersion;
  std::string preferredVersions;  // ";"-separated
  std::string jvmType;            // "server", "favor_server", anything else: default
  std::string jvmSource;          // "favor_JRE", "favor_JDK", "only_JRE", "only_JDK"
  std::string vmProvider;         // a row of the provider table, by any case
  std::string jrePath;            // the per-user file's, once that file exists
};

// What the settings ask of a runtime.
RuntimeRequirements runtimeRequirementsOf(const RuntimeSettings& settings);

}  // namespace zemra
