#include "service/service_host.h"

#include "launcher/module_path.h"
#include "platform/conventions.h"
#include "platform/text.h"

namespace zemra {
namespace {

ServiceHost* publishedHost = nullptr;

}  // namespace

void publishServiceHost(ServiceHost* host) { publishedHost = host; }

bool prepareService(LauncherState& state, ServiceHost& host) {
  std::string path;
  if (!getModulePath(path)) return false;
  host.launcherState = &state;
  const std::size_t separator = findLastCharacter(path, platform::kPathSeparator);
  host.serviceName = separator == kNotFound ? path : path.substr(separator + 1);
  return true;
}

int runServiceDispatcher(ServiceHost&) {
  // The service manager connection is not built yet: like a start from a console, the
  // dispatcher returns at once.
  return 0;
}

}  // namespace zemra
