/*
 * Reads and rewrites INI text by the header's rules. A line reader splits content into LF or CRLF
 * lines past a leading byte-order mark, and small parsers pick out section headers, keys and
 * quoted values. IniKeyScanner applies them line by line for lookups. withIniValue uses locateKey
 * to find where the key is or would go, and splices the new text in around it.
 */
#include "platform/posix/ini_text.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "platform/text.h"

namespace zemra::platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The carriage return counts as a blank, so a CRLF line handed over without its LF still trims to
// its text.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One line of the file: where it starts, where its text ends (before CR LF) and where the
// next line starts.
struct Line {
  std::size_t begin;
  std::size_t textEnd;
  std::size_t next;
};

class LineReader {
 public:
  explicit LineReader(std::string_view content) : content_(content) {
    if (content_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      position_ = kByteOrderMark.size();
    }
  }

  // Text after the last line feed is one more line; content that ends with a line feed yields no
  // empty line after it.
  std::optional<Line> next() {
    if (position_ >= content_.size()) return std::nullopt;
    const std::size_t feed = content_.find('\n', position_);
    Line line{position_, feed == std::string_view::npos ? content_.size() : feed, 0};
    line.next = feed == std::string_view::npos ? content_.size() : feed + 1;
    // For "k=1" with CR LF from 0, the feed is at 4, textEnd drops from 4 to 3 and next is 5.
    if (line.textEnd > line.begin && content_[line.textEnd - 1] == '\r') --line.textEnd;
    position_ = line.next;
    return line;
  }

  std::string_view text(const Line& line) const {
    return content_.substr(line.begin, line.textEnd - line.begin);
  }

 private:
  std::string_view content_;
  std::size_t position_ = 0;
};

// The section name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
  line = trimmed(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  // Without a closing bracket the rest of the line is the name: "[ Main" gives "Main".
  return trimmed(line.substr(0, line.find(']')));
}

// The key of a "key=value" line, or nothing for any other line.
std::optional<std::string_view> keyName(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return trimmed(line.substr(0, equals));
}

std::string_view unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Where a key lies, or where it would be added to its section.
struct KeyPlace {
  bool sectionFound = false;
  std::optional<Line> keyLine;
  std::size_t insertAt = 0;  // after the section's last non-empty line
  bool crlf = false;         // the section header's line end
};

KeyPlace locateKey(std::string_view content, std::string_view section, std::string_view key) {
  KeyPlace place;
  LineReader reader(content);
  bool inSection = false;
  while (std::optional<Line> line = reader.next()) {
    const std::string_view text = reader.text(*line);
    if (std::optional<std::string_view> name = sectionName(text)) {
      // A later header of the same name also ends the search, so keys under it are never seen or
      // replaced.
      if (place.sectionFound) break;  // the first section of that name is the one used
      inSection = equalsIgnoringCase(*name, section);
      if (inSection) {
        place.sectionFound = true;
        place.insertAt = line->next;
        // The header's line end is CRLF when next lies two bytes past the text, that is, when a CR
        // was dropped.
        place.crlf = line->next > line->textEnd + 1;
      }
      continue;
    }
    if (!inSection) continue;
    // Blank lines do not move insertAt, so blank lines before the next header stay between the new
    // key and that header.
    if (!trimmed(text).empty()) place.insertAt = line->next;
    std::optional<std::string_view> name = keyName(text);
    if (name && equalsIgnoringCase(*name, key)) {
      place.keyLine = line;
      return place;
    }
  }
  return place;
}

}  // namespace

IniKeyScanner::IniKeyScanner(std::span<const ProfileKey> keys)
    : keys_(keys), values_(keys.size()), found_(keys.size(), false) {}

void IniKeyScanner::scanLine(std::string_view line) {
  if (firstLine_) {
    firstLine_ = false;
    if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  }
  if (std::optional<std::string_view> name = sectionName(line)) {
    asked_.clear();
    // asked_ is already cleared, so a repeated section leaves every key unasked until the next new
    // section.
    if (!sectionsSeen_.insert(lowerCaseAscii(*name)).second) return;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (equalsIgnoringCase(keys_[i].section, *name)) asked_.push_back(i);
    }
    return;
  }
  if (asked_.empty()) return;
  const std::optional<std::string_view> key = keyName(line);
  if (!key) return;
  for (const std::size_t i : asked_) {
    // The first line of a key is the one used.
    if (found_[i] || !equalsIgnoringCase(keys_[i].key, *key)) continue;
    // Everything after the first equals sign, trimmed and then unquoted: k = "a b" gives a b.
    values_[i] = unquoted(trimmed(line.substr(line.find('=') + 1)));
    found_[i] = true;
  }
}

std::vector<std::string> findIniValues(std::string_view content, std::span<const ProfileKey> keys) {
  IniKeyScanner scanner(keys);
  for (std::size_t start = 0; start < content.size();) {
    // A final line without a line feed is still scanned; a trailing feed adds no empty line.
    const std::size_t feed = std::min(content.find('\n', start), content.size());
    scanner.scanLine(content.substr(start, feed - start));
    start = feed + 1;
  }
  return scanner.takeValues();
}

std::string findIniValue(std::string_view content, std::string_view section, std::string_view key) {
  const ProfileKey wanted{section, key};
  return findIniValues(content, std::span(&wanted, 1)).front();
}

std::string withIniValue(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view value) {
  const KeyPlace place = locateKey(content, section, key);
  std::string result;
  if (place.keyLine) {
    // Keep the line's own spelling of the key and its line end; replace what follows "=".
    const std::size_t equals = content.find('=', place.keyLine->begin);
    result.append(content.substr(0, equals + 1));
    result.append(value);
    result.append(content.substr(place.keyLine->textEnd));
    return result;
  }
  if (place.sectionFound) {
    const std::string_view lineEnd = place.crlf ? "\r\n" : "\n";
    result.append(content.substr(0, place.insertAt));
    // insertAt ends after a line feed unless the section's last line was the file's last and had
    // none; then one is added.
    if (!result.empty() && result.back() != '\n') result.append(lineEnd);
    result.append(key).append("=").append(value).append(lineEnd);
    result.append(content.substr(place.insertAt));
    return result;
  }
  // With no section header to copy from, the file's lines end in CRLF when any of them already
  // does.
  const bool crlf = content.find("\r\n") != std::string_view::npos;
  const std::string_view lineEnd = crlf ? "\r\n" : "\n";
  result.append(content);
  if (!result.empty() && result.back() != '\n') result.append(lineEnd);
  result.append("[").append(section).append("]").append(lineEnd);
  result.append(key).append("=").append(value).append(lineEnd);
  return result;
}

}  // namespace zemra::platform
