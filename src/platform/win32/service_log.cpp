#include "platform/service_log.h"

#include <windows.h>

#include <cstddef>
#include <string_view>

#include "platform/win32/wide_text.h"
#include "resources/event_messages.h"

namespace zemra::platform {
namespace {

// An event source, deregistered with its owner.
class EventSource {
 public:
  explicit EventSource(const std::wstring& name)
      : handle_(RegisterEventSourceW(nullptr, name.c_str())) {}
  ~EventSource() {
    if (handle_ != nullptr) DeregisterEventSource(handle_);
  }
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The most characters that one string of an event may have; ReportEventW refuses a longer
// one, and the whole event with it.
constexpr std::size_t kLongestEventString = 31839;

// The text in UTF-16 with the system's line ends, as Event Viewer shows text; a text too long
// for an event is cut (an exception's message may be of any length), never inside a
// character.
std::wstring eventText(std::string_view text) {
  std::wstring event;
  for (const wchar_t character : wideFromAnsi(text)) {
    if (character == L'\n') event += L'\r';
    event += character;
  }
  if (event.size() > kLongestEventString) {
    event.resize(kLongestEventString);
    if (IS_HIGH_SURROGATE(event.back())) event.pop_back();
  }
  return event;
}

}  // namespace

bool writeServiceLog(const std::string& serviceName, const std::string& text, SystemError& error) {
  const EventSource source(wideFromAnsi(serviceName));
  if (source.get() == nullptr) {
    error = withContext("RegisterEventSourceW", lastSystemError());
    return false;
  }
  const std::wstring event = eventText(text);
  const wchar_t* strings[] = {event.c_str()};
  // The message of the table whose text is the one string: "%1".
  if (!ReportEventW(source.get(), EVENTLOG_ERROR_TYPE, 0, ZEMRA_EVENT_TEXT, nullptr, 1, 0, strings,
                    nullptr)) {
    error = withContext("ReportEventW", lastSystemError());
    return false;
  }
  return true;
}

}  // namespace zemra::platform
