// Any file reads as an executable image without fault, and any image that stamps gives one
// that reads back with the stamp's resources, as the last section, and stamps again to the
// same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "stamp/pe_image.h"
#include "stamp/stamp.h"

namespace {

using zemra::stamp::Resource;
using zemra::stamp::ResourceId;

// The stamp is built once, on first use, and shared by every input, so the first and second
// stampings get the very same stamp. It holds one icon image, the version text "version" and the
// UTF-8 code page flag.
const zemra::stamp::Stamp& applicationStamp() {
  static const zemra::stamp::Stamp stamp = [] {
    zemra::stamp::Stamp made;
    made.icon = {{16, 16, 0, 1, 32, "\x89PNG\r\n\x1a\n icon"}};
    made.versionResource = "version";
    made.utf8CodePage = true;
    return made;
  }();
  return stamp;
}

// True when some resource has the given type, name 1 and exactly these bytes; both ids are
// compared through ResourceId::of.
bool holds(const std::vector<Resource>& resources, std::uint16_t type, std::string_view data) {
  for (const Resource& resource : resources) {
    if (resource.type == ResourceId::of(type) && resource.name == ResourceId::of(1) &&
        resource.data == data) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  zemra::stamp::ImageLayout layout;
  std::vector<Resource> resources;
  std::string problem;
  // Reading the input's own resources is checked only for faults; layout and resources are
  // overwritten below.
  if (zemra::stamp::readImageLayout(file, layout, problem)) {
    zemra::stamp::readImageResources(file, layout, resources, problem);
  }
  std::string image;
  // An input that cannot be stamped passes as long as a reason is given.
  if (!zemra::stamp::stampedImage(file, applicationStamp(), image, problem)) {
    if (problem.empty()) std::abort();
    return 0;
  }
  // The stamped image must read back, start its last section at the resource address, and hold the
  // stamp's version text under name 1.
  if (!zemra::stamp::readImageLayout(image, layout, problem) ||
      !zemra::stamp::readImageResources(image, layout, resources, problem) ||
      layout.sections.back().virtualAddress != layout.resourceAddress ||
      !holds(resources, zemra::stamp::kVersionType, "version")) {
    std::abort();
  }
  std::string again;
  // Stamping the result again with the same stamp must reproduce it byte for byte.
  if (!zemra::stamp::stampedImage(image, applicationStamp(), again, problem) || again != image) {
    std::abort();
  }
  return 0;
}
