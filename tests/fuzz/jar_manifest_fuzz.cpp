// Any jar reads without fault and within its bounds: the manifest entry is found, refused with
// a reason or missing, never larger than the limit however well it inflates, and every read
// asked of the archive lies inside it. The input read as a manifest's text parses without
// fault, and a manifest that parses names attributes whose values hold no line end.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "jar/manifest.h"
#include "jar/zip_archive.h"

namespace {

constexpr std::size_t kLimit = 1 << 20;

void checkManifest(std::string_view text) {
  zemra::Manifest manifest;
  std::string reason;
  if (!zemra::Manifest::parse(text, manifest, reason)) {
    if (reason.empty()) std::abort();
    return;
  }
  const std::string value = manifest.value("Main-Class").value_or("");
  if (value.find_first_of("\r\n") != std::string::npos) std::abort();
  if (value.size() > text.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view archive(reinterpret_cast<const char*>(data), size);
  checkManifest(archive);
  const zemra::ArchiveReader read = [archive](std::uint64_t offset, std::size_t length,
                                              std::string& bytes, std::string&) {
    if (offset > archive.size() || length > archive.size() - offset) std::abort();
    bytes.assign(archive.substr(static_cast<std::size_t>(offset), length));
    return true;
  };
  std::string bytes;
  std::string reason;
  switch (zemra::readArchiveEntry(read, size, "META-INF/MANIFEST.MF", kLimit, bytes, reason)) {
    case zemra::EntryLookup::Found:
      if (bytes.size() > kLimit) std::abort();
      checkManifest(bytes);
      break;
    case zemra::EntryLookup::Refused:
      if (reason.empty() || !bytes.empty()) std::abort();
      break;
    case zemra::EntryLookup::Missing:
      if (!bytes.empty()) std::abort();
      break;
  }
  return 0;
}
