// The sections of an ELF file (a Linux runtime's libraries), read without loading the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zemra {

// The contents of the section called `name` (".rodata") of the little-endian ELF file at
// `path`, 32-bit or 64-bit; false when the file is none, or holds no such section, or one
// larger than `limit` bytes.
bool readElfSection(const std::string& path, std::string_view name, std::size_t limit,
                    std::string& contents);

}  // namespace zemra
