// Running the application as a service.
#pragma once

#include <string>

#include "launcher/launcher_state.h"

namespace zemra {

struct ServiceHost {
  LauncherState* launcherState = nullptr;
  std::string serviceName;  // the executable's file name
};

// The service callbacks get no context of their own: they find the host here.
void publishServiceHost(ServiceHost* host);

// Attaches the state and works out the service name; false when the executable's path
// cannot be obtained.
bool prepareService(LauncherState& state, ServiceHost& host);

// Hands the main thread to the service manager until the service has stopped.
int runServiceDispatcher(ServiceHost& host);

}  // namespace zemra
