#include "instance/instance_arguments.h"

#include <algorithm>

#include "platform/conventions.h"
#include "platform/text.h"

namespace zemra {

std::string channelName(const std::string& executablePath) {
  std::string name = executablePath;
  // Steps over double-byte characters, whose second byte can look like a backslash.
  for (std::size_t at = findCharacter(name, platform::kPathSeparator); at != kNotFound;
       at = findCharacter(name, platform::kPathSeparator, at + 1)) {
    name[at] = '_';
  }
  return name;
}

bool packArguments(const std::vector<std::string>& arguments, platform::ArgumentBytes& bytes) {
  std::size_t needed = 1;  // the closing NUL
  for (const std::string& argument : arguments) needed += argument.size() + 1;
  if (needed > bytes.size()) return false;
  bytes.fill('\0');
  auto next = bytes.begin();
  for (const std::string& argument : arguments) {
    next = std::copy(argument.begin(), argument.end(), next) + 1;
  }
  return true;
}

std::vector<std::string> unpackArguments(const platform::ArgumentBytes& bytes) {
  constexpr std::size_t kReadable = platform::kArgumentBytesSize - 1;
  std::vector<std::string> arguments;
  std::string current;
  for (std::size_t at = 0; at < kReadable; ++at) {
    if (bytes[at] != '\0') {
      current += bytes[at];
      continue;
    }
    arguments.push_back(current);
    if (bytes[at + 1] == '\0') return arguments;
    current.clear();
  }
  // Bytes without their closing NUL (not of this launcher's making): what was read is kept.
  if (!current.empty()) arguments.push_back(current);
  return arguments;
}

}  // namespace zemra
