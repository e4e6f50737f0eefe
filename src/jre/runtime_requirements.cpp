#include "jre/runtime_requirements.h"

#include "platform/text.h"

namespace zemra {
namespace {

// One row of the "VM Provider" table: a name and the four vendor flags. A provider that is
// not in the table leaves the flags as they are.
struct VmProvider {
  const char* name;
  bool acceptJRockit;
  bool favorJRockit;
  bool acceptSun;
  bool favorSun;
};

constexpr VmProvider kVmProviders[] = {
    {"jrockit", true, true, false, false},
    {"favor_sun", true, false, true, true},
    {"favor_jrockit", true, true, true, false},
    {"any", true, false, true, false},
};

void applyJvmSource(RuntimeRequirements& requirements, std::string_view source) {
  if (source.empty()) {
    requirements.acceptJdk = true;
    requirements.acceptJre = true;
    return;
  }
  requirements.acceptJdk = source == "favor_JDK" || source == "only_JDK";
  requirements.acceptJre = source == "favor_JRE" || source == "only_JRE";
  requirements.favorMode = source == "favor_JRE" || source == "favor_JDK";
}

void applyVmProvider(RuntimeRequirements& requirements, std::string_view provider) {
  for (const VmProvider& row : kVmProviders) {
    if (equalsIgnoringCase(row.name, provider)) {
      requirements.acceptJRockit = row.acceptJRockit;
      requirements.favorJRockit = row.favorJRockit;
      requirements.acceptSun = row.acceptSun;
      requirements.favorSun = row.favorSun;
      return;
    }
  }
}

JvmType jvmTypeOf(std::string_view type) {
  if (type == "server") return JvmType::Server;
  if (type == "favor_server") return JvmType::FavorServer;
  return JvmType::Default;
}

// No setting prefers nothing. Split, the empty text would be one empty entry, which matches
// a name without digits (version 0.0.0.0) ahead of every real version.
std::vector<std::string> preferredVersionsOf(std::string_view value) {
  if (value.empty()) return {};
  return splitText(value, ";");
}

}  // namespace

RuntimeRequirements runtimeRequirementsOf(const RuntimeSettings& settings) {
  RuntimeRequirements requirements;
  requirements.jvmType = jvmTypeOf(settings.jvmType);
  requirements.minVersion = lowerBoundFromSetting(settings.minimumVersion);
  requirements.maxVersion = upperBoundFromSetting(settings.maximumVersion);
  requirements.preferredVersions = preferredVersionsOf(settings.preferredVersions);
  applyJvmSource(requirements, settings.jvmSource);
  applyVmProvider(requirements, settings.vmProvider);
  return requirements;
}

}  // namespace zemra
