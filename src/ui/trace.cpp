#include "ui/trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/environment.h"
#include "ui/messages.h"

namespace zemra {

bool traceEnabled() {
  std::string value;
  return platform::readEnvironmentVariable("ZEMRA_TRACE", value) && !value.empty();
}

void trace(const char* format, ...) {
  if (!traceEnabled()) return;
  va_list arguments;
  va_start(arguments, format);
  // One write per line, so that lines of different threads do not mix.
  const std::string line = "zemra: " + formatMessageV(format, arguments) + "\n";
  va_end(arguments);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zemra
