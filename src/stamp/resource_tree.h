// The resources of an executable image as a flat list, and the resource section's tree
// (type, name, language) read from and written for it.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zemra::stamp {

// A resource's type or name: a number, or a text.
struct ResourceId {
  bool isText = false;
  std::uint16_t number = 0;
  std::u16string text;

  static ResourceId of(std::uint16_t number) { return {false, number, {}}; }
  static ResourceId of(std::u16string text) { return {true, 0, std::move(text)}; }

  // The order of a resource directory: texts before numbers, texts by their UTF-16 units.
  std::strong_ordering operator<=>(const ResourceId& other) const;
  bool operator==(const ResourceId& other) const = default;
};

// The resource types that stamping touches or looks for.
inline constexpr std::uint16_t kIconType = 3;
inline constexpr std::uint16_t kRawDataType = 10;
inline constexpr std::uint16_t kIconGroupType = 14;
inline constexpr std::uint16_t kVersionType = 16;
inline constexpr std::uint16_t kManifestType = 24;

struct Resource {
  ResourceId type;
  ResourceId name;
  std::uint16_t language = 0;
  std::uint32_t codePage = 0;
  std::string data;
};

// Where the resource tree lies: `section` is its section's bytes as the file holds them, the
// section being loaded at `sectionAddress` (an RVA), the tree starting `treeOffset` bytes in.
struct ResourceSection {
  std::string_view section;
  std::uint32_t sectionAddress = 0;
  std::uint32_t treeOffset = 0;
};

// Every resource of the tree, in the tree's order; false, with what is wrong, for a tree that
// is not three levels deep, reaches outside the section, or holds more than the section can.
bool readResources(const ResourceSection& where, std::vector<Resource>& resources,
                   std::string& problem);

// The bytes of a resource section that holds `resources` (no two with one type, name and
// language) and is loaded at `sectionAddress`: the tree, then the names, then the data.
std::string resourceSectionBytes(std::vector<Resource> resources, std::uint32_t sectionAddress);

}  // namespace zemra::stamp
