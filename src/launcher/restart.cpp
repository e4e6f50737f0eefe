/*
 * Decides whether the launcher starts again. restartExitCodeOf checks the configured status, and
 * nextRestartRecord rebuilds the list of recent restart times that travels in the launcher's own
 * variable. restartLauncher stamps that list with the steady clock, leaves the single-instance
 * channel and starts again. A record already full for the window ends the loop with a failure.
 */
#include "launcher/restart.h"

#include <charconv>
#include <vector>

#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// A whole text of decimal digits that fits an int; none otherwise.
std::optional<int> exitStatusOf(std::string_view text) {
  int status = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, status);
  // The "-" check rejects negative statuses, and stop != end rejects trailing text such as "3x".
  if (text.empty() || text.front() == '-' || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return status;
}

std::int64_t steadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Expected<std::optional<int>> restartExitCodeOf(const ApplicationSettings& settings) {
  if (settings.restartExitCode.empty()) return std::optional<int>();
  if (settings.isService) return failureOf({kMsgRestartCodeForService, {}});
  const std::optional<int> status = exitStatusOf(settings.restartExitCode);
  if (!status) return failureOf({kMsgRestartCodeInvalid, {settings.restartExitCode}});
  return status;
}

Expected<std::string> nextRestartRecord(std::string_view recorded, std::int64_t now) {
  // The record is the launcher's own, but the environment is the caller's: what is no time
  // within the window counts for nothing, and only the window's restarts are read.
  std::vector<std::int64_t> recent;
  for (const std::string& field : splitText(recorded, " ")) {
    std::int64_t time = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, time);
    // Fields that do not parse, lie after now, or are 60000 ms or more old are dropped: with now
    // at 100000, the time 40000 is dropped and 40001 is kept.
    if (error != std::errc() || stop != end || time > now || now - time >= kRestartWindow.count()) {
      continue;
    }
    recent.push_back(time);
    // With five restarts already recorded within the window, this start would be the sixth, so it
    // fails before now is added.
    if (recent.size() == static_cast<std::size_t>(kMostRestarts))
      return failureOf({kMsgTooManyRestarts, {}, kMostRestarts});
  }
  std::string record;
  for (const std::int64_t time : recent) record += std::to_string(time) + " ";
  return record + std::to_string(now);
}

std::optional<Failure> restartLauncher(const platform::OriginalStart& start,
                                       platform::InstanceTransport* channel) {
  const Expected<std::string> record = nextRestartRecord(start.ownValue(), steadyMilliseconds());
  if (!record) return record.failure();
  trace("restart: the application ended with the restart code, the launcher starts again");
  // The single-instance channel is left before the new start is made.
  if (channel != nullptr) channel->leave();
  platform::SystemError error;
  if (start.startAgain(*record, error)) return std::nullopt;
  return failureOf({kMsgRestartFailed, {error.text}, error.code});
}

}  // namespace zemra
