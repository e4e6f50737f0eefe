// Reading a file that the launcher did not make, its start or all of it in pieces: only a
// regular file is read, never more than asked, and nothing waits on a pipe or a device.
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_support.h"

namespace zemra {
namespace {

TEST(ReadFileStart, ReadsARegularFileUpToTheLimit) {
  test::TempFolder folder;
  test::writeFile(folder.file("release"), "JAVA_VERSION=\"17\"\n");
  std::string bytes;
  platform::SystemError error;
  ASSERT_TRUE(platform::readFileStart(folder.file("release"), 4, bytes, error)) << error.text;
  EXPECT_EQ(bytes, "JAVA");
  ASSERT_TRUE(platform::readFileStart(folder.file("release"), 4096, bytes, error)) << error.text;
  EXPECT_EQ(bytes, "JAVA_VERSION=\"17\"\n");
}

TEST(FileReading, RefusesWhatIsNoRegularFile) {
  test::TempFolder folder;
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), folder.path().string()}) {
    std::string bytes = "left over";
    platform::SystemError error;
    EXPECT_FALSE(platform::readFileStart(path, 64, bytes, error)) << path;
    EXPECT_EQ(bytes, "") << path;
    EXPECT_NE(error.text, "") << path;
    error = {};
    bool taken = false;
    EXPECT_FALSE(platform::readFileInPieces(
        path, 64, [&taken](std::string_view) { taken = true; }, error))
        << path;
    EXPECT_FALSE(taken) << path;
    EXPECT_NE(error.text, "") << path;
  }
}

}  // namespace
}  // namespace zemra
