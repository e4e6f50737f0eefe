// The application started once more when it ends with "Restart Exit Code" (an application
// that has replaced its jars applies the update so). The restarts of the last minute travel
// from start to start in a variable of the launcher's own, which the application never sees.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/launch_settings.h"
#include "platform/instance_transport.h"
#include "platform/process.h"
#include "ui/failure.h"

namespace zemra {

inline constexpr const char* kRestartsVariable = "ZEMRA_RESTARTS";
// More restarts than this within the window end the loop.
inline constexpr int kMostRestarts = 5;
inline constexpr std::chrono::milliseconds kRestartWindow = std::chrono::seconds(60);

// The status on which the application starts again; none when "Restart Exit Code" is empty.
// A failure when it is not a number, or set for a service (its service manager restarts it).
Expected<std::optional<int>> restartExitCodeOf(const ApplicationSettings& settings);

// The variable's value for the next start: the times of the restarts within the window before
// `now` (milliseconds of the system's steady clock), `now` last, from `recorded`, the value
// this start was given. A failure when that makes more than `kMostRestarts`.
Expected<std::string> nextRestartRecord(std::string_view recorded, std::int64_t now);

// Starts the launcher once more as it was started: the channel of a single instance comes
// free first. POSIX replaces the process and comes back only with the failure; Windows
// starts the new launcher and comes back with none.
std::optional<Failure> restartLauncher(const platform::OriginalStart& start,
                                       platform::InstanceTransport* channel);

}  // namespace zemra
