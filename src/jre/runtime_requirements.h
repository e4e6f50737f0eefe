// What the settings ask of a runtime: the kind of JVM library, the version bounds and the
// preferences among installed runtimes. Filled once from the INI file and handed to the search.
#pragma once

#include <string>
#include <string_view>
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

// The keys of the INI file that say what a runtime must be, as written.
struct RuntimeKeys {
  std::string_view minimumVersion;
  std::string_view maximumVersion;
  std::string_view preferredVersions;  // ";"-separated
  std::string_view jvmType;            // "server", "favor_server", anything else: default
  std::string_view jvmSource;          // "favor_JRE", "favor_JDK", "only_JRE", "only_JDK"
  std::string_view vmProvider;         // a row of the provider table, by any case
};

// What the keys ask of a runtime.
RuntimeRequirements runtimeRequirementsOf(const RuntimeKeys& keys);

}  // namespace zemra
