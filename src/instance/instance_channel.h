// The single-instance channel: a later start of the same executable hands its arguments to
// the first one and exits with its answer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jvm/java_session.h"
#include "platform/instance_transport.h"
#include "ui/failure.h"

namespace zemra {

// This start's part in the channel.
struct InstanceMembership {
  // The channel's transport while it is in use (its mapping or folder, and the listener);
  // null when this start runs on its own.
  std::unique_ptr<platform::InstanceTransport> transport;
  // A later start: its arguments are with the first instance, whose answer it waits for.
  bool later = false;
  // Why this start does not keep the promise of a single instance, for standard error.
  std::optional<Message> warning;
};

// Joins the channel of the executable at `executablePath`. The first instance serves each
// request with `session`'s JVM once it exists; a later start hands its arguments over. A
// failure (no line) when a later start cannot hand its arguments over.
Expected<InstanceMembership> joinInstanceChannel(const std::string& executablePath,
                                                 const std::vector<std::string>& arguments,
                                                 JavaSession& session);

// A later start: the first instance's answer, or its exit code when it ends first. A failure
// (a line on standard error) when the application takes no arguments of later starts.
Expected<int> waitForFirstInstance(InstanceMembership& membership);

}  // namespace zemra
