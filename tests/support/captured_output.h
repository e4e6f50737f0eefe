// What the process itself writes to its standard output or standard error, read back through
// a pipe.
#pragma once

#include <string>
#include <thread>

namespace zemra::test {

// While the object lives, the descriptor (1 or 2) points at the writing end of a pipe, and a
// thread of the object's own empties the pipe as it fills: no amount of output blocks the
// writer, which may be the test's own thread. The C library's streams are flushed on the way
// in and on the way out.
class CapturedOutput {
 public:
  static constexpr int kStandardOutput = 1;
  static constexpr int kStandardError = 2;

  explicit CapturedOutput(int descriptor);
  // Points the descriptor back where it pointed before, unless text() has.
  ~CapturedOutput();
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // Points the descriptor back and returns everything written to it meanwhile, with CR LF
  // as LF. Later calls return the same text.
  std::string text();

 private:
  void restore();

  int descriptor_;
  int saved_ = -1;  // where the descriptor pointed before
  bool capturing_ = false;
  std::thread reader_;
  std::string text_;
};

}  // namespace zemra::test
