// Portable: the searches only ask the platform which bytes lead a double-byte character.
#include "platform/text.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace zemra {
namespace {

// Only the bytes A to Z change, whatever the code page.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr char16_t kReplacement = u'\uFFFD';

// A high surrogate (D800 to DBFF) followed by a low one (DC00 to DFFF) encodes one code point
// above U+FFFF.
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes one to four bytes depending on the range. For example, U+00E9 becomes C3 A9 (0xC0|0x03,
// 0x80|0x29). Surrogate code points are encoded like any other, which lets lone surrogates survive
// the round trip.
void appendUtf8(std::string& text, char32_t codePoint) {
  auto byte = [](char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); };
  if (codePoint < 0x80) {
    text += byte(codePoint);
  } else if (codePoint < 0x800) {
    text += byte(0xC0 | (codePoint >> 6));
    text += byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    text += byte(0xE0 | (codePoint >> 12));
    text += byte(0x80 | ((codePoint >> 6) & 0x3F));
    text += byte(0x80 | (codePoint & 0x3F));
  } else {
    text += byte(0xF0 | (codePoint >> 18));
    text += byte(0x80 | ((codePoint >> 12) & 0x3F));
    text += byte(0x80 | ((codePoint >> 6) & 0x3F));
    text += byte(0x80 | (codePoint & 0x3F));
  }
}

// Above U+FFFF, the code point less 0x10000 is split into two 10-bit halves. For example, U+1F600
// leaves 0xF600, which gives D83D DE00.
void appendUtf16(std::u16string& text, char32_t codePoint) {
  if (codePoint < 0x10000) {
    text += static_cast<char16_t>(codePoint);
    return;
  }
  codePoint -= 0x10000;
  text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
  text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

// The code point of the UTF-8 sequence at `at` and its length in bytes; false for a byte
// that starts none (a stray continuation byte, a cut or overlong sequence, beyond U+10FFFF).
bool decodeUtf8(std::string_view text, std::size_t at, char32_t& codePoint, std::size_t& length) {
  const auto unsignedAt = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = unsignedAt(at);
  char32_t smallest = 0;
  // The leads C0 and C1 could only start overlong two-byte forms, and F5 and above only values
  // beyond U+10FFFF, so they fall to the final else.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    smallest = 0x80;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    smallest = 0x800;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    smallest = 0x10000;
    codePoint = lead & 0x07;
  } else {
    return false;
  }
  // Refuses a sequence cut off by the end of the text; `at` must lie inside the text.
  if (text.size() - at < length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned continuation = unsignedAt(at + i);
    if ((continuation & 0xC0) != 0x80) return false;
    codePoint = (codePoint << 6) | (continuation & 0x3F);
  }
  // The smallest value refuses overlong three- and four-byte forms such as E0 80 80. Surrogate
  // code points pass, so the lone surrogates that utf8FromUtf16 writes come back as themselves.
  return codePoint >= smallest && codePoint <= 0x10FFFF;
}

}  // namespace

std::size_t findCharacter(std::string_view text, char wanted, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == wanted) return i;
    // The byte after a lead byte is skipped, so a trail byte can never match `wanted`; a lead byte
    // at the very end is checked on its own.
    if (platform::isLeadByte(text[i]) && i + 1 < text.size()) ++i;
  }
  return kNotFound;
}

// Repeats the forward search instead of scanning backwards, because whether a byte is a trail byte
// can only be known by reading from the start.
std::size_t findLastCharacter(std::string_view text, char wanted) {
  std::size_t last = kNotFound;
  for (std::size_t i = findCharacter(text, wanted); i != kNotFound;
       i = findCharacter(text, wanted, i + 1)) {
    last = i;
  }
  return last;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // Texts of different lengths are unequal at once; otherwise each byte pair is compared after
  // folding A to Z.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

std::string lowerCaseAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
  return lower;
}

std::vector<std::string> splitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // An empty separator skips the loop, so the whole text becomes the one piece. For example,
  // "a,,b" split at "," gives a, an empty piece and b.
  for (std::size_t found = text.find(separator); !separator.empty() && found != text.npos;
       found = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::string formatMessage(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = formatMessageV(format, arguments);
  va_end(arguments);
  return text;
}

std::string formatMessageV(const char* format, va_list arguments) {
  va_list measuring;
  // The measuring pass uses a copy because a va_list cannot be walked a second time once used.
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  // A formatting error (a negative length) and empty output both give the empty text.
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  // The buffer has room for the length plus the NUL that vsnprintf writes; the string leaves the
  // NUL out.
  std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string utf8FromUtf16(std::u16string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, written as four
      // bytes; the ++i steps past the low surrogate.
      appendUtf8(utf8, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[++i] - 0xDC00u));
    } else {
      appendUtf8(utf8, unit);  // a lone surrogate too, as its own code point
    }
  }
  return utf8;
}

std::u16string utf16FromUtf8(std::string_view text) {
  std::u16string utf16;
  utf16.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t codePoint = 0;
    std::size_t length = 0;
    // ASCII bytes are copied without decoding.
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      utf16 += static_cast<char16_t>(text[i++]);
    } else if (decodeUtf8(text, i, codePoint, length)) {
      appendUtf16(utf16, codePoint);
      i += length;
    } else {
      // Each byte that starts no valid sequence becomes one U+FFFD, and decoding goes on at the
      // next byte.
      utf16 += kReplacement;
      ++i;
    }
  }
  return utf16;
}

std::string dottedClassName(std::string_view name) {
  std::string dotted(name);
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  return dotted;
}

std::string slashedClassName(std::string_view name) {
  std::string slashed(name);
  std::replace(slashed.begin(), slashed.end(), '.', '/');
  return slashed;
}

std::string textHash(std::string_view text) {
  // FNV-1a's 64-bit offset basis and prime; each byte is xored in before the multiply.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : text) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  char digits[17];
  // %016 pads to exactly 16 lower-case hex digits, which together with the NUL fill the 17-byte
  // buffer.
  std::snprintf(digits, sizeof digits, "%016" PRIx64, hash);
  return digits;
}

}  // namespace zemra
