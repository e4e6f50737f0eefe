// One entry of a zip archive (a jar), found through the archive's central directory and read
// whole, inflated by zlib. Portable: the archive's bytes come through a reader, so that a file
// and a buffer in memory are read alike. The archive is hostile input: every size and place
// it states is checked against the archive before it is used, no read goes beyond it, and what
// an entry inflates to is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zemra {

// Up to `length` bytes of the archive from `offset` (fewer where it ends); false when they
// cannot be read, with the reason.
using ArchiveReader = std::function<bool(std::uint64_t offset, std::size_t length,
                                         std::string& bytes, std::string& reason)>;

// How looking for an entry ended.
enum class EntryLookup {
  Found,    // `bytes` holds the entry's content
  Missing,  // the archive holds no entry of that name
  Refused,  // the archive is damaged, or the entry cannot be read; `reason` says why
};

// The content of the entry named exactly `name` (the first one, if the directory names it
// twice) of the archive of `size` bytes that `read` gives. An entry that inflates to more than
// `limit` bytes is refused. Data before the archive (a script in front of it) is allowed, as
// the runtime allows it.
EntryLookup readArchiveEntry(const ArchiveReader& read, std::uint64_t size, std::string_view name,
                             std::size_t limit, std::string& bytes, std::string& reason);

}  // namespace zemra
