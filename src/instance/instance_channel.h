// The single-instance channel: a later start of the same executable hands its arguments to
// the first one and exits with its answer.
#pragma once

#include "launcher/launcher_state.h"

namespace zemra {

// Decides whether the channel is used and which side this process is; a later start also
// hands its arguments over. False when the INI path cannot be formed, or when a later start
// cannot hand its arguments over.
bool openInstanceChannel(LauncherState& state);

// A later start: the first instance's answer, or its exit code when it ends first.
int waitForFirstInstance(LauncherState& state);

// The first instance: the exit code that later starts left without an answer take.
void recordInstanceExitCode(LauncherState& state, int exitCode);

// Stops the listener, waits for the requests being served and releases the channel (after
// the JVM has been destroyed and the requests that wait for one have been told that none
// will come).
void closeInstanceChannel(LauncherState& state);

}  // namespace zemra
