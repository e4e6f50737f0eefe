#include "platform/environment.h"

#include <cstdlib>

namespace zemra::platform {

bool readEnvironmentVariable(const std::string& name, std::string& value) {
  const char* found = std::getenv(name.c_str());
  if (found == nullptr) return false;
  value = found;
  return true;
}

void setEnvironmentVariable(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

void expandEnvironmentReferences(std::string& text) {
  std::string expanded;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t open = text.find('%', position);
    const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
    if (close == std::string::npos) break;
    expanded.append(text, position, open - position);
    const std::string name = text.substr(open + 1, close - open - 1);
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    if (value != nullptr) {
      expanded += value;
    } else {
      expanded.append(text, open, close - open + 1);
    }
    position = close + 1;
  }
  expanded.append(text, position, std::string::npos);
  text = std::move(expanded);
}

}  // namespace zemra::platform
