#include "platform/service_log.h"

#include <windows.h>

namespace zemra::platform {
namespace {

// An event source, deregistered with its owner.
class EventSource {
 public:
  explicit EventSource(const std::string& name)
      : handle_(RegisterEventSourceA(nullptr, name.c_str())) {}
  ~EventSource() {
    if (handle_ != nullptr) DeregisterEventSource(handle_);
  }
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

bool writeServiceLog(const std::string& serviceName, const std::string& text, SystemError& error) {
  const EventSource source(serviceName);
  if (source.get() == nullptr) {
    error = withContext("RegisterEventSourceA", lastSystemError());
    return false;
  }
  const char* strings[] = {text.c_str()};
  if (!ReportEventA(source.get(), EVENTLOG_ERROR_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr)) {
    error = withContext("ReportEventA", lastSystemError());
    return false;
  }
  return true;
}

}  // namespace zemra::platform
