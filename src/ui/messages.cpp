/*
 * Loads message texts through a string loader that may cut them, and writes error lines to
 * standard output, an error window and standard error.
 */
#include "ui/messages.h"

#include <cstdio>
#include <vector>

#include "platform/error_display.h"
#include "platform/string_resources.h"

namespace zemra {

std::string loadWholeString(const StringLoader& load) {
  for (int size = 256;; size += 256) {
    std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
    const int count = load(buffer.data(), size);
    // A cut text fills the buffer, so a small gap proves it whole. At size 256, a count up to 253
    // returns, while 254 or 255 retries at 512. A count of zero or less gives empty.
    if (size - count > 2) return count > 0 ? std::string(buffer.data()) : std::string();
  }
}

std::string loadMessage(unsigned id) {
  return loadWholeString(
      [id](char* buffer, int size) { return platform::loadStringResource(id, buffer, size); });
}

void reportError(const std::string& message, const std::string& caption) {
  if (platform::errorLineGoesToStandardOutput()) {
    const std::string line = "Error: " + message + " \n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
  platform::showErrorWindow(message, caption);
}

void reportOnErrorStream(const std::string& line) {
  const std::string text = line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zemra
