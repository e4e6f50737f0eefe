/*
 * Builds a zip archive in memory. Each entry's local header and data are appended to one string,
 * while its central directory record, with the same fields and the local header's offset, goes to
 * another. The end record then gives the entry count, the directory's size and its offset. Entries
 * of method 8 are compressed with raw deflate; any other method stores the content as it is.
 */
#include "support/zip_writer.h"

#include <zlib.h>

namespace zemra::test {
namespace {

// Least significant byte first, as zip requires: 0x04034b50 with size 4 gives the bytes 50 4b 03
// 04.
void putLittle(std::string& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string rawDeflate(const std::string& data) {
  z_stream stream{};
  // Negative window bits give raw deflate without a zlib header or checksum, which is what method
  // 8 holds.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound is the most the output can take, so one Z_FINISH call finishes and the string is
  // then cut to total_out.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

std::string zipOf(const std::vector<ZipEntry>& entries, const std::string& prefix) {
  std::string local;
  std::string directory;
  for (const ZipEntry& entry : entries) {
    const std::string data = entry.method == 8 ? rawDeflate(entry.content) : entry.content;
    std::string fields;
    putLittle(fields, entry.flags, 2);
    putLittle(fields, entry.method, 2);
    putLittle(fields, 0, 4);  // time and date
    // The checksum is of the uncompressed content; the compressed size comes before the
    // uncompressed one.
    putLittle(fields,
              crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()),
                    static_cast<uInt>(entry.content.size())),
              4);
    putLittle(fields, data.size(), 4);
    putLittle(fields, entry.content.size(), 4);
    putLittle(fields, entry.name.size(), 2);
    putLittle(fields, 0, 2);  // extra
    // Counted from the first local header, not from the start of `prefix`.
    const std::size_t offset = local.size();
    putLittle(local, 0x04034b50, 4);
    putLittle(local, 20, 2);
    local += fields + entry.name + data;
    putLittle(directory, 0x02014b50, 4);
    // Version made by, then version needed to extract, both 20.
    putLittle(directory, 20, 2);
    putLittle(directory, 20, 2);
    directory += fields;
    putLittle(directory, 0, 2);  // comment
    putLittle(directory, 0, 8);  // disk, attributes
    putLittle(directory, offset, 4);
    directory += entry.name;
  }
  std::string end;
  putLittle(end, 0x06054b50, 4);
  putLittle(end, 0, 4);
  putLittle(end, entries.size(), 2);
  putLittle(end, entries.size(), 2);
  putLittle(end, directory.size(), 4);
  // The directory starts right after all local headers and data: two entries of 60 and 40 bytes
  // put it at 100, again without `prefix`.
  putLittle(end, local.size(), 4);
  putLittle(end, 0, 2);
  return prefix + local + directory + end;
}

}  // namespace zemra::test
