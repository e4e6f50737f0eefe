// The checksum that tells a startup-cache archive from a damaged copy: the algorithm's
// published values, the same digits however the bytes are cut into pieces, and a file read
// through the fixed buffer giving the digits of its bytes.
#include "platform/checksum.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace zemra {
namespace {

// Bytes of every value, none repeating within a stripe.
std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xff);
  return bytes;
}

std::string checksumOf(const std::string& bytes) {
  Checksum checksum;
  checksum.add(bytes);
  return checksum.digits();
}

struct KnownValue {
  const char* name;
  std::string bytes;
  const char* digits;
};

// Each reaches other steps of the algorithm: the tail in words of 8 and 4 bytes and single
// bytes, whole stripes, and both together.
const KnownValue kKnownValues[] = {
    {"Empty", "", "ef46db3751d8e999"},
    {"OneByte", "a", "d24ec4f1a98c6e5b"},
    {"ThreeBytes", "abc", "44bc2cf5ad770999"},
    {"OneByteShortOfAStripe", "0123456789abcdef0123456789abcde", "1fdfc63febacfde7"},
    {"OneStripe", "0123456789abcdef0123456789abcdef", "642a94958e71e6c5"},
    {"StripeAndTail", "One archive per application and runtime", "902e0b639c82f3a3"},
    {"ManyStripes", pattern(1000), "5f235fa033f1a3fb"},
};

class ChecksumKnownValue : public ::testing::TestWithParam<KnownValue> {};

TEST_P(ChecksumKnownValue, IsThePublishedOne) {
  EXPECT_EQ(checksumOf(GetParam().bytes), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(Values, ChecksumKnownValue, ::testing::ValuesIn(kKnownValues),
                         test::CaseName());

TEST(Checksum, IsTheSameForEveryCutIntoPieces) {
  const std::string bytes = pattern(1000);
  for (std::size_t pieceSize = 1; pieceSize <= 100; ++pieceSize) {
    Checksum checksum;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
      checksum.add(std::string_view(bytes).substr(at, pieceSize));
      checksum.add("");
    }
    EXPECT_EQ(checksum.digits(), "5f235fa033f1a3fb") << pieceSize;
  }
}

TEST(FileChecksum, IsTheChecksumOfTheFilesBytes) {
  test::TempFolder folder;
  platform::SystemError error;
  // Beyond the one buffer the file passes through, and not a whole number of it.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1000}, std::size_t{600} * 1024 + 5}) {
    const std::string bytes = pattern(size);
    test::writeFile(folder.file("archive"), bytes);
    std::string digits;
    ASSERT_TRUE(fileChecksum(folder.file("archive"), digits, error)) << error.text;
    EXPECT_EQ(digits, checksumOf(bytes)) << size;
  }
  std::string digits = "left";
  EXPECT_FALSE(fileChecksum(folder.file("missing"), digits, error));
  EXPECT_NE(error.text, "");
  EXPECT_EQ(digits, "left");
}

}  // namespace
}  // namespace zemra
