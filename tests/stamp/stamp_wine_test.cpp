// The stamp tool on real launchers, read back under Wine through the calls that Explorer and
// the loader use: the icon, the version, the manifest, the untouched dialog and strings; the
// stamped launcher still runs an application; the same inputs give the same bytes; each
// refusal writes nothing. The 32-bit launcher, which cannot run here, is read back by parsing.
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "platform/text.h"
#include "stamp/pe_image.h"
#include "stamp/stamp.h"
#include "support/test_support.h"
#include "support/win32/command_line.h"
#include "testjvm/test_runtime.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

// What the version texts are given as, beyond ASCII.
const std::string kProductName = "Zählwerk \u2603 \u6570";
// kCompany is also searched for, as 16-bit code units, in the raw version resource of the stamped
// 32-bit launcher.
const std::string kCompany = "Örtlich & Söhne";
const std::string kDescription = "Zählt, was zählt";
const std::string kCopyright = "\u00a9 2026 Örtlich";
// Each size gets its own image in the icon file and is checked back. The sizes also go into
// one-byte directory fields, so each must stay below 256.
const std::vector<int> kIconSizes = {16, 32, 48};
// These are resource types given to FindResourceW as integer ids.
constexpr int kDialogType = 5;
constexpr int kStringType = 6;

// A 32-bit bitmap icon image of `size` pixels, all of one colour.
std::string bitmapImage(int size, std::uint32_t colour) {
  // The header is 40 bytes: its size, the width, the height, one plane and 32 bits per pixel take
  // 16, and 24 zero bytes fill the rest.
  std::string image;
  appendU32(image, 40);
  appendU32(image, static_cast<std::uint32_t>(size));
  appendU32(image, static_cast<std::uint32_t>(2 * size));  // colours and mask
  appendU16(image, 1);
  appendU16(image, 32);
  image += std::string(24, '\0');
  for (int pixel = 0; pixel < size * size; ++pixel) appendU32(image, colour);
  // The mask follows the pixels, one bit per pixel, with each row padded to whole 32-bit words.
  // For 16 pixels that is (16 + 31) / 32 * 4 = 4 bytes a row and 64 in all, so the 16-pixel image
  // is 40 + 1024 + 64 = 1128 bytes.
  image += std::string(static_cast<std::size_t>(size * ((size + 31) / 32 * 4)), '\0');
  return image;
}

// An icon file with an image of each size of kIconSizes.
std::string iconFile() {
  std::string header;
  std::string images;
  // The file header is a zero word, type 1 and the image count, 6 bytes in all.
  appendU16(header, 0);
  appendU16(header, 1);
  appendU16(header, static_cast<std::uint16_t>(kIconSizes.size()));
  // The images follow the 6-byte header and one 16-byte entry per size: 6 + 16 * 3 = 54 for the
  // three sizes. Each entry's offset then adds the sizes of the images before it.
  const std::size_t start = 6 + 16 * kIconSizes.size();
  for (const int size : kIconSizes) {
    // The colour's low byte is the size and its top byte is all ones, so every image differs from
    // the others and can be matched back to its size.
    const std::string image = bitmapImage(size, 0xFF000000U | static_cast<std::uint32_t>(size));
    // Width and height take one byte each, followed by two zero bytes, one plane, 32 bits per
    // pixel, the image's size and its offset in the file.
    header += static_cast<char>(size);
    header += static_cast<char>(size);
    header += std::string(2, '\0');
    appendU16(header, 1);
    appendU16(header, 32);
    appendU32(header, static_cast<std::uint32_t>(image.size()));
    appendU32(header, static_cast<std::uint32_t>(start + images.size()));
    images += image;
  }
  return header + images;
}

// The text goes by way of UTF-16, and each code unit is copied into a wchar_t. This matches one to
// one where wchar_t is 16 bits, as on Windows.
std::wstring wide(const std::string& utf8) {
  const std::u16string text = utf16FromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}

// A launcher loaded as data, its resources read through the loader's calls.
class ResourceModule {
 public:
  // Loading as a data file and image resource maps only the launcher's resources. A failed load
  // leaves module_ null, which callers check through get().
  explicit ResourceModule(const std::string& path)
      : module_(LoadLibraryExW(wide(path).c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceModule() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // Copying is deleted, so each loaded handle is freed by exactly one destructor.
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;

  HMODULE get() const { return module_; }

  // The resource's bytes; empty when there is none.
  std::string resource(int type, int name) const {
    // FindResourceW takes the name before the type; both are integer ids here.
    const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(name), MAKEINTRESOURCEW(type));
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(module_, found);
    // The bytes are copied out of the module into the returned string, so the result stays valid
    // after the module is freed. A resource that does not lock also gives an empty string.
    const void* bytes = LockResource(loaded);
    return bytes == nullptr
               ? std::string()
               : std::string(static_cast<const char*>(bytes), SizeofResource(module_, found));
  }

 private:
  HMODULE module_;
};

// The path goes through wide so that a non-ASCII file name opens.
std::string readBytes(const std::string& path) { return test::readFile(fs::path(wide(path))); }

// The version resource's text of `key`, in UTF-8.
std::string versionText(const std::string& path, const std::string& key) {
  const std::wstring file = wide(path);
  DWORD ignored = 0;
  // A size of zero means there is no version resource, and the empty buffer then leads to "(no
  // version)".
  std::vector<char> data(GetFileVersionInfoSizeW(file.c_str(), &ignored));
  if (data.empty() ||
      !GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(data.size()), data.data())) {
    return "(no version)";
  }
  wchar_t* value = nullptr;
  UINT length = 0;
  // Only the string block under the key 040904B0 is read, so the stamped strings must be written
  // under exactly that block.
  const std::wstring query = L"\\StringFileInfo\\040904B0\\" + wide(key);
  if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) {
    // Failures give marker texts rather than an empty string, so a failed expectation shows which
    // step failed.
    return "(no " + key + ")";
  }
  // The value is read up to its terminating NUL; length is not used.
  const std::wstring text(value);
  return utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

// Gives a zero-filled structure when the file has no version resource or no root block, so the
// number checks then fail on zeros.
VS_FIXEDFILEINFO fixedVersion(const std::string& path) {
  const std::wstring file = wide(path);
  DWORD ignored = 0;
  std::vector<char> data(GetFileVersionInfoSizeW(file.c_str(), &ignored));
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (data.empty() ||
      !GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(data.size()), data.data()) ||
      !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length)) {
    return {};
  }
  return *info;
}

class StampWine : public testing::Test {
 protected:
  // Every test of the fixture starts with the icon file "app.ico" in its own temporary folder.
  StampWine() { test::writeFile(folder_.path() / "app.ico", iconFile()); }

  std::vector<std::string> stampArguments(const std::string& launcher,
                                          const std::string& output) const {
    return {launcher,      output,      "--icon",         folder_.file("app.ico"),
            "--version",   "1.2.3.400", "--product-name", kProductName,
            "--company",   kCompany,    "--description",  kDescription,
            "--copyright", kCopyright};
  }

  // Stamps `launcher` into `output` (named "app.exe"); the tool's exit code.
  int stampTo(const std::string& launcher, const std::string& output,
              std::vector<std::string> more = {}) const {
    std::vector<std::string> arguments = stampArguments(launcher, output);
    // Extra options go after the base ones.
    arguments.insert(arguments.end(), more.begin(), more.end());
    // The texts hold characters outside ASCII, which is why the arguments are passed as Unicode.
    return test::runProcessWithUnicodeArguments(ZEMRA_STAMP_PATH, arguments).exitCode;
  }

  test::TempFolder folder_;
};

TEST_F(StampWine, GivesBackTheIconImagesOfTheIconFile) {
  const std::string app = folder_.file("app.exe");
  ASSERT_EQ(stampTo(ZEMRA_LAUNCHER_PATH, app), 0);
  const ResourceModule module(app);
  ASSERT_NE(module.get(), nullptr);
  // This is icon group 1, the one the stamp writes.
  std::string group = module.resource(stamp::kIconGroupType, 1);
  ASSERT_FALSE(group.empty());
  for (const int size : kIconSizes) {
    // The image the loader picks for the size is the icon file's own image of that size.
    const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<BYTE*>(group.data()), TRUE, size,
                                               size, LR_DEFAULTCOLOR);
    EXPECT_EQ(module.resource(stamp::kIconType, id),
              bitmapImage(size, 0xFF000000U | static_cast<std::uint32_t>(size)))
        << size;
    // Loading icon 1 at each size must give a bitmap of that width, so the loader's own pick of
    // image matches too.
    const HICON icon = static_cast<HICON>(
        LoadImageW(module.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    BITMAP bitmap{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    // GetIconInfo hands back two bitmaps that the caller must delete, besides destroying the icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  // The application's icon comes first; the document icon is still there.
  HICON large = nullptr;
  // Index -1 with no output arrays asks for the number of icons in the file, which must be two.
  EXPECT_EQ(ExtractIconExW(wide(app).c_str(), -1, nullptr, nullptr, 0), 2U);
  EXPECT_EQ(ExtractIconExW(wide(app).c_str(), 0, &large, nullptr, 1), 1U);
  if (large != nullptr) DestroyIcon(large);
}

TEST_F(StampWine, GivesBackEveryVersionFieldAsGiven) {
  const std::string app = folder_.file("app.exe");
  ASSERT_EQ(stampTo(ZEMRA_LAUNCHER_PATH, app), 0);
  const struct {
    const char* key;
    std::string value;
  } fields[] = {
      {"FileVersion", "1.2.3.400"},      {"ProductVersion", "1.2.3.400"},
      {"ProductName", kProductName},     {"CompanyName", kCompany},
      {"FileDescription", kDescription}, {"LegalCopyright", kCopyright},
      {"OriginalFilename", "app.exe"},   {"InternalName", "app"},
  };
  // The original and internal names come from the output file "app.exe", the internal one without
  // its extension.
  for (const auto& field : fields) EXPECT_EQ(versionText(app, field.key), field.value) << field.key;
  const VS_FIXEDFILEINFO fixed = fixedVersion(app);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002U);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00030190U);
  EXPECT_EQ(fixed.dwProductVersionLS, 0x00030190U);
}

TEST_F(StampWine, KeepsTheDialogsStringsAndManifest) {
  const std::string app = folder_.file("app.exe");
  ASSERT_EQ(stampTo(ZEMRA_LAUNCHER_PATH, app), 0);
  const ResourceModule stamped(app);
  const ResourceModule original(ZEMRA_LAUNCHER_PATH);
  // Each dialog must exist in the original, so that the equality cannot pass on two empty results.
  for (const int dialog : {201, 231}) {
    EXPECT_FALSE(original.resource(kDialogType, dialog).empty());
    EXPECT_EQ(stamped.resource(kDialogType, dialog), original.resource(kDialogType, dialog));
  }
  // Every string block from 1 to 4096 is compared; a block absent on both sides reads as empty on
  // both.
  for (int block = 1; block <= 4096; ++block) {
    EXPECT_EQ(stamped.resource(kStringType, block), original.resource(kStringType, block));
  }
  wchar_t text[256];
  // String 240 must still load from the stamped launcher.
  EXPECT_GT(LoadStringW(stamped.get(), 240, text, 256), 0);
  EXPECT_EQ(stamped.resource(stamp::kIconType, 2).empty(), false);
  // Icon group 2 must keep its original bytes, while icon group 1 is the stamp's.
  EXPECT_EQ(stamped.resource(stamp::kIconGroupType, 2),
            original.resource(stamp::kIconGroupType, 2));
  EXPECT_EQ(stamped.resource(stamp::kManifestType, 1), original.resource(stamp::kManifestType, 1));
}

TEST_F(StampWine, PutsTheUtf8CodePageIntoTheManifestWhenAsked) {
  const std::string app = folder_.file("app.exe");
  // Only with this option does the manifest gain the element. Without it, the launchers carry no
  // activeCodePage, as expectLauncherManifest checks.
  ASSERT_EQ(stampTo(ZEMRA_LAUNCHER_PATH, app, {"--utf8-code-page"}), 0);
  const std::string manifest = ResourceModule(app).resource(stamp::kManifestType, 1);
  EXPECT_TRUE(test::contains(manifest, std::string(stamp::kUtf8CodePageElement)));
}

TEST_F(StampWine, StampedLauncherStillRunsTheApplication) {
  const std::string app = folder_.file("app.exe");
  ASSERT_EQ(stampTo(ZEMRA_LAUNCHER_PATH, app), 0);
  // The test runtime's App class prints "Hello". The INI beside app.exe in the same folder names
  // that class, that runtime and the class path.
  test::installTestRuntime(folder_.path() / "jre",
                           "class com.example.App\n"
                           "method main ([Ljava/lang/String;)V\n"
                           "  print Hello\n");
  test::writeFile(folder_.path() / "app.ini",
                  "[Java Runtime Environment]\nMain Class=com.example.App\nJRE Path=" +
                      folder_.file("jre") + "\n[Class Path]\nClass Path=app.jar\n");
  const test::ProcessResult result = test::runProcess(app, {});
  // The test expects exactly the runtime's print and a zero exit code.
  EXPECT_EQ(result.output, "Hello\n");
  EXPECT_EQ(result.exitCode, 0);
}

TEST_F(StampWine, SameInputsGiveTheSameBytes) {
  // Every output is named app.exe, each in its own folder, because the output name enters the
  // version strings and different names would give different bytes.
  fs::create_directories(folder_.path() / "again");
  fs::create_directories(folder_.path() / "restamped");
  const std::string first = folder_.file("app.exe");
  const std::string again = folder_.file("again\\app.exe");
  const std::string restamped = folder_.file("restamped\\app.exe");
  ASSERT_EQ(stampTo(ZEMRA_LAUNCHER_PATH, first), 0);
  ASSERT_EQ(stampTo(ZEMRA_LAUNCHER_PATH, again), 0);
  // Restamping an already stamped launcher must give the same bytes as stamping the launcher as
  // built.
  ASSERT_EQ(stampTo(first, restamped), 0);
  EXPECT_EQ(readBytes(again), readBytes(first));
  EXPECT_EQ(readBytes(restamped), readBytes(first));
}

TEST_F(StampWine, RefusesAndWritesNothing) {
  test::writeFile(folder_.path() / "notes.ico", "not an icon");
  const std::string output = folder_.file("out.exe");
  // The launcher by another spelling: a folder up and down again, in other letter cases.
  const fs::path launcher(ZEMRA_LAUNCHER_PATH);
  // The path goes up one folder and back down into the launcher's own folder, with the name in
  // capitals; a launcher in folder b becomes b\..\b\ZEMRA.EXE.
  const std::string otherSpelling =
      (launcher.parent_path() / ".." / launcher.parent_path().filename() / "ZEMRA.EXE").string();
  // Each refusal comes with its expected exit code and a text that its error output must contain.
  // Version problems exit with 2 and the rest with 1. The first case gives the stamp tool itself
  // as the launcher.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;
  } cases[] = {
      {"not a Zemra launcher", {ZEMRA_STAMP_PATH, output}, 1, "not a Zemra launcher"},
      {"not an executable", {folder_.file("notes.ico"), output}, 1, "not a Windows executable"},
      {"not an icon file",
       {ZEMRA_LAUNCHER_PATH, output, "--icon", folder_.file("notes.ico")},
       1,
       "not an icon file"},
      {"version of three numbers",
       {ZEMRA_LAUNCHER_PATH, output, "--version", "1.2.3"},
       2,
       "not four numbers"},
      {"version number too large",
       {ZEMRA_LAUNCHER_PATH, output, "--version", "1.2.3.70000"},
       2,
       "not four numbers"},
      {"text too long",
       {ZEMRA_LAUNCHER_PATH, output, "--copyright", std::string(30000, 'c'), "--company",
        std::string(5000, 'c')},
       1,
       "65535"},
      {"output the launcher", {ZEMRA_LAUNCHER_PATH, ZEMRA_LAUNCHER_PATH}, 1, "launcher itself"},
      {"output the launcher by another spelling",
       {ZEMRA_LAUNCHER_PATH, otherSpelling},
       1,
       "launcher itself"},
  };
  // The launcher is read before the cases, so the cases that name it as the output are shown to
  // leave it unchanged.
  const std::string launcherBytes = readBytes(ZEMRA_LAUNCHER_PATH);
  for (const auto& c : cases) {
    const test::ProcessResult result =
        test::runProcessCapturingErrors(ZEMRA_STAMP_PATH, c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_TRUE(test::contains(result.errors, c.message)) << c.name << ": " << result.errors;
    // No output file of any size may be left behind by a refusal.
    EXPECT_FALSE(fs::exists(output)) << c.name;
  }
  // Afterwards the folder may hold only the two icon files, with no output or temporary file left
  // over.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder_.path())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"app.ico", "notes.ico"}));
  EXPECT_EQ(readBytes(ZEMRA_LAUNCHER_PATH), launcherBytes);
}

// The manifest of each launcher as built, read from the 64-bit one through the loader and
// from the 32-bit one by parsing it.
void expectLauncherManifest(const std::string& manifest) {
  // Each part must appear somewhere in the manifest text; the check is by substring, not by
  // parsing the XML.
  for (const char* part : {
           "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
           "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/PM"
           "</dpiAware>",
           "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
           "PerMonitorV2</dpiAwareness>",
           "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
           "</longPathAware>",
           "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
           "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
           "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
           "<requestedExecutionLevel level=\"asInvoker\"",
       }) {
    EXPECT_TRUE(test::contains(manifest, part)) << part;
  }
  // A launcher as built carries no code page element; the stamp adds one only when asked.
  EXPECT_FALSE(test::contains(manifest, "activeCodePage"));
}

TEST(LauncherManifest, Carries64BitLauncher) {
  expectLauncherManifest(ResourceModule(ZEMRA_LAUNCHER_PATH).resource(stamp::kManifestType, 1));
}

// The subsystem field of an image's optional header: 2 for a window program, 3 for a console
// one; 0 when the image cannot be read.
std::uint16_t subsystemOf(const std::string& image) {
  constexpr std::size_t kSubsystemOffset = 68;  // the same in PE32 and PE32+ headers
  stamp::ImageLayout layout;
  std::string problem;
  std::uint16_t subsystem = 0;
  // The subsystem is the word 68 bytes into the optional header, once the layout has been read.
  if (!stamp::readImageLayout(image, layout, problem)) return 0;
  readU16(image, layout.optionalHeader + kSubsystemOffset, subsystem);
  return subsystem;
}

// Both launchers as built: the console one opens a console, the window one none; both carry
// the manifest.
TEST(LauncherImage, EachLauncherHasItsSubsystemAndTheManifest) {
  const struct {
    const char* name;
    const char* path;
    std::uint16_t subsystem;
  } launchers[] = {
      {"console launcher", ZEMRA_LAUNCHER_PATH, IMAGE_SUBSYSTEM_WINDOWS_CUI},
      {"window launcher", ZEMRA_WINDOW_LAUNCHER_PATH, IMAGE_SUBSYSTEM_WINDOWS_GUI},
  };
  for (const auto& launcher : launchers) {
    // The trace labels every failure inside the loop with the launcher's name.
    SCOPED_TRACE(launcher.name);
    EXPECT_EQ(subsystemOf(readBytes(launcher.path)), launcher.subsystem);
    expectLauncherManifest(ResourceModule(launcher.path).resource(stamp::kManifestType, 1));
  }
}

TEST_F(StampWine, StampsTheWindowLauncherAlike) {
  const std::string app = folder_.file("app.exe");
  ASSERT_EQ(stampTo(ZEMRA_WINDOW_LAUNCHER_PATH, app), 0);
  EXPECT_EQ(versionText(app, "ProductName"), kProductName);
  // Stamping must keep the window launcher's window subsystem.
  EXPECT_EQ(subsystemOf(readBytes(app)), IMAGE_SUBSYSTEM_WINDOWS_GUI);
  const ResourceModule stamped(app);
  const ResourceModule original(ZEMRA_WINDOW_LAUNCHER_PATH);
  EXPECT_FALSE(stamped.resource(stamp::kIconGroupType, 1).empty());
  EXPECT_EQ(stamped.resource(kDialogType, 201), original.resource(kDialogType, 201));
  EXPECT_EQ(stamped.resource(stamp::kManifestType, 1), original.resource(stamp::kManifestType, 1));
}

// The resources of an image file, by the stamp tool's own reading.
std::vector<stamp::Resource> parsedResources(const std::string& image) {
  stamp::ImageLayout layout;
  std::vector<stamp::Resource> resources;
  std::string problem;
  // These are EXPECT rather than ASSERT checks, as ASSERT needs a function returning void. A
  // failed read is reported, and whatever was read is still returned.
  EXPECT_TRUE(stamp::readImageLayout(image, layout, problem)) << problem;
  EXPECT_TRUE(stamp::readImageResources(image, layout, resources, problem)) << problem;
  return resources;
}

std::string parsedResource(const std::vector<stamp::Resource>& resources, std::uint16_t type,
                           std::uint16_t name) {
  // The first resource with both ids wins; when none matches, the result is empty.
  for (const stamp::Resource& resource : resources) {
    if (resource.type == stamp::ResourceId::of(type) &&
        resource.name == stamp::ResourceId::of(name)) {
      return resource.data;
    }
  }
  return {};
}

class Launcher32 : public StampWine {
 protected:
  // This check runs before each test, after the fixture's constructor has written the icon file. A
  // missing 32-bit build fails the test with the build hint instead of running it.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(ZEMRA_32BIT_LAUNCHER_PATH))
        << ZEMRA_32BIT_LAUNCHER_PATH << " is missing: build the win32 preset first";
  }
};

TEST_F(Launcher32, CarriesTheManifest) {
  // Type 24, name 1 comes from the tool's own parsing, because this launcher is read by parsing
  // rather than through the loader.
  expectLauncherManifest(
      parsedResource(parsedResources(readBytes(ZEMRA_32BIT_LAUNCHER_PATH)), 24, 1));
}

TEST_F(Launcher32, IsStampedAlike) {
  const std::string app = folder_.file("app.exe");
  ASSERT_EQ(stampTo(ZEMRA_32BIT_LAUNCHER_PATH, app), 0);
  const std::string original = readBytes(ZEMRA_32BIT_LAUNCHER_PATH);
  const std::string image = readBytes(app);
  const std::vector<stamp::Resource> before = parsedResources(original);
  const std::vector<stamp::Resource> after = parsedResources(image);
  // The image is still a 32-bit one (PE32, i386) whose checksum matches.
  stamp::ImageLayout layout;
  std::string problem;
  ASSERT_TRUE(stamp::readImageLayout(image, layout, problem));
  std::uint16_t magic = 0;
  // This is the first word of the optional header.
  readU16(image, layout.optionalHeader, magic);
  EXPECT_EQ(magic, 0x10B);
  std::uint32_t checksum = 0;
  readU32(image, stamp::checksumFieldOf(layout.optionalHeader), checksum);
  // The stored checksum must equal the one recomputed over the stamped image for that field's
  // offset.
  EXPECT_EQ(checksum, stamp::imageChecksum(image, stamp::checksumFieldOf(layout.optionalHeader)));
  std::vector<std::uint16_t> ids;
  // The icon ids of group 1 come in order, one per size, and each image must match the size at the
  // same index.
  ASSERT_TRUE(stamp::iconIdsOfGroup(parsedResource(after, 14, 1), ids));
  ASSERT_EQ(ids.size(), kIconSizes.size());
  for (std::size_t index = 0; index < ids.size(); ++index) {
    EXPECT_EQ(parsedResource(after, 3, ids[index]),
              bitmapImage(kIconSizes[index],
                          0xFF000000U | static_cast<std::uint32_t>(kIconSizes[index])));
  }
  // Dialog 201, the manifest and icon group 2 must keep the bytes of the unstamped 32-bit
  // launcher.
  EXPECT_EQ(parsedResource(after, 5, 201), parsedResource(before, 5, 201));
  EXPECT_EQ(parsedResource(after, 24, 1), parsedResource(before, 24, 1));
  EXPECT_EQ(parsedResource(after, 14, 2), parsedResource(before, 14, 2));
  std::string company;
  // The company text is built as 16-bit code units with appendU16, the form the text takes inside
  // the raw resource bytes.
  for (const char16_t unit : utf16FromUtf8(kCompany)) {
    appendU16(company, static_cast<std::uint16_t>(unit));
  }
  EXPECT_TRUE(test::contains(parsedResource(after, 16, 1), company));
  // Every version field as the loader reads it from the 64-bit launcher stamped alike.
  fs::create_directories(folder_.path() / "64");
  // This output is named app.exe too, in its own folder, so that the name cannot set the two
  // version resources apart.
  ASSERT_EQ(stampTo(ZEMRA_LAUNCHER_PATH, folder_.file("64\\app.exe")), 0);
  // The 32-bit version resource must equal, byte for byte, the one the loader reads from the
  // stamped 64-bit launcher.
  EXPECT_EQ(parsedResource(after, stamp::kVersionType, 1),
            ResourceModule(folder_.file("64\\app.exe")).resource(stamp::kVersionType, 1));
  // Stamping it again gives the same bytes.
  fs::create_directories(folder_.path() / "again");
  // The stamped launcher is restamped into another folder under the same name, app.exe.
  ASSERT_EQ(stampTo(app, folder_.file("again\\app.exe")), 0);
  EXPECT_EQ(readBytes(folder_.file("again\\app.exe")), image);
}

}  // namespace
}  // namespace zemra
