// Small executable images for the stamp tool's tests: the headers, a code section, a resource
// section holding the resources given, and what linkers put after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "stamp/pe_image.h"
#include "stamp/resource_tree.h"

namespace zemra::test {

// The variations of image the stamp tests run over; the defaults give a 64-bit image with
// relocations after its resources and no symbol table.
struct ImageShape {
  bool wide = true;              // PE32+ (64 bit) or PE32
  bool relocationsAfter = true;  // a ".reloc" section after the resources, as linkers put it
  std::string symbolTable;       // a COFF symbol table after the sections' data
};

// Two file-alignment units of headers, so the first section's data starts at file offset 0x400.
inline constexpr std::uint32_t kHeadersSize = 0x400;
inline constexpr std::uint32_t kPage = 0x1000;
inline constexpr std::uint32_t kFileAlignment = 0x200;
// Where the PE signature goes; the word at 0x3C points here.
inline constexpr std::size_t kPeHeader = 0x40;
// After the 4-byte signature and the 20-byte file header.
inline constexpr std::size_t kOptionalHeader = kPeHeader + 24;

// A Zemra launcher's resources as resources/zemra.rc makes them, in small.
inline std::vector<stamp::Resource> launcherResources() {
  using stamp::ResourceId;
  const auto resource = [](std::uint16_t type, ResourceId name, std::string data) {
    // Every resource gets language 0x409 and code page 0.
    return stamp::Resource{ResourceId::of(type), std::move(name), 0x409, 0, std::move(data)};
  };
  const std::string png = "\x89PNG\r\n\x1a\n" + std::string(24, 'p');
  // The explicit length of 20 keeps the zero bytes at which a plain literal would stop.
  std::string group1("\0\0\1\0\1\0\x20\x20\0\0\1\0\x20\0\x20\0\0\0\1\0", 20);
  std::string group2("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\x20\0\0\0\2\0", 20);
  // Tests rely on this order: the marker resource at index 4, and the manifest last.
  return {
      resource(3, ResourceId::of(1), png),
      resource(3, ResourceId::of(2), png),
      resource(5, ResourceId::of(201), "dialog 201"),
      resource(6, ResourceId::of(13), "strings 13"),
      resource(10, ResourceId::of(u"ZEMRA_LAUNCHER"), "Zemra launcher"),
      resource(14, ResourceId::of(1), group1),
      resource(14, ResourceId::of(2), group2),
      resource(16, ResourceId::of(1), "version"),
      resource(24, ResourceId::of(1),
               "<assembly>\n  <application>\n    <windowsSettings>\n      <x/>\n"
               "    </windowsSettings>\n  </application>\n</assembly>\n"),
  };
}

namespace detail {

inline void putSection(std::string& image, std::size_t header, const char* name,
                       std::uint32_t address, std::size_t size, std::uint32_t rawPointer,
                       std::uint32_t characteristics) {
  // The 8-byte name field is padded with zeros; name must be at most 8 characters.
  image.replace(header, 8, std::string(name).append(8 - std::string(name).size(), '\0'));
  putU32(image, header + 8, static_cast<std::uint32_t>(size));
  putU32(image, header + 12, address);
  // The raw size is rounded up to the file alignment while the virtual size at +8 stays exact.
  putU32(image, header + 16, static_cast<std::uint32_t>(alignedUp(size, kFileAlignment)));
  putU32(image, header + 20, rawPointer);
  putU32(image, header + 36, characteristics);
}

}  // namespace detail

// The image: ".text" at 0x1000, ".rsrc" at 0x2000, ".reloc" after it when asked for.
inline std::string syntheticImage(const std::vector<stamp::Resource>& resources,
                                  const ImageShape& shape = {}) {
  const std::uint16_t sections = shape.relocationsAfter ? 3 : 2;
  // The optional header is 16 bytes longer in the wide form.
  const std::size_t optionalSize = shape.wide ? 240 : 224;
  std::string image(kHeadersSize, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  putU32(image, 0x3C, kPeHeader);
  image.replace(kPeHeader, 4, std::string("PE\0\0", 4));
  // Machine and optional-header magic follow shape.wide, so both the 32-bit and 64-bit layouts are
  // exercised.
  putU16(image, kPeHeader + 4, shape.wide ? 0x8664 : 0x14C);
  putU16(image, kPeHeader + 6, sections);
  putU16(image, kPeHeader + 20, static_cast<std::uint16_t>(optionalSize));
  putU16(image, kOptionalHeader, shape.wide ? 0x20B : 0x10B);
  // Section alignment at +32, file alignment at +36 and headers size at +60.
  putU32(image, kOptionalHeader + 32, kPage);
  putU32(image, kOptionalHeader + 36, kFileAlignment);
  putU32(image, kOptionalHeader + 60, kHeadersSize);
  // The data directories start 112 bytes into a wide optional header and 96 into a narrow one, and
  // the word before them counts them.
  const std::size_t directories = kOptionalHeader + (shape.wide ? 112 : 96);
  putU32(image, directories - 4, 16);
  const std::size_t table = kOptionalHeader + optionalSize;

  // 0x200 filler bytes at file offset 0x400, so the resource data begins at 0x600.
  std::string code(0x200, '\xCC');
  detail::putSection(image, table, ".text", kPage, code.size(), kHeadersSize, 0x60000020);
  image += code;
  // Built for the address 0x2000 where the section is placed, since its data entries give
  // addresses.
  std::string tree = stamp::resourceSectionBytes(resources, 2 * kPage);
  detail::putSection(image, table + 40, ".rsrc", 2 * kPage, tree.size(),
                     static_cast<std::uint32_t>(image.size()), 0x40000040);
  // The third data directory (offset 16) names the resource table.
  putU32(image, directories + 16, 2 * kPage);
  putU32(image, directories + 20, static_cast<std::uint32_t>(tree.size()));
  // Example: a tree of 0x2C0 bytes ends at 0x22C0, so the next section starts at 0x3000.
  const std::uint32_t end = static_cast<std::uint32_t>(alignedUp(2 * kPage + tree.size(), kPage));
  // Padded only after the header took the exact size, so the file holds whole file-alignment
  // units.
  padTo(tree, kFileAlignment);
  image += tree;
  std::uint32_t imageSize = end;
  if (shape.relocationsAfter) {
    const std::string relocations = "relocations";
    detail::putSection(image, table + 80, ".reloc", end, relocations.size(),
                       static_cast<std::uint32_t>(image.size()), 0x42000040);
    // The sixth directory (offset 40) names the relocations.
    putU32(image, directories + 40, end);
    putU32(image, directories + 44, static_cast<std::uint32_t>(relocations.size()));
    image += relocations;
    padTo(image, kFileAlignment);
    // The relocations fit within one page, which the image size must cover.
    imageSize = end + kPage;
  }
  if (!shape.symbolTable.empty()) {
    // Offset 12 of the file header points at the symbol table, placed after all section data.
    putU32(image, kPeHeader + 12, static_cast<std::uint32_t>(image.size()));
    image += shape.symbolTable;
  }
  putU32(image, kOptionalHeader + 56, imageSize);
  // The checksum is written last, since every other byte it covers must already be final.
  putU32(image, stamp::checksumFieldOf(kOptionalHeader),
         stamp::imageChecksum(image, stamp::checksumFieldOf(kOptionalHeader)));
  return image;
}

}  // namespace zemra::test
