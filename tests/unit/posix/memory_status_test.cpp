// The memory figures on POSIX: an address-space limit, where one is set, is the basis of "T".
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "platform/memory_status.h"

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

TEST(MemoryStatus, AddressSpaceIsTheLimitLessWhatIsInUse) {
  constexpr std::uint64_t kLimit = std::uint64_t{64} << 30;
  const platform::MemoryStatus unlimited = platform::readMemoryStatus();
  EXPECT_GT(unlimited.totalPhysical, 0u);
  EXPECT_GT(unlimited.availableAddressSpace, kLimit);  // a 64-bit user address space
  ScopedAddressSpaceLimit limit(kLimit);
  ASSERT_TRUE(limit.set());
  const platform::MemoryStatus limited = platform::readMemoryStatus();
  EXPECT_LT(limited.availableAddressSpace, kLimit);
  EXPECT_GT(limited.availableAddressSpace, kLimit / 2);
  EXPECT_EQ(limited.totalPhysical, unlimited.totalPhysical);
}

}  // namespace
}  // namespace zemra
