// Any "Virtual Machine Parameters" text splits into options without fault, and no option is
// lost or invented: there are as many options as blank-separated, quote-grouped tokens in
// the text (counted here the simple way, character by character), and each option is its
// token unquoted, or for a memory share the token's prefix and a size in kibibytes; an
// "@name" token gives the options of its argument file, and "@@" stands for one "@". The
// stack size is the last "-Xss" option's. Expanding the environment references of each
// option, as the launcher does next, keeps every option, and the whole output grows at most
// linearly with the text.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "jvm/vm_parameters.h"
#include "platform/environment.h"

namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
// A 64-bit machine: 16 GiB of memory and 128 TiB of address space.
constexpr zemra::platform::MemoryStatus kMachine{16 * kGiB, 131072 * kGiB};
constexpr std::int32_t kNoStackSize = -1;
// Every "@name" parameter names this argument file.
constexpr char kArgumentFileText[] = "-Dfile.one=1 # a comment\n'-Dfile.two=a b'\n";
constexpr const char* kArgumentFileOptions[] = {"-Dfile.one=1", "-Dfile.two=a b"};

// The tokens of `text` with their quotes removed, read once from left to right: a blank
// outside quotes ends a token, a quote opens a section up to its partner (a quote right
// after the partner is a character of the token), and the last quote of the text, when it
// opens nothing, is a character too. A blank at the very start ends an empty token.
std::vector<std::string> unquotedTokens(std::string_view text) {
  const std::size_t lastQuote = text.rfind('"');
  std::vector<std::string> tokens;
  bool inToken = false;
  bool inQuotes = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' && !inQuotes) {
      if (i == 0) tokens.emplace_back();
      inToken = false;
      continue;
    }
    if (!inToken) tokens.emplace_back();
    inToken = true;
    if (c != '"') {
      tokens.back() += c;
    } else if (inQuotes) {
      inQuotes = false;
      if (i + 1 < text.size() && text[i + 1] == '"') {
        tokens.back() += '"';
        ++i;
      }
    } else if (i != lastQuote) {
      inQuotes = true;
    } else {
      tokens.back() += '"';
    }
  }
  return tokens;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool isMemoryShare(std::string_view token) {
  return (startsWith(token, "-Xms") || startsWith(token, "-Xmx") || startsWith(token, "-Xss")) &&
         token.size() > 4 && std::string_view("PpTt").find(token.back()) != std::string_view::npos;
}

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A share becomes its text up to the first digit or colon, a number and "K".
void checkResolvedShare(const std::string& token, const std::string& option) {
  const std::size_t numbers = std::min(token.find_first_of("0123456789:"), token.size());
  const std::string_view prefix(token.data(), numbers);
  if (!startsWith(option, prefix) || option.back() != 'K') std::abort();
  const std::string_view size(option.data() + numbers, option.size() - numbers - 1);
  if (!allDigits(size) || size.size() > 20) std::abort();
}

// The bytes of "-Xss<digits>[kKmMgG]" when they fit a thread's stack size, else nothing.
std::int64_t plainStackSize(std::string_view option) {
  std::string_view value = option.substr(4);
  std::int64_t unit = 1;
  if (!value.empty() && std::string_view("kKmMgG").find(value.back()) != std::string_view::npos) {
    const char letter = static_cast<char>(value.back() | 0x20);
    unit = letter == 'k' ? 1024 : letter == 'm' ? 1024 * 1024 : 1024 * 1024 * 1024;
    value.remove_suffix(1);
  }
  if (!allDigits(value)) return kNoStackSize;
  std::int64_t bytes = 0;
  for (char c : value) {
    bytes = bytes * 10 + (c - '0');
    if (bytes > std::numeric_limits<std::int32_t>::max()) return kNoStackSize;
  }
  bytes *= unit;
  return bytes > std::numeric_limits<std::int32_t>::max() ? kNoStackSize : bytes;
}

std::size_t longestEnvironmentValue() {
  std::size_t longest = 0;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    longest = std::max(longest, variable.size() - std::min(variable.find('='), variable.size()));
  }
  return longest;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // References the dictionary names: a value with a blank, a value that holds a reference
  // itself (not expanded again) and a long one.
  zemra::platform::setEnvironmentVariable("ZEMRA_FUZZ_BLANK", "a b");
  zemra::platform::setEnvironmentVariable("ZEMRA_FUZZ_REFERENCE", "%ZEMRA_FUZZ_BLANK%");
  zemra::platform::setEnvironmentVariable("ZEMRA_FUZZ_LONG", std::string(300, 'x'));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::int32_t stackSize = kNoStackSize;
  std::vector<std::string> options;
  const auto readArgumentFile = [](const std::string&, std::string& fileText, std::string&) {
    fileText = kArgumentFileText;
    return true;
  };
  zemra::UnreadArgumentFile unread;
  if (!zemra::splitVmParameters(text, kMachine, stackSize, readArgumentFile, options, unread)) {
    std::abort();
  }

  std::size_t next = 0;
  std::size_t splitSize = 0;
  std::size_t shares = 0;
  std::size_t argumentFiles = 0;
  const auto expect = [&](const std::string& option) {
    if (next == options.size() || options[next] != option) std::abort();
    splitSize += options[next++].size();
  };
  for (const std::string& token : unquotedTokens(text)) {
    if (startsWith(token, "@@")) {
      expect(token.substr(1));
    } else if (token.size() > 1 && token[0] == '@') {
      for (const char* option : kArgumentFileOptions) expect(option);
      ++argumentFiles;
    } else if (isMemoryShare(token)) {
      if (next == options.size()) std::abort();
      checkResolvedShare(token, options[next]);
      splitSize += options[next++].size();
      ++shares;
    } else {
      expect(token);
    }
  }
  if (next != options.size()) std::abort();
  // A share grows by a number of at most 20 digits and its unit; a file reference by the
  // file's options.
  if (splitSize > size + 21 * shares + sizeof(kArgumentFileText) * argumentFiles) std::abort();

  const auto lastStackOption =
      std::find_if(options.rbegin(), options.rend(),
                   [](const std::string& option) { return startsWith(option, "-Xss"); });
  if (lastStackOption == options.rend()) {
    if (stackSize != kNoStackSize) std::abort();
  } else if (const std::int64_t bytes = plainStackSize(*lastStackOption);
             bytes != kNoStackSize && stackSize != bytes) {
    std::abort();
  }

  // Each reference takes at least three characters and gives at most the longest value.
  static const std::size_t longestValue = longestEnvironmentValue();
  std::size_t expandedSize = 0;
  for (std::string option : options) {
    const std::string before = option;
    zemra::platform::expandEnvironmentReferences(option);
    if (before.find('%') == std::string::npos && option != before) std::abort();
    if (option.size() > before.size() * (longestValue / 3 + 1)) std::abort();
    expandedSize += option.size();
  }
  if (expandedSize > splitSize * (longestValue / 3 + 1)) std::abort();
  return 0;
}
