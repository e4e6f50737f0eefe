// The main jar's manifest: the zip directory, the entry inflated by zlib, and the manifest's
// lines read as the runtime reads them (measured with `java -jar` on OpenJDK 17 and Temurin 25).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "jar/manifest.h"
#include "jar/zip_archive.h"
#include "support/test_support.h"
#include "support/zip_writer.h"

namespace zemra {
namespace {

using test::zipOf;

// Each case is a manifest text and what reading it must give. A non-null mainClass is the
// Main-Class value expected after a successful read, and an empty one means the read succeeds but
// the main section names no class. A null mainClass means the read fails.
struct ManifestCase {
  const char* name;
  std::string text;
  const char* mainClass;  // null: the text is refused, with a reason that holds `refusal`
  const char* refusal = "";
};

// The length cases trace the 511-byte line limit: "X-L: " is 5 bytes, so 506 more make a 511-byte
// second line that is read, and 507 make 512, which is refused. Names pass at 70 bytes and fail at
// 71. The last case gives its length, 25, so the string keeps the NUL a plain literal would end at
// and stops right after the line end that follows the 0xFF byte.
const ManifestCase kManifestCases[] = {
    {"CrLf", "Manifest-Version: 1.0\r\nMain-Class: App\r\n\r\n", "App"},
    {"CrAlone", "Manifest-Version: 1.0\rMain-Class: App\r\r", "App"},
    {"LastLineWithoutLineEndIsNotRead", "Manifest-Version: 1.0\nMain-Class: App", ""},
    {"ContinuationJoined", "Main-Class: A\n pp\n\n", "App"},
    {"NameInAnyCase", "main-class: App\n\n", "App"},
    {"LaterValueWins", "Main-Class: Nope\nMain-Class: App\n\n", "App"},
    {"BlanksKeptForTheTrim", "Main-Class:  App \n\n", " App "},
    {"OnlyTheMainSectionCounts", "Manifest-Version: 1.0\n\nName: x\nMain-Class: App\n\n", ""},
    {"SectionsAfterBlankLines", "Main-Class: App\n\n\n\nName: a\nX: b\n\n", "App"},
    {"LineOf511Bytes", "Main-Class: App\nX-L: " + std::string(506, 'a') + "\n\n", "App"},
    {"LineOf512Bytes", "Main-Class: App\nX-L: " + std::string(507, 'a') + "\n\n", nullptr,
     "line 2 is longer than 511 bytes"},
    {"NameOf70", "Main-Class: App\n" + std::string(70, 'X') + ": v\n\n", "App"},
    {"NameOf71", "Main-Class: App\n" + std::string(71, 'X') + ": v\n\n", nullptr, "line 2"},
    {"NoBlankAfterColon", "Main-Class:App\n\n", nullptr, "line 1 is no"},
    {"NoColon", "Main-Class App\n\n", nullptr, "line 1 is no"},
    {"BlankInName", "Main Class: App\n\n", nullptr, "line 1 is no"},
    {"EmptyName", "Main-Class: App\n: v\n\n", nullptr, "line 2 is no"},
    {"ContinuationFirst", " cont\nMain-Class: App\n\n", nullptr, "line 1 continues no"},
    {"BlankFirstLine", "\nMain-Class: App\n\n", nullptr, "line 2 starts a section"},
    {"SectionWithoutName", "Main-Class: App\n\nX-A: b\n\n", nullptr, "line 3 starts a section"},
    {"DamagedSectionLine", "Main-Class: App\n\nName: a\nX A: b\n\n", nullptr, "line 4 is no"},
    {"LastSectionLineWithoutLineEnd", "Main-Class: App\n\nName: x", "App"},
    {"NulAndBytesBeyondUtf8", std::string("Main-Class: App\nX-A: a\0\xff\n\n", 25), "App"},
};

class ManifestText : public testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestText, ReadsAsTheRuntimeReadsIt) {
  const ManifestCase& c = GetParam();
  Manifest manifest;
  std::string reason;
  const bool read = Manifest::parse(c.text, manifest, reason);
  // The outcome must match the case before anything else is checked, and a failure prints the
  // reason the parser gave.
  ASSERT_EQ(read, c.mainClass != nullptr) << reason;
  if (read) {
    // value_or turns a missing Main-Class into the empty string, which the cases use for texts
    // that read but name no class.
    EXPECT_EQ(manifest.value("Main-Class").value_or(""), c.mainClass);
  } else {
    // Only part of the reason is matched, such as the line number and the start of the complaint.
    EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, ManifestText, testing::ValuesIn(kManifestCases), test::CaseName());

TEST(ManifestValue, TrimsAsTheRuntimeTakesAClassName) {
  // Blanks, tabs and a carriage return go from both ends, and a value of blanks alone becomes
  // empty.
  EXPECT_EQ(trimmedValue(" \t App \r"), "App");
  EXPECT_EQ(trimmedValue("  "), "");
}

// ---- the archive ----------------------------------------------------------------------------

EntryLookup readEntry(const std::string& archive, std::string& bytes, std::string& reason,
                      std::size_t limit = 1 << 20) {
  // Serves reads from the in-memory archive. substr shortens a read that runs past the end, and an
  // offset at or past the end gives an empty piece while still reporting success, so the reader
  // under test must notice short data itself.
  const ArchiveReader read = [&archive](std::uint64_t offset, std::size_t length,
                                        std::string& piece, std::string&) {
    piece = offset < archive.size() ? archive.substr(static_cast<std::size_t>(offset), length)
                                    : std::string();
    return true;
  };
  // The limit defaults to 1 << 20, that is 1048576 bytes, the figure the refusal reasons below
  // name.
  return readArchiveEntry(read, archive.size(), "META-INF/MANIFEST.MF", limit, bytes, reason);
}

const std::string kManifest = "Manifest-Version: 1.0\nMain-Class: App\n\n";

TEST(JarArchive, FindsTheManifestStoredDeflatedAndBehindAScript) {
  // Methods 0 and 8 are the zip standard's stored and deflated. The prefix puts a shell script
  // before the archive, so the entry must be found from the archive's end rather than its start.
  for (const std::uint16_t method : {std::uint16_t{0}, std::uint16_t{8}}) {
    for (const std::string prefix : {"", "#!/bin/sh\nexec java -jar \"$0\"\n"}) {
      const std::string archive = zipOf(
          {{"App.class", "classes", method}, {"META-INF/MANIFEST.MF", kManifest, method}}, prefix);
      std::string bytes;
      std::string reason;
      EXPECT_EQ(readEntry(archive, bytes, reason), EntryLookup::Found) << reason;
      EXPECT_EQ(bytes, kManifest) << method << prefix;
    }
  }
}

TEST(JarArchive, NamesTheEntryExactly) {
  std::string bytes;
  std::string reason;
  // The lower-case name gives Missing because entry names match byte for byte.
  EXPECT_EQ(readEntry(zipOf({{"meta-inf/manifest.mf", kManifest}}), bytes, reason),
            EntryLookup::Missing);
}

// Damaged and hostile archives are refused with a reason, never read beyond their end.
TEST(JarArchive, RefusesDamagedAndHostileArchives) {
  const std::string whole = zipOf({{"META-INF/MANIFEST.MF", kManifest}});
  std::string directoryBeyondTheEnd = whole;
  // The changed offset byte makes the directory the end record names fall outside the archive.
  directoryBeyondTheEnd[directoryBeyondTheEnd.size() - 6] = '\x7f';  // the directory's offset
  std::string deflateDamaged = zipOf({{"META-INF/MANIFEST.MF", std::string(3000, 'x')}});
  // 30 is the fixed size of a zip local header and 20 the length of the entry name, so the index
  // lands in the entry's compressed data.
  deflateDamaged[30 + 20] = '\xff';
  // The zip bomb's 50 MiB of zeros must be stopped while inflating, and the stored 2 MiB entry is
  // refused as larger than the limit; both are measured against the 1048576-byte limit.
  const struct {
    const char* name;
    std::string archive;
    const char* reason;
  } cases[] = {
      {"empty", "", "no zip archive"},
      {"cut short", whole.substr(0, whole.size() - 30), "no zip archive"},
      {"directory beyond the end", directoryBeyondTheEnd, "no zip archive"},
      {"encrypted", zipOf({{"META-INF/MANIFEST.MF", kManifest, 8, 1}}), "encrypted"},
      {"unknown method", zipOf({{"META-INF/MANIFEST.MF", kManifest, 12}}), "method 12"},
      {"damaged deflate data", deflateDamaged, "compressed data"},
      {"zip bomb", zipOf({{"META-INF/MANIFEST.MF", std::string(50 << 20, '\0')}}),
       "inflates to more than 1048576 bytes"},
      {"stored beyond the limit", zipOf({{"META-INF/MANIFEST.MF", std::string(2 << 20, 'a'), 0}}),
       "larger than 1048576 bytes"},
  };
  // Every refusal must also leave bytes empty, so a caller never sees part of an entry.
  for (const auto& c : cases) {
    std::string bytes;
    std::string reason;
    EXPECT_EQ(readEntry(c.archive, bytes, reason), EntryLookup::Refused) << c.name;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    EXPECT_TRUE(bytes.empty()) << c.name;
  }
}

}  // namespace
}  // namespace zemra
