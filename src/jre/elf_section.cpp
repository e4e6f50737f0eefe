#include "jre/elf_section.h"

#include "platform/file_system.h"
#include "platform/little_endian.h"

namespace zemra {
namespace {

// Where the fields lie in the file header and in a section header, for 32-bit and 64-bit
// files: offset and size of each.
struct Field {
  std::size_t offset;
  std::size_t size;
};

struct Layout {
  Field sectionHeaders;     // e_shoff
  Field sectionHeaderSize;  // e_shentsize
  Field sectionCount;       // e_shnum
  Field sectionNamesIndex;  // e_shstrndx
  Field sectionName;        // sh_name
  Field sectionOffset;      // sh_offset
  Field sectionSize;        // sh_size
};

constexpr Layout kLayout32{{0x20, 4}, {0x2E, 2}, {0x30, 2}, {0x32, 2},
                           {0x00, 4}, {0x10, 4}, {0x14, 4}};
constexpr Layout kLayout64{{0x28, 8}, {0x3A, 2}, {0x3C, 2}, {0x3E, 2},
                           {0x00, 4}, {0x18, 8}, {0x20, 8}};
constexpr std::size_t kFileHeaderSize = 64;
constexpr std::string_view kElfMagic =
    "\x7F"
    "ELF";
// The table of section headers of a library has a few dozen entries.
constexpr std::size_t kLongestHeaderTable = std::size_t{1} << 20;

bool read(std::string_view bytes, std::size_t base, const Field& field, std::uint64_t& value) {
  return readLittleEndian(bytes, base + field.offset, field.size, value);
}

struct Section {
  std::uint64_t name = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

bool sectionAt(std::string_view table, std::size_t base, const Layout& layout, Section& section) {
  return read(table, base, layout.sectionName, section.name) &&
         read(table, base, layout.sectionOffset, section.offset) &&
         read(table, base, layout.sectionSize, section.size);
}

// The `size` bytes at `offset`, all of them; false when the file ends first.
bool readWhole(const platform::ReadOnlyFile& file, std::uint64_t offset, std::uint64_t size,
               std::string& bytes) {
  platform::SystemError error;
  return file.readAt(offset, static_cast<std::size_t>(size), bytes, error) && bytes.size() == size;
}

bool readSection(const platform::ReadOnlyFile& file, const Section& section, std::size_t limit,
                 std::string& contents) {
  return section.size <= limit && readWhole(file, section.offset, section.size, contents);
}

}  // namespace

bool readElfSection(const std::string& path, std::string_view name, std::size_t limit,
                    std::string& contents) {
  // Opened once: the header, the section table and the section are read from it.
  platform::ReadOnlyFile file;
  platform::SystemError error;
  std::string header;
  if (!file.open(path, error) || !readWhole(file, 0, kFileHeaderSize, header)) return false;
  constexpr std::size_t kClass = 4;  // EI_CLASS: 1 for 32-bit, 2 for 64-bit files
  constexpr std::size_t kData = 5;   // EI_DATA: 1 for little-endian files
  if (!header.starts_with(kElfMagic) || header[kData] != 1 ||
      (header[kClass] != 1 && header[kClass] != 2)) {
    return false;
  }
  const Layout& layout = header[kClass] == 1 ? kLayout32 : kLayout64;
  std::uint64_t tableOffset = 0;
  std::uint64_t entrySize = 0;
  std::uint64_t count = 0;
  std::uint64_t namesIndex = 0;
  if (!read(header, 0, layout.sectionHeaders, tableOffset) ||
      !read(header, 0, layout.sectionHeaderSize, entrySize) ||
      !read(header, 0, layout.sectionCount, count) ||
      !read(header, 0, layout.sectionNamesIndex, namesIndex) || entrySize == 0 ||
      namesIndex >= count || count * entrySize > kLongestHeaderTable) {
    return false;
  }
  std::string table;
  if (!readWhole(file, tableOffset, count * entrySize, table)) return false;
  Section names;
  std::string nameTable;
  if (!sectionAt(table, static_cast<std::size_t>(namesIndex * entrySize), layout, names) ||
      !readSection(file, names, kLongestHeaderTable, nameTable)) {
    return false;
  }
  for (std::uint64_t index = 0; index < count; ++index) {
    Section section;
    if (!sectionAt(table, static_cast<std::size_t>(index * entrySize), layout, section) ||
        section.name >= nameTable.size()) {
      continue;
    }
    const std::string_view sectionName(nameTable.c_str() + section.name);
    if (sectionName == name) return readSection(file, section, limit, contents);
  }
  return false;
}

}  // namespace zemra
