// Portable: the references are found by the launcher's own rules, the same on every system,
// and each value is read through the platform; no length limit but the memory's.
#include "platform/environment.h"

#include "platform/conventions.h"
#include "platform/text.h"

namespace zemra::platform {

bool sameVariableName(std::string_view a, std::string_view b) {
  return kVariableNamesIgnoreCase ? equalsIgnoringCase(a, b) : a == b;
}

void expandEnvironmentReferences(std::string& text) {
  expandEnvironmentReferences(text, readEnvironmentVariable);
}

void expandEnvironmentReferences(std::string& text, const VariableLookup& lookup) {
  if (text.find('%') == std::string::npos) return;
  std::string expanded;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t open = text.find('%', position);
    const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
    if (close == std::string::npos) break;
    expanded.append(text, position, open - position);
    const std::string name = text.substr(open + 1, close - open - 1);
    std::string value;
    if (!name.empty() && lookup(name, value)) {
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
