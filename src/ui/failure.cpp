#include "ui/failure.h"

#include <string_view>

namespace zemra {

std::string composeMessage(const Message& message) {
  const std::string format = loadMessage(message.id);
  std::string text;
  std::size_t nextText = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const std::string_view place = std::string_view(format).substr(i, 2);
    if (place == "%s") {
      if (nextText < message.texts.size()) text += message.texts[nextText++];
      ++i;
    } else if (place == "%d") {
      text += std::to_string(message.number);
      ++i;
    } else if (place == "%%") {
      text += '%';
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

void reportFailure(const Failure& failure, const std::string& caption) {
  if (failure.errorLine) reportError(composeMessage(*failure.errorLine), caption);
  if (failure.note) reportOnErrorStream(composeMessage(*failure.note));
}

}  // namespace zemra
