// Stamping an executable image: where the new resource section goes, what is kept, that the
// same inputs give the same bytes, and what is refused; then the files the tool reads and
// writes.
#include "unit/stamp_image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "stamp/pe_image.h"
#include "stamp/stamp.h"
#include "support/test_support.h"

namespace zemra {
namespace {

using stamp::Resource;
using stamp::ResourceId;

// A 48-byte PNG image; the stamp's images append text to it so each differs.
const std::string kPng = "\x89PNG\r\n\x1a\n" + std::string(40, 'n');

// Three icon images with distinct data and a version resource given as ready bytes, so tests find
// both verbatim in the result.
stamp::Stamp applicationStamp() {
  stamp::Stamp result;
  result.icon = {
      {16, 16, 0, 1, 32, kPng}, {32, 32, 0, 1, 32, kPng + "32"}, {0, 0, 0, 1, 32, kPng + "256"}};
  result.versionResource = "the application's version";
  return result;
}

// The image's layout and resources, read back.
struct ReadBack {
  stamp::ImageLayout layout;
  std::vector<Resource> resources;

  // Failures are recorded without stopping, so a bad image leaves resources empty and find returns
  // null.
  explicit ReadBack(const std::string& image) {
    std::string problem;
    EXPECT_TRUE(stamp::readImageLayout(image, layout, problem)) << problem;
    EXPECT_TRUE(stamp::readImageResources(image, layout, resources, problem)) << problem;
  }

  // First resource with that type number and name, whatever its language.
  const Resource* find(std::uint16_t type, ResourceId name) const {
    for (const Resource& resource : resources) {
      if (resource.type == ResourceId::of(type) && resource.name == name) return &resource;
    }
    return nullptr;
  }
};

// Reads a little-endian 32-bit field for comparison against expected values.
std::uint32_t fieldAt(const std::string& image, std::size_t offset) {
  std::uint32_t value = 0;
  readU32(image, offset, value);
  return value;
}

// Records a failure through EXPECT rather than stopping, so the caller still gets an image to
// compare.
std::string stamped(const std::string& launcher, const stamp::Stamp& stamp = applicationStamp()) {
  std::string image;
  std::string problem;
  EXPECT_TRUE(stamp::stampedImage(launcher, stamp, image, problem)) << problem;
  return image;
}

// Runs each test over every image shape instantiated below.
class StampImage : public testing::TestWithParam<test::ImageShape> {};

TEST_P(StampImage, ReplacesIconVersionAndManifestAndKeepsTheRest) {
  const std::string launcher = test::syntheticImage(test::launcherResources(), GetParam());
  const std::string image = stamped(launcher);
  const ReadBack back(image);
  // Icon group 1 lists the three new images; group 2 and its image are as they were.
  std::vector<std::uint16_t> ids;
  ASSERT_NE(back.find(14, ResourceId::of(1)), nullptr);
  ASSERT_TRUE(stamp::iconIdsOfGroup(back.find(14, ResourceId::of(1))->data, ids));
  // The launcher's images 1 and 2 belong to groups 1 and 2; group 2 keeps image 2, so the new
  // images take 1 and then the next free ids 3 and 4.
  EXPECT_EQ(ids, (std::vector<std::uint16_t>{1, 3, 4}));
  // The third new image, kPng + "256", is stored under id 4.
  EXPECT_EQ(back.find(3, ResourceId::of(4))->data, kPng + "256");
  EXPECT_EQ(back.find(3, ResourceId::of(2))->data, "\x89PNG\r\n\x1a\n" + std::string(24, 'p'));
  EXPECT_EQ(back.find(16, ResourceId::of(1))->data, "the application's version");
  EXPECT_EQ(back.find(5, ResourceId::of(201))->data, "dialog 201");
  EXPECT_EQ(back.find(6, ResourceId::of(13))->data, "strings 13");
  EXPECT_EQ(back.find(24, ResourceId::of(1))->data,
            test::launcherResources().back().data);  // no code page asked for
  // Two more than before: three images replace one in group 1.
  EXPECT_EQ(back.resources.size(), test::launcherResources().size() + 2);
  // The resource section is the last, the image's size and checksum match it, and the code
  // before it is as it was.
  const stamp::Section& last = back.layout.sections.back();
  EXPECT_EQ(last.virtualAddress, back.layout.resourceAddress);
  // The image size is the last section's end rounded up to a page.
  EXPECT_EQ(fieldAt(image, test::kOptionalHeader + 56),
            alignedUp(last.virtualAddress + last.virtualSize, test::kPage));
  EXPECT_EQ(fieldAt(image, stamp::checksumFieldOf(test::kOptionalHeader)),
            stamp::imageChecksum(image, stamp::checksumFieldOf(test::kOptionalHeader)));
  // The code section's 0x200 bytes at file offset 0x400 are untouched.
  EXPECT_EQ(image.substr(test::kHeadersSize, 0x200), launcher.substr(test::kHeadersSize, 0x200));
  // The same inputs give the same bytes, also from the stamped image.
  EXPECT_EQ(stamped(launcher), image);
  // Stamping a stamped image with the same stamp changes nothing.
  EXPECT_EQ(stamped(image), image);
}

TEST_P(StampImage, PutsTheUtf8CodePageIntoTheManifestAndTakesItOut) {
  stamp::Stamp utf8 = applicationStamp();
  utf8.utf8CodePage = true;
  const std::string image =
      stamped(test::syntheticImage(test::launcherResources(), GetParam()), utf8);
  const std::string manifest = ReadBack(image).find(24, ResourceId::of(1))->data;
  // The element goes on its own line after the last child of windowsSettings, at that child's
  // indentation.
  EXPECT_TRUE(test::contains(
      manifest,
      "      <x/>\n      " + std::string(stamp::kUtf8CodePageElement) + "\n    </windowsSettings>"))
      << manifest;
  // A second stamp with the flag does not add the element twice.
  EXPECT_EQ(stamped(image, utf8), image);
  // Stamping without the flag removes it, leaving the manifest as the launcher had it.
  EXPECT_EQ(ReadBack(stamped(image)).find(24, ResourceId::of(1))->data,
            test::launcherResources().back().data);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StampImage,
    testing::Values(test::ImageShape{true, true, ""}, test::ImageShape{false, true, ""},
                    test::ImageShape{true, false, ""},
                    test::ImageShape{true, true, std::string(36, 's') + "strings"}),
    [](const testing::TestParamInfo<test::ImageShape>& shape) {
      // Gives names such as WideRelocationsAfter or WideRelocationsAfterWithSymbols, one per
      // shape.
      return std::string(shape.param.wide ? "Wide" : "Narrow") +
             (shape.param.relocationsAfter ? "RelocationsAfter" : "ResourcesLast") +
             (shape.param.symbolTable.empty() ? "" : "WithSymbols");
    });

TEST(StampImagePlace, AddsASectionAfterTheRelocationsAndRenamesTheOldOne) {
  // Relocations follow the resources, so the resource section cannot grow in place.
  const std::string launcher =
      test::syntheticImage(test::launcherResources(), {true, true, "SYMBOLS"});
  const std::string image = stamped(launcher);
  const ReadBack back(image);
  ASSERT_EQ(back.layout.sections.size(), 4U);
  // The old section keeps its header under a new name, and the new section takes the fourth
  // header.
  EXPECT_EQ(image.substr(back.layout.sections[1].header, 8), ".oldrsrc");
  EXPECT_EQ(image.substr(back.layout.sections[3].header, 8), std::string(".rsrc\0\0\0", 8));
  // The old section's bytes and the relocations are where they were.
  const stamp::Section& relocations = back.layout.sections[2];
  EXPECT_EQ(image.substr(relocations.rawPointer, 11), "relocations");
  // The old resource data at file offset 0x600 is neither moved nor cleared.
  EXPECT_EQ(image.substr(0x600, 0x200), launcher.substr(0x600, 0x200));
  // The symbol table follows the new section's data, and its pointer with it.
  const stamp::Section& resources = back.layout.sections[3];
  // The file header's symbol table pointer moves with the table to just after the new section's
  // raw data.
  EXPECT_EQ(fieldAt(image, test::kPeHeader + 12), resources.rawPointer + resources.rawSize);
  EXPECT_TRUE(image.ends_with("SYMBOLS"));
}

TEST(StampImagePlace, WritesALastResourceSectionInItsPlace) {
  const std::string launcher = test::syntheticImage(test::launcherResources(), {true, false, ""});
  const ReadBack back(stamped(launcher));
  ASSERT_EQ(back.layout.sections.size(), 2U);
  // With resources last, the new section is written over the old one at 0x600 and keeps address
  // 0x2000.
  EXPECT_EQ(back.layout.sections[1].rawPointer, 0x600U);
  EXPECT_EQ(back.layout.resourceAddress, 2 * test::kPage);
}

TEST(StampImageRefusal, RefusesWhatItCannotStamp) {
  const std::vector<Resource> all = test::launcherResources();
  // The full launcher image without any resource of the given type.
  const auto without = [&](std::uint16_t type) {
    std::vector<Resource> some;
    for (const Resource& r : all) {
      if (r.type != ResourceId::of(type)) some.push_back(r);
    }
    return test::syntheticImage(some);
  };
  std::string wrongMarker = test::syntheticImage([&] {
    std::vector<Resource> some = all;
    // Index 4 is the marker resource, so only its text differs.
    some[4].data = "Another launcher";
    return some;
  }());
  std::string signedImage = test::syntheticImage(all);
  // In the wide header the directories start at +112; giving the fifth directory a size marks the
  // image as signed, as the case below expects.
  putU32(signedImage, test::kOptionalHeader + 112 + 4 * 8 + 4, 0x800);
  std::string noRoom = test::syntheticImage(all);
  // A non-zero byte where a fourth section header would go, just after the three present ones.
  noRoom[test::kOptionalHeader + 240 + 3 * 40] = 'x';  // where the new section header goes
  std::string cutShort = test::syntheticImage(all);
  // 0x700 keeps the headers and code but cuts into the resource data that starts at 0x600.
  cutShort.resize(0x700);
  std::string badAlignment = test::syntheticImage(all);
  // 0x300 is no power of two.
  putU32(badAlignment, test::kOptionalHeader + 36, 0x300);
  std::string overlapping = test::syntheticImage(all);
  // The second header's address 0x1100 falls inside .text, which spans 0x1000 to 0x1200.
  putU32(overlapping, test::kOptionalHeader + 240 + 40 + 12, 0x1100);
  const struct {
    const char* name;
    std::string launcher;
    const char* problem;
  } cases[] = {
      {"not an executable", "#!/bin/sh\necho hello\n", "not a Windows executable"},
      {"no resources", test::syntheticImage({}), "not a Zemra launcher"},
      {"no marker", without(10), "not a Zemra launcher"},
      {"another marker text", wrongMarker, "not a Zemra launcher"},
      {"no manifest", without(24), "lacks the launcher's icon, version or manifest"},
      {"no icon group", without(14), "lacks the launcher's icon, version or manifest"},
      {"signed", signedImage, "it is signed: stamp the unsigned launcher"},
      {"no room for a section header", noRoom, "no room for one more section"},
      {"cut short", cutShort, "outside the file"},
      {"bad file alignment", badAlignment, "alignments"},
      {"sections overlapping", overlapping, "overlap"},
  };
  for (const auto& c : cases) {
    std::string image;
    std::string problem;
    // Each case must fail and name its problem.
    EXPECT_FALSE(stamp::stampedImage(c.launcher, applicationStamp(), image, problem)) << c.name;
    EXPECT_TRUE(test::contains(problem, c.problem)) << c.name << ": " << problem;
  }
}

// Each test gets a folder holding a freshly built launcher and a request that turns it into
// app.exe there.
class StampFiles : public testing::Test {
 protected:
  StampFiles() {
    test::writeFile(launcher_, test::syntheticImage(test::launcherResources()));
    request_.launcher = launcher_;
    request_.output = folder_.file("app.exe");
  }

  // The folder's file names.
  std::vector<std::string> files() const {
    // Sorted, so comparisons do not depend on the order the directory lists its files.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempFolder folder_;
  // Declared after folder_ so folder_ exists when this initializer runs; reordering the members
  // would break it.
  const std::string launcher_ = folder_.file("zemra.exe");
  stamp::StampRequest request_;
};

TEST_F(StampFiles, WritesTheCopyAndNothingElse) {
  request_.texts = {{"ProductName", "App"}};
  std::string problem;
  // Only app.exe is added to the folder.
  ASSERT_TRUE(stamp::stampLauncher(request_, problem)) << problem;
  EXPECT_EQ(files(), (std::vector<std::string>{"app.exe", "zemra.exe"}));
  const ReadBack back(test::readFile(request_.output));
  const std::string version = back.find(16, ResourceId::of(1))->data;
  // OriginalFilename and InternalName, from the output's name.
  std::string utf16;
  // "app.exe" as UTF-16 little-endian: each ASCII character followed by a zero byte.
  for (const char c : std::string("app.exe")) utf16 += std::string{c, '\0'};
  EXPECT_TRUE(test::contains(version, utf16));
}

TEST_F(StampFiles, RefusesAndWritesNothing) {
  // Files the cases below point at, which must also survive every refusal.
  test::writeFile(folder_.file("notes.txt"), "notes");
  test::writeFile(folder_.file("empty.ico"), "");
  const struct {
    const char* name;
    std::string output;
    std::string icon;
    std::vector<stamp::VersionString> texts;
    const char* problem;
  } cases[] = {
      {"the launcher itself", launcher_, "", {}, "is the launcher itself"},
      {"the launcher by another spelling",
       folder_.file("./sub/../zemra.exe"),
       "",
       {},
       "is the launcher itself"},
      {"no icon file", folder_.file("app.exe"), folder_.file("app.ico"), {}, "cannot be read"},
      {"not an icon file",
       folder_.file("app.exe"),
       folder_.file("notes.txt"),
       {},
       "not an icon file"},
      {"an empty icon file",
       folder_.file("app.exe"),
       folder_.file("empty.ico"),
       {},
       "not an icon file"},
      {"texts too long",
       folder_.file("app.exe"),
       "",
       {{"CompanyName", std::string(40000, 'c')}},
       "65535"},
      {"text not UTF-8", folder_.file("app.exe"), "", {{"CompanyName", "\xFF\xFE"}}, "not UTF-8"},
  };
  // Created so the path through "sub" resolves to the launcher.
  std::filesystem::create_directory(folder_.path() / "sub");
  for (const auto& c : cases) {
    // A copy per case, so each starts from the fixture's request.
    stamp::StampRequest request = request_;
    request.output = c.output;
    if (!c.icon.empty()) request.iconFile = c.icon;
    request.texts = c.texts;
    std::string problem;
    EXPECT_FALSE(stamp::stampLauncher(request, problem)) << c.name;
    EXPECT_TRUE(test::contains(problem, c.problem)) << c.name << ": " << problem;
    // After a refusal the folder holds just what it held before: no output and no partial file.
    EXPECT_EQ(files(), (std::vector<std::string>{"empty.ico", "notes.txt", "sub", "zemra.exe"}))
        << c.name;
  }
  // The launcher's bytes are unchanged by all the attempts.
  EXPECT_EQ(test::readFile(launcher_), test::syntheticImage(test::launcherResources()));
}

}  // namespace
}  // namespace zemra
