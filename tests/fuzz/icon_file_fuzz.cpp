// Any icon file reads without fault. What it gives is the file's own images, each within it,
// and the group resource made of them lists them under the numbers given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "stamp/icon_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<zemra::stamp::IconImage> images;
  std::string problem;
  if (!zemra::stamp::readIconFile(bytes, images, problem)) {
    if (problem.empty()) std::abort();
    return 0;
  }
  std::vector<std::uint16_t> ids;
  for (const zemra::stamp::IconImage& image : images) {
    if (image.data.empty() || bytes.find(image.data) == std::string_view::npos) std::abort();
    ids.push_back(static_cast<std::uint16_t>(ids.size() + 1));
  }
  std::vector<std::uint16_t> listed;
  if (!zemra::stamp::iconIdsOfGroup(zemra::stamp::iconGroupResource(images, ids), listed) ||
      listed != ids) {
    std::abort();
  }
  return 0;
}
