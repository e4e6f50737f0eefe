// Icon files (.ico) and the icon resources made of them: one icon resource per image and one
// icon group resource that lists them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zemra::stamp {

struct IconImage {
  std::uint8_t width = 0;  // 0 stands for 256
  std::uint8_t height = 0;
  std::uint8_t colorCount = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  std::string data;  // a PNG stream or a device-independent bitmap, as the file holds it
};

// The images of an icon file, in its order; false, with what is wrong, for anything else.
bool readIconFile(std::string_view bytes, std::vector<IconImage>& images, std::string& problem);

// The icon group resource of `images`, the image `images[i]` being the icon resource `ids[i]`.
std::string iconGroupResource(const std::vector<IconImage>& images,
                              const std::vector<std::uint16_t>& ids);

// The icon resource ids that an icon group resource lists; false when it is not one.
bool iconIdsOfGroup(std::string_view group, std::vector<std::uint16_t>& ids);

}  // namespace zemra::stamp
