// Portable: the descriptor calls come from the platform halves of the helpers.
#include "support/captured_output.h"

#include <cstdio>

#include "support/platform_support.h"

namespace zemra::test {

CapturedOutput::CapturedOutput(int descriptor) : descriptor_(descriptor) {
  int ends[2];
  if (!openPipe(ends)) return;
  std::fflush(nullptr);
  saved_ = duplicateDescriptor(descriptor_);
  if (saved_ < 0 || !duplicateOnto(ends[1], descriptor_)) {
    if (saved_ >= 0) closeDescriptor(saved_);
    saved_ = -1;
    closeDescriptor(ends[0]);
    closeDescriptor(ends[1]);
    return;
  }
  // Now only the descriptor keeps the writing end open: the reader sees the end of the pipe
  // once it points elsewhere again.
  closeDescriptor(ends[1]);
  capturing_ = true;
  reader_ = std::thread([this, readEnd = ends[0]] {
    char buffer[4096];
    for (long n; (n = readDescriptor(readEnd, buffer, sizeof buffer)) > 0;) {
      text_.append(buffer, static_cast<std::size_t>(n));
    }
    closeDescriptor(readEnd);
  });
}

CapturedOutput::~CapturedOutput() { restore(); }

void CapturedOutput::restore() {
  if (!capturing_) return;
  capturing_ = false;
  std::fflush(nullptr);
  duplicateOnto(saved_, descriptor_);
  closeDescriptor(saved_);
  reader_.join();
}

std::string CapturedOutput::text() {
  restore();
  std::string text;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (!(text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n')) text += text_[i];
  }
  return text;
}

}  // namespace zemra::test
