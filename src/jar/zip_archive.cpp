#include "jar/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <optional>

#include "platform/little_endian.h"

namespace zemra {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLargestComment = 0xFFFF;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// The pieces in which the directory and compressed data are read.
constexpr std::size_t kPieceSize = std::size_t{64} * 1024;

// Exactly `length` bytes from `offset`; false when the archive ends first or cannot be read.
bool readExactly(const ArchiveReader& read, std::uint64_t offset, std::size_t length,
                 std::string& bytes, std::string& reason) {
  if (!read(offset, length, bytes, reason)) return false;
  if (bytes.size() == length) return true;
  reason = "cut short";
  return false;
}

// Where the central directory lies: its first and its last byte + 1, and how far the archive's
// own offsets lie behind the file's (the data in front of the archive).
struct Directory {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t base = 0;
};

// The directory that an end record states, when its sizes fit the place where it ends.
std::optional<Directory> directoryEndingAt(std::uint64_t end, std::uint64_t size,
                                           std::uint64_t offset) {
  if (size > end || offset > end - size) return std::nullopt;
  return Directory{end - size, end, end - size - offset};
}

// The directory of a zip64 archive: its end record lies right before the locator, unless the
// record says otherwise (an archive with no data in front of it).
std::optional<Directory> zip64Directory(const ArchiveReader& read, std::uint64_t locatorAt,
                                        std::string& reason) {
  std::string locator;
  if (locatorAt < kZip64EndSize ||
      !readExactly(read, locatorAt, kZip64LocatorSize, locator, reason) ||
      u32At(locator, 0) != kZip64LocatorSignature) {
    return std::nullopt;
  }
  for (const std::uint64_t at : {locatorAt - kZip64EndSize, u64At(locator, 8)}) {
    std::string end;
    if (at > locatorAt - kZip64EndSize || !readExactly(read, at, kZip64EndSize, end, reason) ||
        u32At(end, 0) != kZip64EndSignature) {
      continue;
    }
    if (auto directory = directoryEndingAt(at, u64At(end, 40), u64At(end, 48))) {
      return directory;
    }
  }
  return std::nullopt;
}

// True when the directory is empty or starts with a directory entry.
bool startsWithEntry(const ArchiveReader& read, const Directory& directory, std::string& reason) {
  if (directory.start == directory.end) return true;
  std::string signature;
  return readExactly(read, directory.start, 4, signature, reason) &&
         u32At(signature, 0) == kDirectorySignature;
}

// The directory named by the last end record whose directory is where it says, searched from
// the archive's end over the longest comment it may have.
std::optional<Directory> findDirectory(const ArchiveReader& read, std::uint64_t size,
                                       std::string& reason) {
  if (size < kEndSize) return std::nullopt;
  const std::uint64_t tailStart = size - std::min<std::uint64_t>(size, kEndSize + kLargestComment);
  std::string tail;
  if (!readExactly(read, tailStart, static_cast<std::size_t>(size - tailStart), tail, reason)) {
    return std::nullopt;
  }
  for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
    if (u32At(tail, at) != kEndSignature) continue;
    const std::uint64_t endAt = tailStart + at;
    const std::uint16_t entries = u16At(tail, at + 10);
    const std::uint32_t directorySize = u32At(tail, at + 12);
    const std::uint32_t directoryOffset = u32At(tail, at + 16);
    std::optional<Directory> directory;
    if (entries == 0xFFFF || directorySize == kZip64Marker || directoryOffset == kZip64Marker) {
      if (endAt >= kZip64LocatorSize) {
        directory = zip64Directory(read, endAt - kZip64LocatorSize, reason);
      }
    }
    if (!directory) directory = directoryEndingAt(endAt, directorySize, directoryOffset);
    if (directory && startsWithEntry(read, *directory, reason)) return directory;
  }
  return std::nullopt;
}

// Reads the directory front to back in pieces through one buffer.
class DirectoryCursor {
 public:
  DirectoryCursor(const ArchiveReader& read, const Directory& directory)
      : read_(read), directory_(directory) {}

  // The `length` bytes at `at`, which must lie inside the directory; empty when they do not.
  std::string_view bytesAt(std::uint64_t at, std::size_t length, std::string& reason) {
    if (at < directory_.start || at > directory_.end || length > directory_.end - at) return {};
    if (at < bufferStart_ || at + length > bufferStart_ + buffer_.size()) {
      const auto wanted = static_cast<std::size_t>(
          std::min<std::uint64_t>(std::max(length, kPieceSize), directory_.end - at));
      bufferStart_ = at;
      if (!readExactly(read_, at, wanted, buffer_, reason)) {
        buffer_.clear();
        return {};
      }
    }
    return std::string_view(buffer_).substr(static_cast<std::size_t>(at - bufferStart_), length);
  }

 private:
  const ArchiveReader& read_;
  const Directory& directory_;
  std::string buffer_;
  std::uint64_t bufferStart_ = 0;
};

// What the directory says of one entry.
struct EntryRecord {
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t size = 0;
  std::uint64_t localHeader = 0;
};

// The 64-bit sizes and offset of the zip64 extra field, for each value the entry marks.
void takeZip64Values(std::string_view extra, EntryRecord& entry, bool sizeMarked,
                     bool compressedMarked, bool offsetMarked) {
  for (std::size_t at = 0; at + 4 <= extra.size();) {
    const std::uint16_t id = u16At(extra, at);
    const std::size_t length = u16At(extra, at + 2);
    const std::string_view data = extra.substr(at + 4, std::min(length, extra.size() - at - 4));
    at += 4 + length;
    if (id != kZip64ExtraId) continue;
    std::size_t next = 0;
    for (auto [marked, value] :
         {std::pair{sizeMarked, &entry.size}, std::pair{compressedMarked, &entry.compressedSize},
          std::pair{offsetMarked, &entry.localHeader}}) {
      if (!marked || next + 8 > data.size()) continue;
      *value = u64At(data, next);
      next += 8;
    }
    return;
  }
}

EntryRecord entryRecordOf(std::string_view header, std::string_view extra) {
  EntryRecord entry;
  entry.flags = u16At(header, 8);
  entry.method = u16At(header, 10);
  const std::uint32_t compressed = u32At(header, 20);
  const std::uint32_t size = u32At(header, 24);
  const std::uint32_t local = u32At(header, 42);
  entry.compressedSize = compressed;
  entry.size = size;
  entry.localHeader = local;
  takeZip64Values(extra, entry, size == kZip64Marker, compressed == kZip64Marker,
                  local == kZip64Marker);
  return entry;
}

// The directory's record of the first entry named `name`.
EntryLookup findEntry(const ArchiveReader& read, const Directory& directory, std::string_view name,
                      EntryRecord& entry, std::string& reason) {
  DirectoryCursor cursor(read, directory);
  // Each entry takes at least its fixed part, so the walk ends with the directory.
  for (std::uint64_t at = directory.start; at < directory.end;) {
    const std::string_view header = cursor.bytesAt(at, kDirectoryEntrySize, reason);
    if (header.empty() || u32At(header, 0) != kDirectorySignature) {
      if (reason.empty()) reason = "central directory damaged";
      return EntryLookup::Refused;
    }
    const std::size_t nameLength = u16At(header, 28);
    const std::size_t extraLength = u16At(header, 30);
    const std::size_t commentLength = u16At(header, 32);
    const std::size_t length = kDirectoryEntrySize + nameLength + extraLength;
    const std::string_view whole = cursor.bytesAt(at, length, reason);
    if (whole.empty()) {
      if (reason.empty()) reason = "central directory damaged";
      return EntryLookup::Refused;
    }
    if (whole.substr(kDirectoryEntrySize, nameLength) == name) {
      entry = entryRecordOf(whole, whole.substr(kDirectoryEntrySize + nameLength, extraLength));
      return EntryLookup::Found;
    }
    at += length + commentLength;
  }
  return EntryLookup::Missing;
}

// zlib's inflater for raw deflate data, ended with the object.
class Inflater {
 public:
  Inflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater() {
    if (ready_) inflateEnd(&stream_);
  }

  bool ready() const { return ready_; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

bool refuse(std::string& reason, std::string text) {
  reason = std::move(text);
  return false;
}

// Inflates `compressedSize` bytes from `at` into `bytes`, at most `limit` bytes of them.
bool inflateEntry(const ArchiveReader& read, std::uint64_t at, std::uint64_t compressedSize,
                  std::size_t limit, std::string& bytes, std::string& reason) {
  Inflater inflater;
  if (!inflater.ready()) return refuse(reason, "the inflater cannot be made");
  z_stream& stream = inflater.stream();
  std::string input;
  char output[kPieceSize];
  for (std::uint64_t left = compressedSize;;) {
    if (stream.avail_in == 0) {
      if (left == 0) return refuse(reason, "compressed data cut short");
      const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPieceSize));
      if (!readExactly(read, at + (compressedSize - left), piece, input, reason)) return false;
      left -= piece;
      stream.next_in = reinterpret_cast<Bytef*>(input.data());
      stream.avail_in = static_cast<uInt>(input.size());
    }
    stream.next_out = reinterpret_cast<Bytef*>(output);
    stream.avail_out = sizeof output;
    const int result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = sizeof output - stream.avail_out;
    if (produced > limit - bytes.size()) {
      return refuse(reason, "inflates to more than " + std::to_string(limit) + " bytes");
    }
    bytes.append(output, produced);
    if (result == Z_STREAM_END) return true;
    if (result != Z_OK && !(result == Z_BUF_ERROR && stream.avail_in == 0)) {
      return refuse(reason, std::string("compressed data damaged (") +
                                (stream.msg != nullptr ? stream.msg : "zlib error") + ")");
    }
  }
}

// The entry's data as the directory and its local header place it: after the local header,
// wholly before the directory.
bool readEntryData(const ArchiveReader& read, const Directory& directory, const EntryRecord& entry,
                   std::size_t limit, std::string& bytes, std::string& reason) {
  if ((entry.flags & kEncryptedFlag) != 0) return refuse(reason, "encrypted");
  const std::uint64_t local = directory.base + entry.localHeader;
  std::string header;
  if (entry.localHeader > directory.start - directory.base ||
      directory.start - local < kLocalHeaderSize ||
      !readExactly(read, local, kLocalHeaderSize, header, reason) ||
      u32At(header, 0) != kLocalSignature) {
    return refuse(reason, "local header damaged");
  }
  const std::uint64_t data = local + kLocalHeaderSize + u16At(header, 26) + u16At(header, 28);
  if (data > directory.start || entry.compressedSize > directory.start - data) {
    return refuse(reason, "data beyond the archive");
  }
  if (entry.method == kStored) {
    if (entry.compressedSize > limit) {
      return refuse(reason, "larger than " + std::to_string(limit) + " bytes");
    }
    return readExactly(read, data, static_cast<std::size_t>(entry.compressedSize), bytes, reason);
  }
  if (entry.method == kDeflated) {
    return inflateEntry(read, data, entry.compressedSize, limit, bytes, reason);
  }
  return refuse(reason,
                "compressed by method " + std::to_string(entry.method) + ", which is not read");
}

}  // namespace

EntryLookup readArchiveEntry(const ArchiveReader& read, std::uint64_t size, std::string_view name,
                             std::size_t limit, std::string& bytes, std::string& reason) {
  bytes.clear();
  reason.clear();
  const std::optional<Directory> directory = findDirectory(read, size, reason);
  if (!directory) {
    if (reason.empty()) reason = "no zip archive (no end of central directory)";
    return EntryLookup::Refused;
  }
  reason.clear();  // a candidate's failed read before the directory was found
  EntryRecord entry;
  const EntryLookup lookup = findEntry(read, *directory, name, entry, reason);
  if (lookup != EntryLookup::Found) return lookup;
  if (!readEntryData(read, *directory, entry, limit, bytes, reason)) {
    reason = std::string(name) + ": " + reason;
    bytes.clear();
    return EntryLookup::Refused;
  }
  return EntryLookup::Found;
}

}  // namespace zemra
