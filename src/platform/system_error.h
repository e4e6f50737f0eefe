// How the platform layer says why something failed: the system's own error code and its
// words. Every call of the layer that can fail returns a bool and hands this back.
#pragma once

#include <string>

namespace zemra::platform {

struct SystemError {
  int code = 0;      // GetLastError on Windows, errno on POSIX; 0 for no system error
  std::string text;  // the system's words for the code, or what went wrong
};

// The error of the system call that failed last on this thread.
SystemError lastSystemError();

// The system's words for `code`.
SystemError systemError(int code);

// `error` with what was being done put in front of its text: "<what>: <text>".
inline SystemError withContext(const std::string& what, SystemError error) {
  error.text = error.text.empty() ? what : what + ": " + error.text;
  return error;
}

}  // namespace zemra::platform
