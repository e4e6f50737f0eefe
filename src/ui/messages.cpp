#include "ui/messages.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/string_resources.h"

namespace zemra {

std::string loadWholeString(const StringLoader& load) {
  for (int size = 256;; size += 256) {
    std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
    const int count = load(buffer.data(), size);
    if (size - count > 2) return count > 0 ? std::string(buffer.data()) : std::string();
  }
}

std::string loadMessage(unsigned id) {
  return loadWholeString(
      [id](char* buffer, int size) { return platform::loadStringResource(id, buffer, size); });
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
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

void reportError(const std::string& message) {
  const std::string line = "Error: " + message + " \n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace zemra
