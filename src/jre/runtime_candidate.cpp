/*
 * Shared checks that the registry search and the folder scan run on each candidate. The kind and
 * vendor tests can rule out a whole key before any candidate is made. makeCandidate sets the
 * preferred mark, rejectOutsideBounds checks the inclusive version bounds, and
 * takeCandidateLibrary settles a development kit's home and fills the library and the server flag.
 * countedBefore compares homes without regard to case or a final separator, so a runtime listed
 * twice is kept once. Rejections are traced with the candidate's description.
 */
#include "jre/runtime_candidate.h"

#include "jre/runtime_home.h"
#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// DevelopmentKit reads acceptJdk; the only other kind, Runtime, reads acceptJre.
bool kindAccepted(const RuntimeRequirements& requirements, RuntimeKind kind) {
  return kind == RuntimeKind::DevelopmentKit ? requirements.acceptJdk : requirements.acceptJre;
}

// Any vendor other than JavaSoft, here JRockit, reads favorJRockit.
bool vendorFavoured(const RuntimeRequirements& requirements, RuntimeVendor vendor) {
  return vendor == RuntimeVendor::JavaSoft ? requirements.favorSun : requirements.favorJRockit;
}

// An upper bound that reads as open (a "Maximum Version" that is missing, empty or without
// digits reads as 0.0.0.0) is no bound at all, as the requirement text shown to the user
// says; taken literally it would admit no real runtime.
bool hasUpperBound(const RuntimeRequirements& requirements) {
  return !isUnboundedVersion(requirements.maxVersion);
}

// Why the version is outside the bounds (both inclusive); null when it is inside.
const char* reasonOutsideBounds(const RuntimeRequirements& requirements,
                                const JavaVersion& version) {
  if (compareJavaVersions(version, requirements.minVersion) < 0) return "below \"Minimum Version\"";
  if (hasUpperBound(requirements) && compareJavaVersions(version, requirements.maxVersion) > 0) {
    return "above \"Maximum Version\"";
  }
  return nullptr;
}

// A development kit is used through its own runtime folder "jre"; from Java 9 on a kit has
// none and is a runtime home itself.
std::string developmentKitHome(const std::string& home) {
  // The added separator keeps the home ending in one, as the candidate's home must.
  return platform::pathExists(home + "jre") ? home + "jre" + platform::kPathSeparator : home;
}

bool sameHome(const std::string& a, const std::string& b) {
  // Final separators are stripped first, so "C:\Java\jdk" and "c:\java\JDK\" name the same home.
  return equalsIgnoringCase(withoutFinalPathSeparator(a), withoutFinalPathSeparator(b));
}

}  // namespace

const char* kindName(RuntimeKind kind) {
  return kind == RuntimeKind::DevelopmentKit ? "development kit" : "runtime";
}

const char* vendorName(RuntimeVendor vendor) {
  return vendor == RuntimeVendor::JavaSoft ? "JavaSoft" : "JRockit";
}

std::string describeBounds(const RuntimeRequirements& requirements) {
  const bool lower = !sameJavaVersion(requirements.minVersion, openLowerBound());
  return "from " + (lower ? formatJavaVersion(requirements.minVersion) : std::string("any")) +
         " to " +
         (hasUpperBound(requirements) ? formatJavaVersion(requirements.maxVersion)
                                      : std::string("any"));
}

const char* reasonKindRefused(const RuntimeRequirements& requirements, RuntimeKind kind) {
  // In a favour mode no kind is refused: kinds outside "JVM Source" are still searched but get no
  // preferred mark.
  if (requirements.favorMode || kindAccepted(requirements, kind)) return nullptr;
  return kind == RuntimeKind::DevelopmentKit ? "\"JVM Source\" accepts no development kits"
                                             : "\"JVM Source\" accepts no runtimes";
}

const char* reasonVendorRefused(const RuntimeRequirements& requirements, RuntimeVendor vendor) {
  if (vendor == RuntimeVendor::JavaSoft) {
    // A vendor is searched when it is either accepted or favoured.
    return requirements.acceptSun || requirements.favorSun
               ? nullptr
               : "\"VM Provider\" accepts no JavaSoft runtimes";
  }
  return requirements.acceptJRockit || requirements.favorJRockit
             ? nullptr
             : "\"VM Provider\" accepts no JRockit runtimes";
}

RuntimeCandidate makeCandidate(const RuntimeRequirements& requirements, std::string location,
                               RuntimeKind kind, RuntimeVendor vendor) {
  RuntimeCandidate candidate;
  candidate.location = std::move(location);
  candidate.kind = kind;
  candidate.vendor = vendor;
  // The mark needs both: a favoured vendor's development kit that "JVM Source" does not accept is
  // not preferred.
  candidate.preferred = kindAccepted(requirements, kind) && vendorFavoured(requirements, vendor);
  return candidate;
}

std::string describeCandidate(const RuntimeCandidate& candidate) {
  return candidate.location + ": version " + formatJavaVersion(candidate.version) + ", " +
         kindName(candidate.kind) + ", " + vendorName(candidate.vendor) + ", " +
         (candidate.preferred ? "preferred" : "not preferred");
}

void traceRejection(const RuntimeCandidate& candidate, const std::string& reason) {
  // Returning early skips building the description when tracing is off.
  if (!traceEnabled()) return;
  trace("candidate %s: rejected, %s", describeCandidate(candidate).c_str(), reason.c_str());
}

bool rejectOutsideBounds(const RuntimeRequirements& requirements,
                         const RuntimeCandidate& candidate) {
  const char* outside = reasonOutsideBounds(requirements, candidate.version);
  if (outside == nullptr) return false;
  traceRejection(candidate,
                 std::string("version ") + outside + " (" + describeBounds(requirements) + ")");
  return true;
}

bool takeCandidateLibrary(RuntimeCandidate& candidate, JvmType type) {
  // The home is replaced before the library is looked up, so both the library and the stored home
  // are the kit's "jre" folder where it has one.
  if (candidate.kind == RuntimeKind::DevelopmentKit) {
    candidate.home = developmentKitHome(candidate.home);
  }
  std::string reason;
  // An empty library means rejection, and the reason filled in alongside it is traced.
  candidate.library =
      acceptedJvmLibrary(candidate.home, type, HomeSource::Listed, reason, &candidate.serverJvm);
  if (candidate.library.empty()) {
    traceRejection(candidate, reason);
    return false;
  }
  if (traceEnabled()) {
    trace("candidate %s: accepted, home %s, library %s%s", describeCandidate(candidate).c_str(),
          candidate.home.c_str(), candidate.library.c_str(),
          candidate.serverJvm ? " (server JVM)" : "");
  }
  return true;
}

bool countedBefore(const std::vector<RuntimeCandidate>& found, const RuntimeCandidate& candidate) {
  for (const RuntimeCandidate& earlier : found) {
    // The first earlier candidate with the same home wins, so the kept entry is the one listed
    // first.
    if (!sameHome(earlier.home, candidate.home)) continue;
    trace("candidate %s: counted once, under %s", candidate.location.c_str(),
          earlier.location.c_str());
    return true;
  }
  return false;
}

}  // namespace zemra
