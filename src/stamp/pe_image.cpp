/*
 * Reads a Windows executable's headers into an ImageLayout, reads the resource tree out of the
 * section that holds it, and builds a copy of the file whose resources are replaced.
 * readImageLayout must succeed first: the other two rely on its checks and on its section list,
 * which is never empty and is in ascending address order. imageWithResources either rewrites the
 * resource section in its place, when it is the last section, or appends a new section behind a
 * new header. In both cases it then moves the file's tail, points the resource directory at the
 * new tree, updates the image and data sizes, and sets the checksum last.
 */
#include "stamp/pe_image.h"

#include <algorithm>
#include <bit>

#include "platform/little_endian.h"
#include "platform/pe_header.h"

namespace zemra::stamp {
namespace {

constexpr std::uint16_t kPe32 = 0x10B;
constexpr std::uint16_t kPe32Plus = 0x20B;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kMostSections = 96;  // what the Windows loader takes
// Indexes into the data directory table, whose entries are 8 bytes each: an address, then a size.
constexpr std::size_t kResourceDirectory = 2;
constexpr std::size_t kCertificateDirectory = 4;
// Initialised data that is read, as resource compilers mark their section.
constexpr std::uint32_t kResourceSectionCharacteristics = 0x40000040;
// The explicit length keeps the padding zeros, so a compare or copy covers the whole 8-byte name
// field.
constexpr std::string_view kResourceSectionName{".rsrc\0\0\0", 8};
// Exactly 8 characters long, so it fills the name field it replaces with no terminator.
constexpr std::string_view kReplacedSectionName = ".oldrsrc";

// Fields of the optional header, from its start.
constexpr std::size_t kInitialisedDataSize = 8;
constexpr std::size_t kSectionAlignment = 32;
constexpr std::size_t kFileAlignment = 36;
constexpr std::size_t kImageSize = 56;
constexpr std::size_t kHeadersSize = 60;

// Fields of a section header.
constexpr std::size_t kVirtualSize = 8;
constexpr std::size_t kVirtualAddress = 12;
constexpr std::size_t kRawSize = 16;
constexpr std::size_t kRawPointer = 20;
constexpr std::size_t kCharacteristics = 36;

// The larger of the two sizes is taken, since either may exceed the other, and the sum is 64-bit
// so it cannot wrap: for example, 0xFFFFF000 plus 0x2000 gives 0x100001000.
std::uint64_t virtualEnd(const Section& section) {
  return std::uint64_t{section.virtualAddress} + std::max(section.virtualSize, section.rawSize);
}

bool readSections(std::string_view file, std::uint16_t count, ImageLayout& layout,
                  std::string& problem) {
  // A count of at most 96 also keeps count * 40 small, so the table's end cannot overflow.
  if (count == 0 || count > kMostSections) {
    problem = "it has " + std::to_string(count) + " sections";
    return false;
  }
  const std::size_t tableEnd = layout.sectionTable + count * kSectionHeaderSize;
  // Once the table lies within headersSize, and headersSize within the file, the unchecked reads
  // below stay in range.
  if (tableEnd > layout.headersSize || layout.headersSize > file.size()) {
    problem = "its section table lies outside its headers";
    return false;
  }
  std::uint64_t previousEnd = 0;
  for (std::size_t index = 0; index < count; ++index) {
    Section section;
    section.header = layout.sectionTable + index * kSectionHeaderSize;
    readU32(file, section.header + kVirtualSize, section.virtualSize);
    readU32(file, section.header + kVirtualAddress, section.virtualAddress);
    readU32(file, section.header + kRawSize, section.rawSize);
    readU32(file, section.header + kRawPointer, section.rawPointer);
    // Sections must follow one another in memory without overlap. For example, a section at 0x1000
    // with virtual size 0x1800 and raw size 0x2000 ends at 0x3000, so the next must start at or
    // after 0x3000. A raw size of 0 has no file data to check.
    if (section.virtualAddress < previousEnd ||
        (section.rawSize != 0 && !holds(file, section.rawPointer, section.rawSize))) {
      problem = "its sections overlap or lie outside the file";
      return false;
    }
    previousEnd = virtualEnd(section);
    layout.sections.push_back(section);
  }
  return true;
}

// A power of two; zero is rejected.
bool isAlignment(std::uint32_t value) { return std::has_single_bit(value); }

// The section that holds the resource tree's start, or null.
const Section* resourceSectionOf(const ImageLayout& layout) {
  for (const Section& section : layout.sections) {
    // The test is against the raw size, not the virtual size, because the tree must be read from
    // the file's bytes.
    if (layout.resourceAddress >= section.virtualAddress &&
        layout.resourceAddress - section.virtualAddress < section.rawSize) {
      return &section;
    }
  }
  return nullptr;
}

// Where the sections' data ends in the file: the COFF symbol table and anything appended come
// after it.
std::size_t sectionDataEnd(const ImageLayout& layout) {
  // Starting from headersSize means a file with no raw section data ends where its headers end.
  std::size_t end = layout.headersSize;
  for (const Section& section : layout.sections) {
    if (section.rawSize != 0)
      end = std::max<std::size_t>(end, section.rawPointer + section.rawSize);
  }
  return end;
}

// The resource section can be written again in its place when it holds nothing but the tree
// and is the last section, in memory and in the file.
bool canReplaceInPlace(const ImageLayout& layout, const Section& section) {
  // Comparing with back() suffices for the memory order, since readSections made addresses ascend.
  // The second test makes the section's data the last in the file, and the third makes the tree
  // start at the section's very start.
  return &section == &layout.sections.back() &&
         section.rawPointer + std::size_t{section.rawSize} == sectionDataEnd(layout) &&
         section.virtualAddress == layout.resourceAddress;
}

// Where a new section header can go: right after the table, in headers' room that nothing
// else uses (zero bytes, before every section's data).
bool roomForSectionHeader(std::string_view file, const ImageLayout& layout, std::size_t& header) {
  // The new header sits right after the last entry. The room ends at the lowest raw pointer, where
  // the first section's data begins, or at headersSize when no section has file data.
  header = layout.sectionTable + layout.sections.size() * kSectionHeaderSize;
  std::size_t end = layout.headersSize;
  for (const Section& section : layout.sections) {
    if (section.rawSize != 0) end = std::min<std::size_t>(end, section.rawPointer);
  }
  // Only all-zero bytes may be taken, so that data kept in the header room is not overwritten.
  return header + kSectionHeaderSize <= end &&
         file.substr(header, kSectionHeaderSize).find_first_not_of('\0') == std::string_view::npos;
}

// One more entry in the section table, for the resource section.
void addSectionHeader(std::string& image, const ImageLayout& layout, std::size_t header) {
  // The section count field sits two bytes into the file header, which ends where the optional
  // header begins.
  const std::size_t countField = layout.optionalHeader - kPeFileHeaderSize + 2;
  std::uint16_t count = 0;
  readU16(image, countField, count);
  putU16(image, countField, static_cast<std::uint16_t>(count + 1));
  image.replace(header, kResourceSectionName.size(), kResourceSectionName);
  // The sizes and addresses are written later by imageWithResources; the rest of the header stays
  // zero, as roomForSectionHeader required.
  putU32(image, header + kCharacteristics, kResourceSectionCharacteristics);
}

// What followed the sections' data at `from` in the file, appended to `image`; the COFF
// symbol table's pointer moves with it (its names are found from the table's own start).
void moveTail(std::string& image, const ImageLayout& layout, std::string_view tail,
              std::size_t from) {
  const std::size_t symbolField = layout.optionalHeader - kPeFileHeaderSize + 8;
  std::uint32_t symbols = 0;
  readU32(image, symbolField, symbols);
  // Only a pointer into the moved bytes is shifted. For example, symbols at 0x5000, `from` at
  // 0x4800 and an image of 0x6000 bytes give 0x6800. A zero pointer, meaning no table, is left
  // alone when `from` is above it.
  if (symbols >= from) {
    putU32(image, symbolField, static_cast<std::uint32_t>(symbols - from + image.size()));
  }
  image += tail;
}

}  // namespace

bool readImageLayout(std::string_view file, ImageLayout& layout, std::string& problem) {
  // Reset first, so nothing of an earlier layout survives a failure.
  layout = {};
  PeFileHeader fileHeader;
  if (!readPeFileHeader(file, fileHeader)) {
    problem = "it is not a Windows executable";
    return false;
  }
  layout.optionalHeader = fileHeader.optionalHeader();
  const std::uint16_t sectionCount = fileHeader.sectionCount;
  const std::uint16_t optionalSize = fileHeader.optionalHeaderSize;
  std::uint16_t magic = 0;
  std::uint32_t directoryCount = 0;
  readU16(file, layout.optionalHeader, magic);
  const bool wide = magic == kPe32Plus;
  // The directory table follows the optional header's fixed fields, which are longer in PE32+; the
  // 4 bytes just before it hold the directory count.
  layout.directories = layout.optionalHeader + (wide ? 112 : 96);
  // A count above 4 guarantees that both the resource entry and the certificate entry exist; the
  // table must also fit in the declared optional header, and that header must fit in the file.
  if ((magic != kPe32 && !wide) || !readU32(file, layout.directories - 4, directoryCount) ||
      directoryCount > 16 || directoryCount <= kCertificateDirectory ||
      layout.directories + std::size_t{directoryCount} * 8 > layout.optionalHeader + optionalSize ||
      !holds(file, layout.optionalHeader, optionalSize)) {
    problem = "its optional header is not one of a Windows executable";
    return false;
  }
  readU32(file, layout.optionalHeader + kSectionAlignment, layout.sectionAlignment);
  readU32(file, layout.optionalHeader + kFileAlignment, layout.fileAlignment);
  readU32(file, layout.optionalHeader + kHeadersSize, layout.headersSize);
  // The first half of the resource entry is read (its address), but the second half of the
  // certificate entry (its size).
  readU32(file, layout.directories + kResourceDirectory * 8, layout.resourceAddress);
  readU32(file, layout.directories + kCertificateDirectory * 8 + 4, layout.certificateSize);
  // Both alignments must be powers of two, the file alignment between 512 and 0x10000, and the
  // section alignment no smaller than the file alignment.
  if (!isAlignment(layout.fileAlignment) || layout.fileAlignment < 512 ||
      layout.fileAlignment > 0x10000 || !isAlignment(layout.sectionAlignment) ||
      layout.sectionAlignment < layout.fileAlignment) {
    problem = "its alignments are not those of a Windows executable";
    return false;
  }
  // The section table follows the optional header by its declared size, which may differ from the
  // standard size.
  layout.sectionTable = layout.optionalHeader + optionalSize;
  return readSections(file, sectionCount, layout, problem);
}

bool readImageResources(std::string_view file, const ImageLayout& layout,
                        std::vector<Resource>& resources, std::string& problem) {
  const Section* section = resourceSectionOf(layout);
  if (layout.resourceAddress == 0 || section == nullptr) {
    problem = "it has no resources";
    return false;
  }
  // The section's raw bytes, its address, and the tree's offset within it. For example, a section
  // at 0x5000 with the resources at 0x5200 gives offset 0x200.
  const ResourceSection where{file.substr(section->rawPointer, section->rawSize),
                              section->virtualAddress,
                              layout.resourceAddress - section->virtualAddress};
  return readResources(where, resources, problem);
}

bool imageWithResources(std::string_view file, const ImageLayout& layout,
                        const std::vector<Resource>& resources, std::string& image,
                        std::string& problem) {
  const Section* old = resourceSectionOf(layout);
  const bool inPlace = old != nullptr && canReplaceInPlace(layout, *old);
  std::size_t header = 0;
  std::uint32_t address = 0;
  std::size_t tail = 0;  // where the bytes after the sections' data start in `file`
  // The old resource data is dropped: the image keeps everything before it, and whatever followed
  // it becomes the tail.
  if (inPlace) {
    header = old->header;
    address = old->virtualAddress;
    tail = old->rawPointer + std::size_t{old->rawSize};
    image = file.substr(0, old->rawPointer);
  } else {
    if (!roomForSectionHeader(file, layout, header)) {
      problem = "its headers have no room for one more section";
      return false;
    }
    // The first section-aligned address after the last section. For example, an end at 0x7123 with
    // alignment 0x1000 gives 0x8000.
    const std::uint64_t end =
        alignedUp(virtualEnd(layout.sections.back()), layout.sectionAlignment);
    if (end > 0xFFFFFFFF) {
      problem = "its sections reach the end of its address space";
      return false;
    }
    address = static_cast<std::uint32_t>(end);
    // All section data is kept; padding makes the new section's raw pointer a multiple of the file
    // alignment.
    tail = sectionDataEnd(layout);
    image = file.substr(0, tail);
    padTo(image, layout.fileAlignment);
    addSectionHeader(image, layout, header);
    // Tools that find resources by the section's name must not find the old ones.
    if (old != nullptr && file.substr(old->header, 8) == kResourceSectionName) {
      image.replace(old->header, kResourceSectionName.size(), kReplacedSectionName);
    }
  }
  // The tree is built for its final address, since the data entries inside it hold addresses, not
  // offsets.
  std::string section = resourceSectionBytes(resources, address);
  // The virtual size is the unpadded length; the raw size below includes the padding.
  const std::uint64_t virtualSize = section.size();
  padTo(section, layout.fileAlignment);
  const std::uint64_t imageSize = alignedUp(address + virtualSize, layout.sectionAlignment);
  if (imageSize > 0xFFFFFFFF || file.size() + image.size() + section.size() > 0xFFFFFFFF) {
    problem = "the resources make it larger than an executable can be";
    return false;
  }
  // The section goes where the image now ends: the old raw pointer in place, or the aligned end of
  // the data otherwise.
  const auto rawPointer = static_cast<std::uint32_t>(image.size());
  const auto rawSize = static_cast<std::uint32_t>(section.size());
  putU32(image, header + kVirtualSize, static_cast<std::uint32_t>(virtualSize));
  putU32(image, header + kVirtualAddress, address);
  putU32(image, header + kRawSize, rawSize);
  putU32(image, header + kRawPointer, rawPointer);
  image += section;
  // The tail is appended after the new section, so its new start, and thus the symbol pointer, is
  // the image's length at this point.
  moveTail(image, layout, file.substr(tail), tail);
  putU32(image, layout.directories + kResourceDirectory * 8, address);
  putU32(image, layout.directories + kResourceDirectory * 8 + 4,
         static_cast<std::uint32_t>(virtualSize));
  putU32(image, layout.optionalHeader + kImageSize, static_cast<std::uint32_t>(imageSize));
  std::uint32_t initialisedData = 0;
  readU32(image, layout.optionalHeader + kInitialisedDataSize, initialisedData);
  // In place, the old section's raw size is replaced by the new one's. For example, 0x3000 with an
  // old 0x800 and a new 0xA00 gives 0x3200.
  putU32(image, layout.optionalHeader + kInitialisedDataSize,
         initialisedData - (inPlace ? old->rawSize : 0) + rawSize);
  const std::size_t checksumField = checksumFieldOf(layout.optionalHeader);
  // The checksum is computed last, since every earlier write changes the sum.
  putU32(image, checksumField, imageChecksum(image, checksumField));
  return true;
}

// Adds the file as 16-bit little-endian words, skipping the checksum field's two words, and folds
// the carry back in after each addition. A lone last byte counts as a low byte; the file's length
// is added at the end. For example, words 0xFFFF and 0x0002 make 0x10001, which folds to 0x0002,
// and a 4-byte length then gives 6.
std::uint32_t imageChecksum(std::string_view file, std::size_t checksumField) {
  std::uint64_t sum = 0;
  for (std::size_t offset = 0; offset < file.size(); offset += 2) {
    if (offset == checksumField || offset == checksumField + 2) continue;
    std::uint32_t word = static_cast<std::uint8_t>(file[offset]);
    if (offset + 1 < file.size())
      word |= std::uint32_t{static_cast<std::uint8_t>(file[offset + 1])} << 8;
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + file.size());
}

}  // namespace zemra::stamp
