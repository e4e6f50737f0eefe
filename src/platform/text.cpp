// Portable: the searches only ask the platform which bytes lead a double-byte character.
#include "platform/text.h"

namespace zemra {

std::size_t findCharacter(std::string_view text, char wanted, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == wanted) return i;
    if (platform::isLeadByte(text[i]) && i + 1 < text.size()) ++i;
  }
  return kNotFound;
}

std::size_t findLastCharacter(std::string_view text, char wanted) {
  std::size_t last = kNotFound;
  for (std::size_t i = findCharacter(text, wanted); i != kNotFound;
       i = findCharacter(text, wanted, i + 1)) {
    last = i;
  }
  return last;
}

}  // namespace zemra
