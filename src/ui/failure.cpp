#include "ui/failure.h"

#include <string_view>

#include "platform/service_log.h"
#include "platform/service_manager.h"
#include "platform/trace.h"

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

namespace {

// The failure's lines as the service's log takes them, one "\n" between two (a message of the
// table may end with its own).
std::string serviceLogText(const Failure& failure) {
  std::string text;
  const auto addLine = [&text](std::string line) {
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.empty()) return;
    if (!text.empty()) text += '\n';
    text += line;
  };
  if (failure.errorLine) addLine(composeMessage(*failure.errorLine));
  if (failure.note) addLine(composeMessage(*failure.note));
  addLine(failure.saidOnErrorStream);
  return text;
}

// Where the service manager started the process as a service, or the settings make the start
// a service's, the service's log takes the failure too.
void tellServiceLog(const Failure& failure, const std::string& serviceBySettings) {
  const std::string text = serviceLogText(failure);
  if (text.empty()) return;
  std::string serviceName;
  if (!platform::serviceOfThisProcess(serviceName)) serviceName = serviceBySettings;
  if (serviceName.empty()) return;
  platform::SystemError error;
  if (platform::writeServiceLog(serviceName, text, error)) {
    trace("service log: the failure is in the log of %s", serviceName.c_str());
  } else {
    trace("service log: the log of %s cannot be written (error %d: %s)", serviceName.c_str(),
          error.code, error.text.c_str());
  }
}

}  // namespace

void reportFailure(const Failure& failure, const FailureAudience& audience) {
  if (failure.errorLine) reportError(composeMessage(*failure.errorLine), audience.caption);
  if (failure.note) reportOnErrorStream(composeMessage(*failure.note));
  tellServiceLog(failure, audience.serviceBySettings);
}

}  // namespace zemra
