// Whether two names lead to one file: what lets both standard streams share one open file.
// A folder's names in the order the file system lists them: what a class path wildcard takes.
// A file read in pieces through one buffer: what the startup cache's checksum reads.
// A file read whole up to a limit: what release files, argument files and the INI files take.
// A file's stamp, its time on the system clock: what times the startup cache's assembler.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/platform_names.h"
#include "support/test_support.h"

namespace zemra {
namespace {

TEST(SameFile, FollowsEverySpellingOfOneFileAndNothingElse) {
  test::TempFolder folder;
  const std::string separator(1, test::kPathSeparator);
  const std::string file = folder.file("both.log");
  test::writeFile(file, "");
  test::writeFile(folder.file("other.log"), "");
  struct Case {
    std::string second;
    bool same;
  };
  const Case cases[] = {
      {file, true},
      {folder.path().string() + separator + "." + separator + "both.log", true},
      {folder.file("other.log"), false},
      {folder.file("missing.log"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::sameFile(file, c.second), c.same) << c.second;
  EXPECT_FALSE(platform::sameFile(folder.file("missing.log"), folder.file("missing.log")));
}

TEST(RegularFileStamp, GivesTheSizeAndTheModificationTimeOnTheSystemClock) {
  test::TempFolder folder;
  const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
  test::writeFile(folder.file("stamped"), "12345");
  const auto after = std::chrono::system_clock::now() + std::chrono::seconds(2);
  platform::FileStamp stamp;
  ASSERT_TRUE(platform::regularFileStamp(folder.file("stamped"), stamp));
  EXPECT_EQ(stamp.size, 5U);
  EXPECT_GE(stamp.modified, before.time_since_epoch());
  EXPECT_LE(stamp.modified, after.time_since_epoch());
  EXPECT_FALSE(platform::regularFileStamp(folder.path().string(), stamp));
  EXPECT_FALSE(platform::regularFileStamp(folder.file("missing"), stamp));
}

TEST(ListFolder, GivesEveryEntryInTheFileSystemsOrder) {
  test::TempFolder folder;
  for (const char* name : {"b.jar", "a.JAR", ".hidden", "notes.txt"}) {
    test::writeFile(folder.file(name), "");
  }
  std::filesystem::create_directory(folder.path() / "sub.jar");
  std::vector<std::string> expected;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    expected.push_back(entry.path().filename().string());
  }
  std::vector<std::string> names;
  platform::SystemError error;
  ASSERT_TRUE(platform::listFolder(folder.path().string(), names, error)) << error.text;
  EXPECT_EQ(names, expected);
  // The folder spelled with its final separator lists the same.
  ASSERT_TRUE(platform::listFolder(folder.file(""), names, error)) << error.text;
  EXPECT_EQ(names, expected);

  EXPECT_FALSE(platform::listFolder(folder.file("missing"), names, error));
  EXPECT_NE(error.code, 0);
  EXPECT_FALSE(platform::listFolder(folder.file("notes.txt"), names, error));
  EXPECT_TRUE(names.empty());
}

TEST(ReadFileInPieces, HandsOverTheWholeFileInOrderInPiecesOfAtMostTheSize) {
  test::TempFolder folder;
  const std::string bytes = "0123456789abcdefghij";
  test::writeFile(folder.file("file"), bytes);
  platform::SystemError error;
  for (const std::size_t pieceSize :
       {std::size_t{1}, std::size_t{3}, std::size_t{20}, std::size_t{64}}) {
    std::vector<std::string> pieces;
    ASSERT_TRUE(platform::readFileInPieces(
        folder.file("file"), pieceSize,
        [&pieces](std::string_view piece) { pieces.emplace_back(piece); }, error))
        << error.text;
    std::string joined;
    for (const std::string& piece : pieces) {
      EXPECT_LE(piece.size(), pieceSize);
      EXPECT_FALSE(piece.empty());
      joined += piece;
    }
    EXPECT_EQ(joined, bytes) << pieceSize;
    EXPECT_EQ(pieces.size(), (bytes.size() + pieceSize - 1) / pieceSize) << pieceSize;
  }
  test::writeFile(folder.file("empty"), "");
  bool taken = false;
  ASSERT_TRUE(platform::readFileInPieces(
      folder.file("empty"), 8, [&taken](std::string_view) { taken = true; }, error));
  EXPECT_FALSE(taken);
  EXPECT_FALSE(platform::readFileInPieces(
      folder.file("missing"), 8, [&taken](std::string_view) { taken = true; }, error));
  EXPECT_NE(error.code, 0);
  EXPECT_FALSE(platform::readFileInPieces(
      folder.path().string(), 8, [&taken](std::string_view) { taken = true; }, error));
  EXPECT_FALSE(taken);
}

TEST(ReadWholeFile, TakesAFileUpToTheLimitAndRefusesALargerOneWhole) {
  test::TempFolder folder;
  const struct {
    const char* name;
    std::string content;
    std::size_t limit;
    bool taken;
  } cases[] = {
      {"empty", "", 0, true},
      {"shorter than the limit", "JAVA_VERSION=\"17\"", 64, true},
      {"as long as the limit", "0123456789", 10, true},
      {"one byte beyond the limit", "0123456789a", 10, false},
      {"far beyond the limit", std::string(100000, 'x'), 16, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile(folder.file("file"), c.content);
    std::string bytes = "left over";
    platform::SystemError error;
    EXPECT_EQ(platform::readWholeFile(folder.file("file"), c.limit, bytes, error), c.taken);
    EXPECT_EQ(bytes, c.taken ? c.content : "");
    EXPECT_EQ(platform::isFileTooLarge(error), !c.taken);
    if (!c.taken) {
      EXPECT_EQ(error.text, "larger than " + std::to_string(c.limit) + " bytes");
    }
  }
  std::string bytes;
  platform::SystemError error;
  EXPECT_FALSE(platform::readWholeFile(folder.file("missing"), 64, bytes, error));
  EXPECT_FALSE(platform::isFileTooLarge(error));
  EXPECT_FALSE(platform::readWholeFile(folder.path().string(), 64, bytes, error));
  EXPECT_FALSE(platform::isFileTooLarge(error));
}

// What a file gains after it was opened: a read at a place ends where the file ended then; a
// read from the start goes on, and a whole read refuses a file that grew past its limit.
TEST(ReadOnlyFile, ReadsAtAPlaceWhatItHeldWhenOpenedAndFromTheStartWhatItHasNow) {
  test::TempFolder folder;
  test::writeFile(folder.file("file"), "0123456789");
  platform::ReadOnlyFile file;
  platform::SystemError error;
  ASSERT_TRUE(file.open(folder.file("file"), error)) << error.text;
  std::ofstream(folder.file("file"), std::ios::binary | std::ios::app) << "abcde";
  EXPECT_EQ(file.size(), 10u);
  std::string bytes;
  ASSERT_TRUE(file.readAt(6, 64, bytes, error)) << error.text;
  EXPECT_EQ(bytes, "6789");
  ASSERT_TRUE(file.readAt(10, 64, bytes, error)) << error.text;
  EXPECT_EQ(bytes, "");
  ASSERT_TRUE(file.readStart(64, bytes, error)) << error.text;
  EXPECT_EQ(bytes, "0123456789abcde");
  ASSERT_TRUE(file.readWhole(15, bytes, error)) << error.text;
  EXPECT_EQ(bytes, "0123456789abcde");
  EXPECT_FALSE(file.readWhole(12, bytes, error));
  EXPECT_TRUE(platform::isFileTooLarge(error));
  EXPECT_EQ(bytes, "");

  platform::ReadOnlyFile closed;
  EXPECT_FALSE(closed.readAt(0, 4, bytes, error));
  EXPECT_EQ(error.text, "no file open");
}

}  // namespace
}  // namespace zemra
