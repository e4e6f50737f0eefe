#include "jvm/memory_sizes.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/trace.h"

namespace zemra {
namespace {

// The numbers of a size text: they start at its first digit or colon; a colon starts the
// next number, anything else but a digit is skipped. Scanning stops before `end`. A number
// too large for 32 bits stays at the largest 32-bit value instead of wrapping around.
struct NumberScan {
  std::size_t start = 0;
  std::vector<std::uint64_t> numbers;
};

NumberScan scanNumbers(std::string_view text, std::size_t end) {
  NumberScan scan;
  scan.start = std::min(text.find_first_of("0123456789:"), text.size());
  if (scan.start == text.size()) return scan;
  scan.numbers.push_back(0);
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
  for (std::size_t i = scan.start; i < end; ++i) {
    const char c = text[i];
    if (c == ':') {
      scan.numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      std::uint64_t& number = scan.numbers.back();
      number = std::min(number * 10 + static_cast<std::uint64_t>(c - '0'), kLargest);
    }
  }
  return scan;
}

std::uint64_t numberAt(const NumberScan& scan, std::size_t index) {
  return index < scan.numbers.size() ? scan.numbers[index] : 0;
}

bool hasMemoryPrefix(std::string_view token) {
  const std::string_view prefix = token.substr(0, 4);
  return prefix == "-Xms" || prefix == "-Xmx" || prefix == "-Xss";
}

bool endsInShareLetter(std::string_view token) {
  return !token.empty() && std::string_view("PpTt").find(token.back()) != std::string_view::npos;
}

// What a share is taken of, in the trace.
const char* basisName(bool usableMemory, platform::MemoryBasis basis) {
  if (!usableMemory) return "the available address space";
  switch (basis) {
    case platform::MemoryBasis::PhysicalMemory:
      return "the physical memory";
    case platform::MemoryBasis::AddressSpace:
      return "the address space of the 32-bit process";
    case platform::MemoryBasis::ControlGroup:
      return "the memory limit of the control group";
    case platform::MemoryBasis::JobObject:
      return "the memory limit of the job object";
  }
  return "";
}

// "-Xmx50:64:512p": 50 % of the memory the process can use (P) or of the free address space
// (T), at least 64 MiB and at most 512 MiB, in kibibytes. Computed in 64 bits: a share of a
// 64-bit address space does not fit 32.
std::string resolveMemoryShare(const std::string& token, const platform::MemoryStatus& memory) {
  const NumberScan scan = scanNumbers(token, token.size() - 1);
  const std::uint64_t share = numberAt(scan, 0);
  const std::uint64_t minimum = numberAt(scan, 1) * 1024;
  const std::uint64_t maximum = numberAt(scan, 2) * 1024;
  const bool usableMemory = token.back() == 'P' || token.back() == 'p';
  const std::uint64_t bytes = usableMemory ? memory.usableMemory : memory.availableAddressSpace;
  const std::uint64_t basis = bytes >> 10;
  const double exact = static_cast<double>(basis) * (static_cast<double>(share) * 0.01);
  constexpr double kBeyond64Bits = 18446744073709551616.0;
  std::uint64_t size = exact >= kBeyond64Bits ? std::numeric_limits<std::uint64_t>::max()
                                              : static_cast<std::uint64_t>(exact);
  if (maximum != 0 && size > maximum) size = maximum;
  if (minimum > size) size = minimum;  // after the maximum: the minimum wins a conflict
  std::string resolved = token.substr(0, scan.start) + std::to_string(size) + "K";
  trace("memory share: %s is %s, %s %% of %s (%s bytes)", token.c_str(), resolved.c_str(),
        std::to_string(share).c_str(), basisName(usableMemory, memory.usableMemoryBasis),
        std::to_string(bytes).c_str());
  return resolved;
}

std::uint64_t stackSizeUnit(char letter) {
  switch (letter) {
    case 'G':
    case 'g':
      return std::uint64_t{1} << 30;
    case 'M':
    case 'm':
      return std::uint64_t{1} << 20;
    case 'K':
    case 'k':
      return 1024;
    default:
      return 1;
  }
}

// The stack size of "-Xss<number><unit>". A value that ends in a digit is a byte count whose
// last digit counts like the others. A size beyond what a thread's stack size can hold is
// not taken; the JVM judges the option itself.
void readStackSize(std::string_view value, std::int32_t& mainThreadStackSize) {
  if (value.empty()) return;
  const char last = value.back();
  const bool endsInDigit = last >= '0' && last <= '9';
  const NumberScan scan = scanNumbers(value, endsInDigit ? value.size() : value.size() - 1);
  if (scan.start != 0 || scan.numbers.size() != 1) return;
  const std::uint64_t bytes = scan.numbers[0] * (endsInDigit ? 1 : stackSizeUnit(last));
  if (bytes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return;
  mainThreadStackSize = static_cast<std::int32_t>(bytes);
}

}  // namespace

std::string resolveSizes(std::string option, const MemoryOnDemand& memory,
                         std::int32_t& mainThreadStackSize) {
  if (hasMemoryPrefix(option) && endsInShareLetter(option)) {
    option = resolveMemoryShare(option, memory.status());
  }
  if (option.compare(0, 4, "-Xss") == 0) {
    readStackSize(std::string_view(option).substr(4), mainThreadStackSize);
  }
  return option;
}

}  // namespace zemra
