// The stamp tool's formats: icon files, version numbers, the version resource, the resource
// tree, and its command line.
#include <gtest/gtest.h>

#include "platform/little_endian.h"
#include "platform/text.h"
#include "stamp/icon_file.h"
#include "stamp/resource_tree.h"
#include "stamp/stamp_command.h"
#include "stamp/version_resource.h"
#include "support/test_support.h"
#include "unit/stamp_image.h"

namespace zemra {
namespace {

using stamp::Resource;
using stamp::ResourceId;

// The PNG file signature followed by eight filler bytes, enough for the reader to tell a PNG
// image.
const std::string kPng = "\x89PNG\r\n\x1a\n" + std::string(8, 'p');
// Four bytes holding the little-endian value 0x28, how a bitmap image's header begins, then
// filler; the length argument keeps the zero bytes at which the literal would otherwise end.
const std::string kBitmap = std::string("\x28\0\0\0", 4) + std::string(44, 'b');

// An icon file of `images`, each with the size, bit count and offset its entry says.
std::string iconFile(const std::vector<std::string>& images) {
  // Icon directory header: a zero word, the type 1, then the image count.
  std::string file;
  appendU16(file, 0);
  appendU16(file, 1);
  appendU16(file, static_cast<std::uint16_t>(images.size()));
  // Image data starts right after the 6-byte header and the 16-byte entries: for two images at 6 +
  // 32 = 38, and the second at 38 plus the first's size.
  std::size_t offset = 6 + 16 * images.size();
  for (std::size_t index = 0; index < images.size(); ++index) {
    // Width and height are 16, 32, ... by position, so tests can tell which entry an image came
    // from.
    file += static_cast<char>(16 * (index + 1));
    file += static_cast<char>(16 * (index + 1));
    // Two zero bytes, then one plane and a bit count of 32.
    file += std::string(2, '\0');
    appendU16(file, 1);
    appendU16(file, 32);
    appendU32(file, static_cast<std::uint32_t>(images[index].size()));
    appendU32(file, static_cast<std::uint32_t>(offset));
    offset += images[index].size();
  }
  for (const std::string& image : images) file += image;
  return file;
}

TEST(StampIconFile, GivesEveryImageWithItsEntry) {
  std::vector<stamp::IconImage> images;
  std::string problem;
  // With kPng of 16 bytes and kBitmap of 48, the entries point at offsets 38 and 54.
  ASSERT_TRUE(stamp::readIconFile(iconFile({kPng, kBitmap}), images, problem)) << problem;
  ASSERT_EQ(images.size(), 2U);
  EXPECT_EQ(images[0].data, kPng);
  EXPECT_EQ(images[0].width, 16);
  EXPECT_EQ(images[1].data, kBitmap);
  EXPECT_EQ(images[1].height, 32);
  EXPECT_EQ(images[1].bitCount, 32);
  // The group resource lists them under the numbers given.
  std::vector<std::uint16_t> ids;
  // The group built from the images and the ids 7 and 9 must name exactly those ids, in that
  // order, when read back.
  ASSERT_TRUE(stamp::iconIdsOfGroup(stamp::iconGroupResource(images, {7, 9}), ids));
  EXPECT_EQ(ids, (std::vector<std::uint16_t>{7, 9}));
}

TEST(StampIconFile, RefusesWhatIsNoIconFile) {
  std::string wrongType = iconFile({kPng});
  // Offset 2 is the header's type word.
  wrongType[2] = 2;  // a cursor file
  std::string outside = iconFile({kPng});
  // Offset 6 + 12 is the first entry's data offset; 4000 lies past the end of the file.
  putU32(outside, 6 + 12, 4000);
  std::string tooLong = iconFile({kPng});
  // Offset 6 + 8 is the first entry's size; 4000 bytes reach past the file's end.
  putU32(tooLong, 6 + 8, 4000);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"a PNG file", kPng},
      {"a cursor file", wrongType},
      {"no images", iconFile({})},
      {"entries cut short", iconFile({kPng}).substr(0, 12)},
      {"image outside the file", outside},
      {"image longer than the file", tooLong},
      {"image neither PNG nor bitmap", iconFile({"GIF89a" + std::string(20, 'g')})},
  };
  for (const auto& c : cases) {
    std::vector<stamp::IconImage> images;
    std::string problem;
    EXPECT_FALSE(stamp::readIconFile(c.bytes, images, problem)) << c.name;
    // Every refusal must also say why.
    EXPECT_FALSE(problem.empty()) << c.name;
  }
}

// Exactly four dot-separated decimal fields, each 0 to 65535; leading zeros are accepted, but no
// sign, blank or empty field, and 100000 fails on its size.
TEST(StampVersion, TakesFourNumbersUpTo65535) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"1.2.3.4", true},
      {"0.0.0.0", true},
      {"65535.65535.65535.65535", true},
      {"01.2.3.4", true},
      {"65536.0.0.0", false},
      {"1.2.3", false},
      {"1.2.3.4.5", false},
      {"1.2..4", false},
      {"1.2.3.-4", false},
      {"1.2.3.+4", false},
      {" 1.2.3.4", false},
      {"1.2.3.4 ", false},
      {"a.b.c.d", false},
      {"", false},
      {"100000.0.0.0", false},
  };
  for (const auto& c : cases) {
    // Reset per row so a failed parse cannot pass on an earlier row's numbers.
    stamp::VersionNumbers numbers{};
    EXPECT_EQ(stamp::parseVersionNumbers(c.text, numbers), c.valid) << c.text;
  }
  stamp::VersionNumbers numbers{};
  ASSERT_TRUE(stamp::parseVersionNumbers("65535.2.30.400", numbers));
  // The fields keep their order, and versionText writes them back to the same text.
  EXPECT_EQ(numbers, (stamp::VersionNumbers{65535, 2, 30, 400}));
  EXPECT_EQ(stamp::versionText(numbers), "65535.2.30.400");
}

// The UTF-16 little-endian bytes of the text without a terminator, the form in which the resource
// holds its keys and values.
std::string utf16Bytes(const std::string& utf8) {
  std::string bytes;
  for (const char16_t unit : utf16FromUtf8(utf8)) {
    appendU16(bytes, static_cast<std::uint16_t>(unit));
  }
  return bytes;
}

TEST(StampVersionResource, HoldsTheNumbersAndTextsInUtf16) {
  std::string resource;
  std::string problem;
  ASSERT_TRUE(
      stamp::versionResource({1, 2, 3, 4}, {{"ProductName", "Prödukt \u2603"}}, resource, problem))
      << problem;
  std::uint16_t length = 0;
  ASSERT_TRUE(readU16(resource, 0, length));
  // The first word of the resource is its own total length.
  EXPECT_EQ(length, resource.size());
  // VS_FIXEDFILEINFO after the key "VS_VERSION_INFO" and its padding: signature, structure
  // version, then the file version's high and low words.
  std::uint32_t signature = 0;
  std::uint32_t high = 0;
  std::uint32_t low = 0;
  // The header is three words, then "VS_VERSION_INFO" with its terminator as 16 UTF-16 units, 6 +
  // 32 = 38 bytes, padded to 40; signature at 40, structure version at 44, file version at 48 and
  // 52.
  ASSERT_TRUE(readU32(resource, 40, signature));
  ASSERT_TRUE(readU32(resource, 48, high));
  ASSERT_TRUE(readU32(resource, 52, low));
  EXPECT_EQ(signature, 0xFEEF04BDU);
  EXPECT_EQ(high, 0x00010002U);
  EXPECT_EQ(low, 0x00030004U);
  EXPECT_TRUE(test::contains(resource, utf16Bytes("ProductName")));
  // ö and the snowman take two and three bytes in UTF-8 but one unit each in UTF-16, and the two
  // zero bytes check the value's terminator.
  EXPECT_TRUE(test::contains(resource, utf16Bytes("Prödukt \u2603") + std::string(2, '\0')));
  EXPECT_TRUE(test::contains(resource, utf16Bytes("040904B0")));
}

TEST(StampVersionResource, RefusesTextsLongerThanItHolds) {
  std::string resource;
  std::string problem;
  // 30000 characters take 60000 bytes in UTF-16 and fit a 16-bit length; 33000 take 66000 and do
  // not.
  EXPECT_TRUE(
      stamp::versionResource({}, {{"CompanyName", std::string(30000, 'c')}}, resource, problem));
  EXPECT_FALSE(
      stamp::versionResource({}, {{"CompanyName", std::string(33000, 'c')}}, resource, problem));
  EXPECT_TRUE(test::contains(problem, "65535")) << problem;
  // Each text fits alone, but together their 80000 bytes exceed what the enclosing block's 16-bit
  // length can count.
  EXPECT_FALSE(stamp::versionResource(
      {}, {{"CompanyName", std::string(20000, 'c')}, {"LegalCopyright", std::string(20000, 'c')}},
      resource, problem));
}

TEST(StampResourceTree, ReadsBackWhatItWrote) {
  // Numeric and text types and names, two languages under one name, a code page and empty data, so
  // each kind of entry in the tree is written at least once.
  std::vector<Resource> written = {
      {ResourceId::of(24), ResourceId::of(1), 0x409, 0, "manifest"},
      {ResourceId::of(10), ResourceId::of(u"ZEMRA_LAUNCHER"), 0x409, 0, "marker"},
      {ResourceId::of(10), ResourceId::of(u"ALPHA"), 0x407, 1252, "alpha"},
      {ResourceId::of(u"OWN_TYPE"), ResourceId::of(7), 0, 0, ""},
      {ResourceId::of(6), ResourceId::of(13), 0x409, 0, "strings 409"},
      {ResourceId::of(6), ResourceId::of(13), 0x407, 0, "strings 407"},
  };
  // The section is built for the address 0x5000 and read back with that same address, since its
  // data entries give addresses rather than file offsets.
  const std::string section = stamp::resourceSectionBytes(written, 0x5000);
  std::vector<Resource> read;
  std::string problem;
  ASSERT_TRUE(stamp::readResources({section, 0x5000, 0}, read, problem)) << problem;
  // In the tree's order: texts before numbers, then by number; languages in order.
  const std::vector<std::string> data = {"",      "strings 407", "strings 409",
                                         "alpha", "marker",      "manifest"};
  // Example: type "OWN_TYPE" is text so it comes first; type 6 before 10 before 24; under type 10
  // "ALPHA" before "ZEMRA_LAUNCHER"; under type 6 language 0x407 before 0x409.
  ASSERT_EQ(read.size(), data.size());
  for (std::size_t index = 0; index < data.size(); ++index)
    EXPECT_EQ(read[index].data, data[index]);
  EXPECT_EQ(read[0].type, ResourceId::of(u"OWN_TYPE"));
  EXPECT_EQ(read[1].language, 0x407);
  EXPECT_EQ(read[3].codePage, 1252U);
  EXPECT_EQ(read[3].name, ResourceId::of(u"ALPHA"));
  // Written again, the same bytes.
  EXPECT_EQ(stamp::resourceSectionBytes(read, 0x5000), section);
}

TEST(StampResourceTree, RefusesATreeThatIsNotOne) {
  const std::string good =
      stamp::resourceSectionBytes({{ResourceId::of(24), ResourceId::of(1), 0, 0, "m"}}, 0x5000);
  std::string loop = good;  // the type's entry leads back to the root
  // Offset 20 is the offset field of the root's first entry; the high bit marks a subdirectory and
  // the rest points at offset 0, the root itself.
  putU32(loop, 20, 0x80000000);
  std::string shallow = good;  // the type's entry leads to data
  // Without the high bit the entry points at a data entry one level too early.
  putU32(shallow, 20, 0x40);
  std::string outside = good;  // the data entry's address before the section
  // 0x10 lies before 0x5000, where the section begins.
  putU32(outside, 0x48, 0x10);
  std::string tooLong = good;
  // A size of 0x10000 reaches far past the end of this small section.
  putU32(tooLong, 0x4C, 0x10000);
  std::string manyEntries = good;
  // Offset 14 is the root's count of numbered entries; 0xFFFF entries run past the section's end.
  putU16(manyEntries, 14, 0xFFFF);
  const struct {
    const char* name;
    std::string section;
  } cases[] = {
      {"empty", ""},
      {"loop", loop},
      {"two levels", shallow},
      {"data outside", outside},
      {"data too long", tooLong},
      {"entries beyond", manyEntries},
  };
  for (const auto& c : cases) {
    std::vector<Resource> read;
    std::string problem;
    // Every malformed tree must be refused, not read in part.
    EXPECT_FALSE(stamp::readResources({c.section, 0x5000, 0}, read, problem)) << c.name;
  }
}

TEST(StampCommand, ReadsItsArguments) {
  stamp::StampRequest request;
  std::string problem;
  // The launcher and output are the two plain arguments in that order, and options may come
  // between them; --utf8-code-page takes no value.
  ASSERT_TRUE(stamp::parseStampArguments(
      {"--icon", "app.ico", "zemra.exe", "--version", "1.2.3.4", "--company", "ACME",
       "--utf8-code-page", "app.exe", "--product-name", "App", "--description", "An app",
       "--copyright", "(c) ACME"},
      request, problem))
      << problem;
  EXPECT_EQ(request.launcher, "zemra.exe");
  EXPECT_EQ(request.output, "app.exe");
  EXPECT_EQ(request.iconFile, "app.ico");
  EXPECT_EQ(request.version, (stamp::VersionNumbers{1, 2, 3, 4}));
  EXPECT_TRUE(request.utf8CodePage);
  ASSERT_EQ(request.texts.size(), 4U);
  EXPECT_EQ(request.texts[0].key, "CompanyName");
  EXPECT_EQ(request.texts[3].value, "(c) ACME");
}

TEST(StampCommand, RefusesArgumentsItDoesNotTake) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* problem;
  } cases[] = {
      {"no output", {"zemra.exe"}, "give the launcher and the output"},
      {"three files", {"a.exe", "b.exe", "c.exe"}, "give the launcher and the output"},
      {"unknown option", {"a.exe", "b.exe", "--colour", "red"}, "--colour is not an option"},
      {"option twice", {"a.exe", "b.exe", "--company", "A", "--company", "B"}, "given twice"},
      {"no value", {"a.exe", "b.exe", "--icon"}, "--icon needs a value"},
      {"three numbers", {"a.exe", "b.exe", "--version", "1.2.3"}, "not four numbers"},
      {"number too large", {"a.exe", "b.exe", "--version", "1.2.3.65536"}, "not four numbers"},
  };
  for (const auto& c : cases) {
    stamp::StampRequest request;
    std::string problem;
    // Each refusal must return false and name the problem in the text checked.
    EXPECT_FALSE(stamp::parseStampArguments(c.arguments, request, problem)) << c.name;
    EXPECT_TRUE(test::contains(problem, c.problem)) << c.name << ": " << problem;
  }
}

}  // namespace
}  // namespace zemra
