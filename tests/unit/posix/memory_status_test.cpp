// The memory figures on POSIX: an address-space limit, where one is set, is the basis of "T".
#include "platform/memory_status.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace zemra {
namespace {

// Lowers the soft address-space limit for the scope; the hard limit stays, so it can return.
class ScopedAddressSpaceLimit {
 public:
  explicit ScopedAddressSpaceLimit(rlim_t limit) {
    getrlimit(RLIMIT_AS, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = limit;
    set_ = setrlimit(RLIMIT_AS, &lowered) == 0;
  }
  ~ScopedAddressSpaceLimit() {
    if (set_) setrlimit(RLIMIT_AS, &previous_);
  }
  bool set() const { return set_; }

 private:
  rlimit previous_{};
  bool set_ = false;
};

std::uint64_t addressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

TEST(MemoryStatus, AddressSpaceIsTheLimitLessWhatIsInUse) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer maps its shadow memory as it goes; under an address-space limit those
  // mappings fail and end the process.
  GTEST_SKIP() << "an address-space limit and AddressSanitizer do not mix";
#endif
  // The limit lies this far above what the process uses already.
  constexpr std::uint64_t kHeadroom = std::uint64_t{64} << 30;
  const platform::MemoryStatus unlimited = platform::readMemoryStatus();
  EXPECT_GT(unlimited.usableMemory, 0u);
  EXPECT_GT(unlimited.availableAddressSpace, kHeadroom);  // a 64-bit user address space
  ScopedAddressSpaceLimit limit(addressSpaceInUse() + kHeadroom);
  ASSERT_TRUE(limit.set());
  const platform::MemoryStatus limited = platform::readMemoryStatus();
  // The process may have given back a few pages between the two readings of its mappings.
  EXPECT_LE(limited.availableAddressSpace, kHeadroom + (std::uint64_t{1} << 20));
  EXPECT_GT(limited.availableAddressSpace, kHeadroom / 2);
  EXPECT_EQ(limited.usableMemory, unlimited.usableMemory);
}

}  // namespace
}  // namespace zemra
