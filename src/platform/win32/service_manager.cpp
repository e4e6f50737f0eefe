#include "platform/service_manager.h"

#include <windows.h>

#include <cstddef>
#include <vector>

#include "platform/win32/wide_text.h"

namespace zemra::platform {

static_assert(kServiceWin32OwnProcess == SERVICE_WIN32_OWN_PROCESS);
static_assert(kServiceStopped == SERVICE_STOPPED);
static_assert(kServiceStopPending == SERVICE_STOP_PENDING);
static_assert(kServiceRunning == SERVICE_RUNNING);
static_assert(kServiceAcceptStop == SERVICE_ACCEPT_STOP);
static_assert(kServiceAcceptShutdown == SERVICE_ACCEPT_SHUTDOWN);
static_assert(kServiceControlStop == SERVICE_CONTROL_STOP);
static_assert(kServiceControlInterrogate == SERVICE_CONTROL_INTERROGATE);
static_assert(kServiceControlShutdown == SERVICE_CONTROL_SHUTDOWN);
static_assert(kErrorServiceSpecificError == ERROR_SERVICE_SPECIFIC_ERROR);

namespace {

// The room for one piece of the manager's list of services: some hundreds of entries.
constexpr std::size_t kServiceListPiece = std::size_t{64} * 1024;

// A handle of the service control manager, closed with its owner.
class ManagerHandle {
 public:
  explicit ManagerHandle(SC_HANDLE handle) : handle_(handle) {}
  ~ManagerHandle() {
    if (handle_ != nullptr) CloseServiceHandle(handle_);
  }
  ManagerHandle(const ManagerHandle&) = delete;
  ManagerHandle& operator=(const ManagerHandle&) = delete;
  SC_HANDLE get() const { return handle_; }

 private:
  SC_HANDLE handle_;
};

// The service manager calls these entry points with no context of their own.
ServiceMainCallback serviceMainCallback = nullptr;
ServiceControlCallback controlCallback = nullptr;
SERVICE_STATUS_HANDLE statusHandle = nullptr;

void WINAPI serviceMainEntry(DWORD argumentCount, LPSTR* argumentVector) {
  serviceMainCallback(std::vector<std::string>(argumentVector, argumentVector + argumentCount));
}

// A service stopped as asked has ended cleanly, whatever the request.
void WINAPI controlEntry(DWORD control) { controlCallback(control, 0); }

}  // namespace

bool runServiceDispatcher(const std::string& serviceName, ServiceMainCallback serviceMain,
                          SystemError& error) {
  serviceMainCallback = serviceMain;
  std::string name = serviceName;  // the table wants a writable text
  SERVICE_TABLE_ENTRYA table[] = {{name.data(), serviceMainEntry}, {nullptr, nullptr}};
  if (!StartServiceCtrlDispatcherA(table)) {
    error = lastSystemError();
    return false;
  }
  return true;
}

bool registerServiceControlHandler(const std::string& serviceName, ServiceControlCallback handler,
                                   SystemError& error) {
  controlCallback = handler;
  statusHandle = RegisterServiceCtrlHandlerA(serviceName.c_str(), controlEntry);
  if (statusHandle == nullptr) {
    error = lastSystemError();
    return false;
  }
  return true;
}

bool reportServiceStatus(const ServiceStatus& status, SystemError& notDelivered) {
  SERVICE_STATUS record{status.serviceType,
                        status.currentState,
                        status.controlsAccepted,
                        status.win32ExitCode,
                        status.serviceSpecificExitCode,
                        status.checkPoint,
                        status.waitHint};
  notDelivered = SystemError{};
  if (!SetServiceStatus(statusHandle, &record)) {
    notDelivered = lastSystemError();
    return false;
  }
  return true;
}

bool serviceOfThisProcess(std::string& name) {
  const ManagerHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE));
  if (manager.get() == nullptr) return false;
  const DWORD self = GetCurrentProcessId();
  // The list comes in pieces of what fits; the resume handle says where the next begins.
  std::vector<BYTE> buffer(kServiceListPiece);
  DWORD resume = 0;
  for (;;) {
    DWORD needed = 0;
    DWORD count = 0;
    const BOOL complete = EnumServicesStatusExW(
        manager.get(), SC_ENUM_PROCESS_INFO, SERVICE_WIN32, SERVICE_ACTIVE, buffer.data(),
        static_cast<DWORD>(buffer.size()), &needed, &count, &resume, nullptr);
    if (!complete && GetLastError() != ERROR_MORE_DATA) return false;
    const auto* services = reinterpret_cast<const ENUM_SERVICE_STATUS_PROCESSW*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
      if (services[i].ServiceStatusProcess.dwProcessId == self) {
        name = ansiFromWide(services[i].lpServiceName);
        return true;
      }
    }
    if (complete) return false;
    if (count == 0) {
      // Not even one entry fitted: the next try takes the room the system asks for.
      if (needed <= buffer.size()) return false;
      buffer.resize(needed);
    }
  }
}

bool managerReadsExitCode() { return false; }

EarlyStopHold::EarlyStopHold() = default;

void EarlyStopHold::release() {}

void EarlyStopHold::handOverToService() {}

}  // namespace zemra::platform
