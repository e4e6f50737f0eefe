// Portable: the setting is read through the environment header, the line written with the
// C library.
#include "platform/trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/environment.h"
#include "platform/text.h"

namespace zemra {
namespace {

std::atomic<bool> enabled{false};

}  // namespace

void initializeTrace() {
  std::string value;
  enabled = platform::readEnvironmentVariable("ZEMRA_TRACE", value) && !value.empty();
}

bool traceEnabled() { return enabled; }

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
