// One installed runtime on its way through the search, and what the registry search and the
// folder scan both ask of it, written once: the kinds "JVM Source" accepts, the vendors "VM
// Provider" accepts, the version bounds, the JVM library of the "JVM Type", and a home that is
// listed twice.
#pragma once

#include <string>
#include <vector>

#include "jre/java_version.h"
#include "jre/jvm_type.h"
#include "jre/runtime_requirements.h"

namespace zemra {

enum class RuntimeKind { DevelopmentKit, Runtime };

// The vendors "VM Provider" tells apart; the runtimes of today all count as JavaSoft's.
enum class RuntimeVendor { JavaSoft, JRockit };

struct RuntimeCandidate {
  std::string location;  // what the trace names it by: its registry key, or its folder
  RuntimeKind kind = RuntimeKind::Runtime;
  RuntimeVendor vendor = RuntimeVendor::JavaSoft;
  JavaVersion version;
  std::string home;     // ending in the path separator
  std::string library;  // kept for the trace only
  bool serverJvm = false;
  // Of a kind that "JVM Source" accepts and a vendor that "VM Provider" favours: what ranks
  // first in a favour mode.
  bool preferred = false;
};

// "development kit", "runtime".
const char* kindName(RuntimeKind kind);
// "JavaSoft", "JRockit".
const char* vendorName(RuntimeVendor vendor);

// The bounds as the trace names them, such as "from 11.0 to any".
std::string describeBounds(const RuntimeRequirements& requirements);

// Why "JVM Source" refuses every runtime of the kind; null when it accepts or favours them.
const char* reasonKindRefused(const RuntimeRequirements& requirements, RuntimeKind kind);
// Why "VM Provider" refuses every runtime of the vendor; null when it accepts them.
const char* reasonVendorRefused(const RuntimeRequirements& requirements, RuntimeVendor vendor);

// A candidate of the kind and the vendor, with its preferred mark, named by `location`.
RuntimeCandidate makeCandidate(const RuntimeRequirements& requirements, std::string location,
                               RuntimeKind kind, RuntimeVendor vendor);

// The candidate as the trace names it: "<location>: version 17.0.15, development kit,
// JavaSoft, preferred".
std::string describeCandidate(const RuntimeCandidate& candidate);

// Traces why the candidate is not taken.
void traceRejection(const RuntimeCandidate& candidate, const std::string& reason);

// True, with the reason traced, when the candidate's version is outside the bounds.
bool rejectOutsideBounds(const RuntimeRequirements& requirements,
                         const RuntimeCandidate& candidate);

// Takes the JVM library of `type` from the candidate's home, a development kit's through its
// "jre" folder where it has one; false, with the reason traced, when there is none or this
// launcher cannot load it.
bool takeCandidateLibrary(RuntimeCandidate& candidate, JvmType type);

// True, traced, when a candidate found earlier has the same home: a runtime counts once,
// under the first place that lists it.
bool countedBefore(const std::vector<RuntimeCandidate>& found, const RuntimeCandidate& candidate);

}  // namespace zemra
