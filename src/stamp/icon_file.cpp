/*
 * Parses an icon file's directory and images, and builds or reads the icon group resource that
 * lists such images by resource id. Each file entry is 16 bytes and ends with the image's offset
 * in the file. A group entry is 14 bytes: the same fields, but with a 2-byte resource id in place
 * of the offset. Both start with the same 6-byte directory.
 */
#include "stamp/icon_file.h"

#include "platform/little_endian.h"

namespace zemra::stamp {
namespace {

// Both file and group start with: reserved (0), type (1 for icons), count.
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kFileEntrySize = 16;
constexpr std::size_t kGroupEntrySize = 14;

// Reads three little-endian 16-bit values and requires reserved 0, type 1 and at least one image.
bool readIconDirectory(std::string_view bytes, std::uint16_t& count) {
  std::uint16_t reserved = 0;
  std::uint16_t type = 0;
  return readU16(bytes, 0, reserved) && readU16(bytes, 2, type) && readU16(bytes, 4, count) &&
         reserved == 0 && type == 1 && count > 0;
}

// An image is a PNG stream or a bitmap that starts with one of the bitmap headers' sizes.
bool isImageData(std::string_view data) {
  static constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
  if (data.starts_with(kPngSignature)) return true;
  std::uint32_t headerSize = 0;
  return readU32(data, 0, headerSize) &&
         (headerSize == 40 || headerSize == 108 || headerSize == 124) && data.size() > headerSize;
}

}  // namespace

bool readIconFile(std::string_view bytes, std::vector<IconImage>& images, std::string& problem) {
  // On failure, `images` keeps the images read before the failing entry.
  images.clear();
  std::uint16_t count = 0;
  if (!readIconDirectory(bytes, count)) {
    problem = "it does not start as an icon file does";
    return false;
  }
  for (std::size_t index = 0; index < count; ++index) {
    // Entries follow the directory; for example, image 3 (index 2) starts at 6 + 2 * 16 = 38.
    const std::size_t entry = kDirectorySize + index * kFileEntrySize;
    IconImage image;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    if (!holds(bytes, entry, kFileEntrySize) || !readU16(bytes, entry + 4, image.planes) ||
        !readU16(bytes, entry + 6, image.bitCount) || !readU32(bytes, entry + 8, size) ||
        !readU32(bytes, entry + 12, offset)) {
      problem = "its list of images ends early";
      return false;
    }
    // The image's bytes must lie within the file and begin as an image, so a bad offset or size is
    // caught here rather than later.
    if (!holds(bytes, offset, size) || !isImageData(bytes.substr(offset, size))) {
      problem = "image " + std::to_string(index + 1) + " is not a PNG or bitmap image within it";
      return false;
    }
    // Bytes 0 to 2 of the entry hold width, height and color count; byte 3 is not read.
    image.width = static_cast<std::uint8_t>(bytes[entry]);
    image.height = static_cast<std::uint8_t>(bytes[entry + 1]);
    image.colorCount = static_cast<std::uint8_t>(bytes[entry + 2]);
    image.data = bytes.substr(offset, size);
    images.push_back(std::move(image));
  }
  return true;
}

// `ids` must hold at least as many ids as there are images, since it is indexed in step with them.
std::string iconGroupResource(const std::vector<IconImage>& images,
                              const std::vector<std::uint16_t>& ids) {
  std::string group;
  appendU16(group, 0);
  appendU16(group, 1);
  appendU16(group, static_cast<std::uint16_t>(images.size()));
  for (std::size_t index = 0; index < images.size(); ++index) {
    const IconImage& image = images[index];
    group.push_back(static_cast<char>(image.width));
    group.push_back(static_cast<char>(image.height));
    group.push_back(static_cast<char>(image.colorCount));
    // The entry's reserved byte.
    group.push_back('\0');
    appendU16(group, image.planes);
    appendU16(group, image.bitCount);
    // The file's 4-byte offset becomes the image's size here, followed by the 2-byte id that makes
    // the entry 14 bytes.
    appendU32(group, static_cast<std::uint32_t>(image.data.size()));
    appendU16(group, ids[index]);
  }
  return group;
}

bool iconIdsOfGroup(std::string_view group, std::vector<std::uint16_t>& ids) {
  ids.clear();
  std::uint16_t count = 0;
  if (!readIconDirectory(group, count)) return false;
  for (std::size_t index = 0; index < count; ++index) {
    std::uint16_t id = 0;
    // The id is the last 2 bytes of each 14-byte entry; for example, entry 2 has its id at 6 + 14
    // + 12 = 32.
    if (!readU16(group, kDirectorySize + index * kGroupEntrySize + 12, id)) return false;
    ids.push_back(id);
  }
  return true;
}

}  // namespace zemra::stamp
