// Executable images (PE, 32 and 64 bit): the headers that stamping reads and changes, the
// resources read from the image, and the image with a resource section written anew.
//
// Where the new resource section goes: when the resource section is the image's last section,
// in memory and in the file, it is written again in its place, at its new size. Otherwise (a
// linker puts the base relocations, and debug information, after it) the sections after it
// cannot move, since code may refer to their addresses: the new resource section is then added
// after the last section in memory, its data after the last section's data in the file, and
// the old section stays where it was, bytes and all, renamed ".oldrsrc" so that nothing finds
// its resources any more. What followed the sections' data in the file (the COFF symbol table,
// anything appended) moves back behind the new data, the symbol table's pointer with it. A
// stamped image has its resource section last, so stamping it again writes that section in
// its place: the same inputs give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stamp/resource_tree.h"

namespace zemra::stamp {

struct Section {
  std::size_t header = 0;  // where its header lies in the file
  std::uint32_t virtualSize = 0;
  std::uint32_t virtualAddress = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t rawPointer = 0;
};

struct ImageLayout {
  std::size_t optionalHeader = 0;  // where the optional header starts in the file
  std::size_t directories = 0;     // where the data directories start in the file
  std::uint32_t sectionAlignment = 0;
  std::uint32_t fileAlignment = 0;
  std::uint32_t headersSize = 0;
  std::size_t sectionTable = 0;
  std::vector<Section> sections;  // in the order of their addresses
  std::uint32_t resourceAddress = 0;
  std::uint32_t certificateSize = 0;  // not 0 when the image is signed
};

// The layout of an executable image; false, with what is wrong, when the bytes are not one
// or not one that the rules of the format allow.
bool readImageLayout(std::string_view file, ImageLayout& layout, std::string& problem);

// The image's resources; false, with what is wrong, when it has none or they cannot be read.
bool readImageResources(std::string_view file, const ImageLayout& layout,
                        std::vector<Resource>& resources, std::string& problem);

// The image with `resources` in place of its own, in a resource section written whole, with
// the section table, the data directory, the image's size and its checksum to match.
bool imageWithResources(std::string_view file, const ImageLayout& layout,
                        const std::vector<Resource>& resources, std::string& image,
                        std::string& problem);

// The image checksum: its 16-bit words added with their carries, the checksum field left
// out, plus the file's size.
std::uint32_t imageChecksum(std::string_view file, std::size_t checksumField);

// Where the checksum field lies in an image whose optional header starts at `optionalHeader`.
constexpr std::size_t checksumFieldOf(std::size_t optionalHeader) { return optionalHeader + 64; }

}  // namespace zemra::stamp
