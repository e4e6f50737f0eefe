#include "ui/trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace zemra {

bool traceEnabled() {
  std::string value;
  return platform::readEnvironmentVariable("ZEMRA_TRACE", value) && !value.empty();
}

void trace(const char* format, ...) {
  if (!traceEnabled()) return;
  va_list arguments;
  va_start(arguments, format);
  va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
  std::vsnprintf(text.data(), text.size(), format, arguments);
  va_end(arguments);
  // One write per line, so that lines of different threads do not mix.
  const std::string line = std::string("zemra: ") + text.data() + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zemra
