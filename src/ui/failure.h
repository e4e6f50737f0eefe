// A failure as it travels up to the run flow, which writes it once: the message of the table
// that says it, with what fills it, and a line beside it for what the table's text leaves out.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ui/messages.h"

namespace zemra {

// A text of the message table and what fills it: its "%s" places take `texts` in order, its
// "%d" place takes `number` (the system's error code where the text has one).
struct Message {
  MessageId id;
  std::vector<std::string> texts;
  int number = 0;
};

// The message's text, filled.
std::string composeMessage(const Message& message);

struct Failure {
  // The error line on standard output; none when nothing is to be said (the user said no, or
  // the failure has been said where it happened, such as by the JVM).
  std::optional<Message> errorLine;
  // A line on standard error beside it.
  std::optional<Message> note;
  // What was said on standard error where the failure happened (the first line of the JVM's
  // description of an uncaught exception, the question that nobody could be asked): a
  // service's log takes it too.
  std::string saidOnErrorStream;
};

// Who reads a failure beside the standard streams.
struct FailureAudience {
  // The caption of the error's window, where the launcher shows one; empty before the
  // executable is known.
  std::string caption;
  // For a start whose settings make it a service's: the executable's name, under which the
  // service's log takes the failure when the service manager names no service (a start from
  // a console). Empty for any other start.
  std::string serviceBySettings;
};

// A failure that writes nothing.
inline Failure silentFailure() { return Failure{}; }

// A failure that writes one error line.
inline Failure failureOf(Message message) { return Failure{std::move(message), std::nullopt, {}}; }

// Writes the error line, then the note. A service's failure also goes to the service's log
// (platform/service_log.h), as one entry of the error line, the note and what was said on
// standard error, under the name of the service that the service manager started the process
// as, else under `audience.serviceBySettings`.
void reportFailure(const Failure& failure, const FailureAudience& audience = {});

// A value, or the failure that prevented it.
template <typename Value>
class Expected {
 public:
  Expected(Value value) : state_(std::move(value)) {}        // NOLINT: implicit by design
  Expected(Failure failure) : state_(std::move(failure)) {}  // NOLINT: implicit by design

  explicit operator bool() const { return std::holds_alternative<Value>(state_); }
  Value& operator*() { return std::get<Value>(state_); }
  const Value& operator*() const { return std::get<Value>(state_); }
  Value* operator->() { return &std::get<Value>(state_); }
  const Value* operator->() const { return &std::get<Value>(state_); }
  const Failure& failure() const { return std::get<Failure>(state_); }

 private:
  std::variant<Value, Failure> state_;
};

}  // namespace zemra
