#include "stamp/version_resource.h"

#include "platform/little_endian.h"
#include "platform/text.h"

namespace zemra::stamp {
namespace {

constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t kFixedInfoVersion = 0x00010000;
constexpr std::uint32_t kAllFileFlags = 0x3F;
constexpr std::uint32_t kWindowsNt32 = 0x00040004;  // VOS_NT_WINDOWS32
constexpr std::uint32_t kApplication = 1;           // VFT_APP
// US English in UTF-16: the string table's name and the translation that points at it.
constexpr std::string_view kStringTableName = "040904B0";
constexpr std::uint16_t kUsEnglish = 0x0409;
constexpr std::uint16_t kUtf16CodePage = 1200;

enum class ValueKind : std::uint16_t { kBinary = 0, kText = 1 };

std::string utf16Bytes(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) appendU16(bytes, static_cast<std::uint16_t>(unit));
  appendU16(bytes, 0);
  return bytes;
}

// One node of the version tree: its length, its value's length (in bytes, or in UTF-16 units
// for a text), its kind, its key, its value and its children, each part starting on a 4-byte
// boundary. A length beyond 16 bits is cut here; the caller refuses the whole, which is longer.
std::string versionNode(std::string_view key, ValueKind kind, std::string_view value,
                        std::string_view children) {
  std::string node;
  appendU16(node, 0);
  const std::size_t valueLength = kind == ValueKind::kText ? value.size() / 2 : value.size();
  appendU16(node, static_cast<std::uint16_t>(valueLength));
  appendU16(node, static_cast<std::uint16_t>(kind));
  node += utf16Bytes(utf16FromUtf8(key));
  padTo(node, 4);
  node += value;
  if (!children.empty()) {
    padTo(node, 4);
    node += children;
  }
  putU16(node, 0, static_cast<std::uint16_t>(node.size()));
  return node;
}

// Siblings start on 4-byte boundaries.
void appendChild(std::string& children, std::string_view node) {
  padTo(children, 4);
  children += node;
}

std::uint32_t highAndLow(std::uint16_t high, std::uint16_t low) {
  return std::uint32_t{high} << 16 | low;
}

std::string fixedFileInfo(const VersionNumbers& numbers) {
  std::string info;
  appendU32(info, kFixedInfoSignature);
  appendU32(info, kFixedInfoVersion);
  for (int twice = 0; twice < 2; ++twice) {  // the file's version, then the product's
    appendU32(info, highAndLow(numbers[0], numbers[1]));
    appendU32(info, highAndLow(numbers[2], numbers[3]));
  }
  appendU32(info, kAllFileFlags);
  appendU32(info, 0);  // no flags: not a debug, pre-release or patched build
  appendU32(info, kWindowsNt32);
  appendU32(info, kApplication);
  appendU32(info, 0);  // no subtype
  appendU32(info, 0);  // no date: the same inputs give the same bytes
  appendU32(info, 0);
  return info;
}

}  // namespace

bool parseVersionNumbers(std::string_view text, VersionNumbers& numbers) {
  const std::vector<std::string> parts = splitText(text, ".");
  if (parts.size() != numbers.size()) return false;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    const std::string& part = parts[index];
    if (part.empty() || part.size() > 5) return false;
    std::uint32_t value = 0;
    for (const char digit : part) {
      if (digit < '0' || digit > '9') return false;
      value = value * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    if (value > 0xFFFF) return false;
    numbers[index] = static_cast<std::uint16_t>(value);
  }
  return true;
}

std::string versionText(const VersionNumbers& numbers) {
  return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
         std::to_string(numbers[2]) + "." + std::to_string(numbers[3]);
}

bool versionResource(const VersionNumbers& numbers, const std::vector<VersionString>& strings,
                     std::string& resource, std::string& problem) {
  std::string texts;
  for (const VersionString& string : strings) {
    appendChild(texts, versionNode(string.key, ValueKind::kText,
                                   utf16Bytes(utf16FromUtf8(string.value)), {}));
  }
  std::string translation;
  appendU16(translation, kUsEnglish);
  appendU16(translation, kUtf16CodePage);
  std::string files;
  appendChild(files, versionNode("StringFileInfo", ValueKind::kText, {},
                                 versionNode(kStringTableName, ValueKind::kText, {}, texts)));
  appendChild(files, versionNode("VarFileInfo", ValueKind::kText, {},
                                 versionNode("Translation", ValueKind::kBinary, translation, {})));
  resource = versionNode("VS_VERSION_INFO", ValueKind::kBinary, fixedFileInfo(numbers), files);
  // Every node lies within the whole: when the whole fits, so does each.
  if (resource.size() > kVersionResourceLimit) {
    problem = "the version texts take " + std::to_string(resource.size()) +
              " bytes in the version resource, which holds " +
              std::to_string(kVersionResourceLimit);
    return false;
  }
  return true;
}

}  // namespace zemra::stamp
