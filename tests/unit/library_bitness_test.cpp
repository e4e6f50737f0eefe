// Which JVM libraries the launcher can load at all: the word size read from a library's first
// bytes, in both file formats and for launchers of both word sizes.
#include "jre/library_bitness.h"

#include <gtest/gtest.h>

#include "support/fake_runtime.h"
#include "support/test_support.h"
#include "testjvm/test_runtime.h"

namespace zemra {
namespace {

// A PE file whose header offset (e_lfanew) is `offset`, cut after `size` bytes.
std::string peWithHeaderAt(std::uint32_t offset, std::size_t size) {
  // Zero-filled to size bytes, with MZ first and the offset stored low byte first at 0x3C; size
  // must be at least 0x40 to hold it.
  std::string start(size, '\0');
  start[0] = 'M';
  start[1] = 'Z';
  for (std::size_t i = 0; i < 4; ++i) start[0x3C + i] = static_cast<char>(offset >> (8 * i));
  return start;
}

// Stores machine low byte first at 0x84 and 0x85 of a copy of the PE start, which must be at least
// 0x86 bytes long.
std::string withMachine(std::string pe, unsigned machine) {
  pe[0x84] = static_cast<char>(machine & 0xFF);
  pe[0x85] = static_cast<char>(machine >> 8);
  return pe;
}

// libraryBitsOf answers 32 or 64 from a file's first bytes, and 0 whenever it cannot tell: an
// unknown format or machine, or bytes ending before the field it needs. That includes a header
// offset of 0xFFFFFFFF, far past the 0x100 bytes given.
TEST(LibraryBitness, ReadFromTheFirstBytes) {
  const struct {
    const char* name;
    std::string start;
    int bits;
  } cases[] = {
      {"ELF 32-bit", test::elfLibraryStart(32), 32},
      {"ELF 64-bit", test::elfLibraryStart(64), 64},
      {"ELF of no class",
       std::string("\x7F"
                   "ELF\0",
                   5),
       0},
      {"ELF cut after the magic",
       "\x7F"
       "ELF",
       0},
      {"PE i386", test::peLibraryStart(32), 32},
      {"PE x86-64", test::peLibraryStart(64), 64},
      {"PE ARM64", withMachine(test::peLibraryStart(64), 0xAA64), 64},
      {"PE of another machine", withMachine(test::peLibraryStart(64), 0x01C4), 0},
      {"PE cut inside the header", test::peLibraryStart(64).substr(0, 0x85), 0},
      {"PE header beyond the bytes read", peWithHeaderAt(0x10000, 0x100), 0},
      {"PE header offset at the largest value", peWithHeaderAt(0xFFFFFFFF, 0x100), 0},
      {"DOS program without a PE header", peWithHeaderAt(0x80, 0x100), 0},
      {"cut inside the DOS header", "MZ", 0},
      {"a script", "#!/bin/sh\n", 0},
      {"empty", "", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(libraryBitsOf(c.start), c.bits) << c.name;
  }
}

// An empty string when the sizes agree; otherwise the message names the library's size first. A
// 32-bit library under a 64-bit launcher, for example, gives "32-bit library, this launcher is
// 64-bit".
TEST(LibraryBitness, AMismatchNamesBothWordSizes) {
  test::TempFolder folder;
  for (const int bits : {32, 64}) {
    for (const std::string& start : {test::elfLibraryStart(bits), test::peLibraryStart(bits)}) {
      // One file is rewritten for each start, so every pass reads only the bytes just written.
      const std::string library = folder.file("library");
      test::writeFile(library, start);
      for (const int launcherBits : {32, 64}) {
        const std::string expected =
            bits == launcherBits ? ""
                                 : std::to_string(bits) + "-bit library, this launcher is " +
                                       std::to_string(launcherBits) + "-bit";
        EXPECT_EQ(bitnessMismatch(library, launcherBits), expected)
            << bits << "-bit library, " << launcherBits << "-bit launcher";
      }
    }
  }
}

// Without a size argument the check uses kLauncherBits; the test JVM library matches it, and the
// other size gives the message.
TEST(LibraryBitness, TheTestJvmLibraryIsTheLaunchersOwn) {
  test::TempFolder folder;
  const std::string library = test::installTestRuntime(folder.path() / "jre", "");
  EXPECT_EQ(bitnessMismatch(library), "");
  const int otherBits = kLauncherBits == 64 ? 32 : 64;
  EXPECT_EQ(bitnessMismatch(library, otherBits), std::to_string(kLauncherBits) +
                                                     "-bit library, this launcher is " +
                                                     std::to_string(otherBits) + "-bit");
}

// When nothing can be read, from an empty file, a missing path or a folder, the result is no
// mismatch.
TEST(LibraryBitness, AFileThatSaysNothingIsNoMismatch) {
  test::TempFolder folder;
  test::writeFile(folder.file("empty"), "");
  EXPECT_EQ(bitnessMismatch(folder.file("empty")), "");
  EXPECT_EQ(bitnessMismatch(folder.file("missing")), "");
  EXPECT_EQ(bitnessMismatch(folder.path().string()), "");  // a folder
}

}  // namespace
}  // namespace zemra
