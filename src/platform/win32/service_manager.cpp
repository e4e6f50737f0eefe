#include "platform/service_manager.h"

#include <windows.h>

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

bool managerReadsExitCode() { return false; }

EarlyStopHold::EarlyStopHold() = default;

void EarlyStopHold::release() {}

void EarlyStopHold::handOverToService() {}

}  // namespace zemra::platform
