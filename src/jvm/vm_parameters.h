// "Virtual Machine Parameters" as the JVM gets them: split at blanks outside double quotes,
// unquoted, with memory shares resolved and "@file" argument files read in their place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "jvm/memory_sizes.h"

namespace zemra {

// The text of the file that an "@file" parameter names; false with the reason when it cannot
// be read.
using ArgumentFileReader =
    std::function<bool(const std::string& name, std::string& text, std::string& reason)>;

// An argument file that could not be read, and why.
struct UnreadArgumentFile {
  std::string name;
  std::string reason;
};

// The options of "Virtual Machine Parameters" in order: each token through
// processVmParameter; an "@file" token replaced by the arguments of its file, each with its
// memory share resolved and its stack size read, but neither unquoted again nor looked at for
// "@"; "@@" at a token's start stands for one "@". False, with the file in `unread`, when an
// argument file cannot be read.
bool splitVmParameters(std::string_view text, const MemoryOnDemand& memory,
                       std::int32_t& mainThreadStackSize,
                       const ArgumentFileReader& readArgumentFile,
                       std::vector<std::string>& options, UnreadArgumentFile& unread);

// One token unquoted, with a memory share resolved against `memory`; an "-Xss" token sets
// `mainThreadStackSize`. Environment references are left for later.
std::string processVmParameter(std::string token, const MemoryOnDemand& memory,
                               std::int32_t& mainThreadStackSize);

}  // namespace zemra
