// The launcher as a Windows service under Wine's service control manager, with the test JVM
// library as the runtime: the test installs, starts, asks, stops and deletes the service
// through the manager as an administrator's tool would.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "e2e/instance_process.h"
#include "e2e/launch_support.h"
#include "e2e/win32/window_launcher.h"
#include "support/platform_support.h"
#include "support/test_support.h"
#include "testjvm/test_runtime.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

// One handle of the service control manager.
class ServiceHandle {
 public:
  explicit ServiceHandle(SC_HANDLE handle) : handle_(handle) {}
  ~ServiceHandle() {
    if (handle_ != nullptr) CloseServiceHandle(handle_);
  }
  ServiceHandle(const ServiceHandle&) = delete;
  ServiceHandle& operator=(const ServiceHandle&) = delete;
  SC_HANDLE get() const { return handle_; }

 private:
  SC_HANDLE handle_;
};

struct ServiceApplication {
  std::string launcher;
  std::string jvmLibrary;
};

// Which of the two launchers runs the service: both serve alike.
enum class LauncherKind { Console, Window };

// The launcher as "svcapp.exe" with "Application Type" service and a runtime of the test JVM
// library in `folder`.
ServiceApplication installServiceApplication(const test::TempFolder& folder,
                                             const std::string& script,
                                             test::TestJvmVariant variant,
                                             const std::string& applicationKeys = {},
                                             LauncherKind kind = LauncherKind::Console) {
  ServiceApplication application;
  application.jvmLibrary = test::installTestRuntime(folder.path() / "jre", script, variant);
  application.launcher = kind == LauncherKind::Window
                             ? test::installWindowLauncher(folder.path(), "svcapp")
                             : test::installLauncher(folder.path(), "svcapp");
  test::writeFile(
      folder.path() / "svcapp.ini",
      "[Java Runtime Environment]\r\nMain Class=ServiceApp\r\nJRE Path=" + folder.file("jre") +
          "\r\n[Class Path]\r\nClass Path=app.jar\r\n"
          "[Application]\r\nApplication Type=service\r\n" +
          applicationKeys);
  return application;
}

// An application installed as a service: the launcher as "svcapp.exe" started with the
// argument "a1", a runtime of the test JVM library, the service deleted at the end.
class InstalledService {
 public:
  // Lays the application out in the service's own folder.
  using Installer = std::function<ServiceApplication(const test::TempFolder& folder)>;

  // `applicationKeys`: more lines of the INI file's [Application] section.
  InstalledService(const std::string& script, test::TestJvmVariant variant,
                   const std::string& applicationKeys = {},
                   LauncherKind kind = LauncherKind::Console)
      : InstalledService([&](const test::TempFolder& folder) {
          return installServiceApplication(folder, script, variant, applicationKeys, kind);
        }) {}

  explicit InstalledService(const Installer& install)
      : manager_(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)),
        name_("zemra-test-" + std::to_string(test::processId()) + "-" +
              folder_.path().filename().string()) {
    const ServiceApplication application = install(folder_);
    library_ = application.jvmLibrary;
    const std::string command = "\"" + application.launcher + "\" a1";
    service_ = CreateServiceA(manager_.get(), name_.c_str(), name_.c_str(), SERVICE_ALL_ACCESS,
                              SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                              command.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  ~InstalledService() {
    if (service_ == nullptr) return;
    // An application still held by the script (a test that failed midway) ends at once.
    letTheApplicationEnd();
    SERVICE_STATUS ignored{};
    if (status().dwCurrentState != SERVICE_STOPPED) {
      ControlService(service_, SERVICE_CONTROL_STOP, &ignored);
      test::eventually([this] { return status().dwCurrentState == SERVICE_STOPPED; });
    }
    DeleteService(service_);
    CloseServiceHandle(service_);
  }
  InstalledService(const InstalledService&) = delete;
  InstalledService& operator=(const InstalledService&) = delete;

  bool installed() const { return service_ != nullptr; }
  const std::string& name() const { return name_; }

  bool start(std::vector<const char*> parameters) const {
    return StartServiceA(service_, static_cast<DWORD>(parameters.size()), parameters.data());
  }

  SERVICE_STATUS status() const {
    SERVICE_STATUS status{};
    QueryServiceStatus(service_, &status);
    return status;
  }

  // Sends a control; the status that the manager returns with it.
  SERVICE_STATUS control(DWORD code) const {
    SERVICE_STATUS status{};
    EXPECT_TRUE(ControlService(service_, code, &status))
        << "control " << code << ", error " << GetLastError();
    return status;
  }

  bool stoppedInTime() const {
    return test::eventually([this] { return status().dwCurrentState == SERVICE_STOPPED; });
  }

  // Ends the waits of the script's `wait-file may-end`.
  void letTheApplicationEnd() const { test::createWaitedFile(library_, "may-end"); }

  std::vector<std::string> record() const { return test::readTestJvmRecord(library_); }
  long count(const std::string& line) const {
    const std::vector<std::string> lines = record();
    return static_cast<long>(std::count(lines.begin(), lines.end(), line));
  }
  bool recordedInTime(const std::string& line) const {
    return test::eventually([&] { return count(line) > 0; });
  }

 private:
  test::TempFolder folder_;
  ServiceHandle manager_;
  std::string name_;
  std::string library_;
  SC_HANDLE service_ = nullptr;
};

const char* const kMainCall = "call ServiceApp main ([Ljava/lang/String;)V 4";
const char* const kStopCall = "call ServiceApp stop ()V 0";
// A service whose main runs until stop() is called.
const char* const kMainUntilStop = R"(
class ServiceApp
method main ([Ljava/lang/String;)V
  wait-call stop
method stop ()V
)";

// The state that a stop request answers with is the latest one: stop pending, or stopped
// already when the JVM ended at once (a stop() that returns at once, System.exit).
::testing::AssertionResult stopPendingOrStopped(const SERVICE_STATUS& status) {
  if (status.dwCurrentState == SERVICE_STOP_PENDING || status.dwCurrentState == SERVICE_STOPPED) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "state " << status.dwCurrentState;
}

TEST(WindowsService, RunsUntilStoppedAndReportsEachState) {
  // main outlives the stop call until the test lets it end: the service must stay
  // stop-pending meanwhile.
  const InstalledService service(R"(
class ServiceApp
method main ([Ljava/lang/String;)V
  wait-call stop
  wait-file may-end
method stop ()V
)",
                                 test::TestJvmVariant::Complete);
  ASSERT_TRUE(service.installed()) << GetLastError();
  ASSERT_TRUE(service.start({"p1", "p2"})) << GetLastError();
  ASSERT_TRUE(service.recordedInTime(kMainCall));

  // The command line's argument first, then the service's: its name and the start parameters.
  const std::vector<std::string> record = service.record();
  const auto main = std::find(record.begin(), record.end(), kMainCall);
  ASSERT_GE(record.end() - main, 5);
  EXPECT_EQ(std::vector<std::string>(main + 1, main + 5),
            (std::vector<std::string>{"arg a1", "arg " + service.name(), "arg p1", "arg p2"}));
  SERVICE_STATUS status = service.status();
  EXPECT_EQ(status.dwServiceType, static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS));
  EXPECT_EQ(status.dwCurrentState, static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_EQ(status.dwControlsAccepted,
            static_cast<DWORD>(SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN));
  EXPECT_EQ(status.dwWaitHint, 0u);

  // An interrogation reports the status as it stands.
  status = service.control(SERVICE_CONTROL_INTERROGATE);
  EXPECT_EQ(status.dwCurrentState, static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_EQ(status.dwControlsAccepted,
            static_cast<DWORD>(SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN));

  status = service.control(SERVICE_CONTROL_STOP);
  EXPECT_EQ(status.dwCurrentState, static_cast<DWORD>(SERVICE_STOP_PENDING));
  EXPECT_EQ(status.dwWaitHint, 3000u);
  EXPECT_EQ(status.dwCheckPoint, 0u);
  ASSERT_TRUE(service.recordedInTime(kStopCall));
  EXPECT_EQ(service.status().dwCurrentState, static_cast<DWORD>(SERVICE_STOP_PENDING));

  service.letTheApplicationEnd();
  ASSERT_TRUE(service.stoppedInTime());
  status = service.status();
  EXPECT_EQ(status.dwWin32ExitCode, 0u);
  EXPECT_EQ(status.dwServiceSpecificExitCode, 0u);
  // One call of stop, on a thread of its own that attached before and detached after.
  EXPECT_EQ(service.count(kStopCall), 1);
  EXPECT_EQ(service.count("attach"), 1);
  const std::vector<std::string> lines = service.record();
  const auto attach = std::find(lines.begin(), lines.end(), "attach");
  const auto stop = std::find(attach, lines.end(), kStopCall);
  EXPECT_NE(std::find(stop, lines.end(), "detach"), lines.end());
}

TEST(WindowsService, WindowLauncherRunsUntilStoppedAsWell) {
  const InstalledService service(kMainUntilStop, test::TestJvmVariant::Complete, {},
                                 LauncherKind::Window);
  ASSERT_TRUE(service.installed()) << GetLastError();
  ASSERT_TRUE(service.start({"p1", "p2"})) << GetLastError();
  ASSERT_TRUE(service.recordedInTime(kMainCall));
  EXPECT_EQ(service.status().dwCurrentState, static_cast<DWORD>(SERVICE_RUNNING));
  service.control(SERVICE_CONTROL_STOP);
  ASSERT_TRUE(service.stoppedInTime());
  EXPECT_EQ(service.status().dwWin32ExitCode, 0u);
  EXPECT_EQ(service.count(kStopCall), 1);
}

TEST(WindowsService, ServiceNameArgumentNoLeavesMainTheCommandLinesArguments) {
  const InstalledService service(kMainUntilStop, test::TestJvmVariant::Complete,
                                 "Service Name Argument=no\r\n");
  ASSERT_TRUE(service.installed()) << GetLastError();
  ASSERT_TRUE(service.start({"p1", "p2"})) << GetLastError();
  ASSERT_TRUE(service.recordedInTime("call ServiceApp main ([Ljava/lang/String;)V 1"));
  const std::vector<std::string> record = service.record();
  const auto main =
      std::find(record.begin(), record.end(), "call ServiceApp main ([Ljava/lang/String;)V 1");
  ASSERT_GE(record.end() - main, 2);
  EXPECT_EQ(*(main + 1), "arg a1");
  EXPECT_TRUE(stopPendingOrStopped(service.control(SERVICE_CONTROL_STOP)));
  ASSERT_TRUE(service.stoppedInTime());
  EXPECT_EQ(service.status().dwWin32ExitCode, 0u);
}

TEST(WindowsService, StaysStopPendingUntilTheJvmIsDestroyed) {
  // A stop() and a non-daemon thread that outlives main, both held until the test lets them
  // end: the JVM is destroyed (shutdown hooks, last threads) only then.
  const InstalledService service(R"(
class ServiceApp
method main ([Ljava/lang/String;)V
  thread wait-file may-end
  wait-call stop
method stop ()V
  wait-file may-end
)",
                                 test::TestJvmVariant::Complete);
  ASSERT_TRUE(service.installed()) << GetLastError();
  ASSERT_TRUE(service.start({})) << GetLastError();
  ASSERT_TRUE(service.recordedInTime("call ServiceApp main ([Ljava/lang/String;)V 2"));
  EXPECT_EQ(service.control(SERVICE_CONTROL_STOP).dwCurrentState,
            static_cast<DWORD>(SERVICE_STOP_PENDING));

  // What a manager polling the status sees until the service has stopped.
  std::vector<DWORD> checkPoints;
  bool destroyedBeforeStopped = false;
  const auto stopped = [&] {
    const SERVICE_STATUS status = service.status();
    if (status.dwCurrentState == SERVICE_STOPPED) {
      destroyedBeforeStopped = service.count("destroy") == 1;
      return true;
    }
    EXPECT_EQ(status.dwCurrentState, static_cast<DWORD>(SERVICE_STOP_PENDING));
    EXPECT_EQ(status.dwWaitHint, 3000u);
    if (checkPoints.empty() || checkPoints.back() != status.dwCheckPoint) {
      checkPoints.push_back(status.dwCheckPoint);
    }
    return false;
  };
  // The check point advances while the stop takes its time.
  ASSERT_TRUE(test::eventually([&] { return stopped() || checkPoints.size() >= 3; }));
  EXPECT_EQ(service.count("destroy"), 0);
  service.letTheApplicationEnd();
  ASSERT_TRUE(test::eventually(stopped));
  EXPECT_TRUE(destroyedBeforeStopped);
  // ... and never goes back.
  EXPECT_GE(checkPoints.size(), 3u);
  EXPECT_TRUE(std::is_sorted(checkPoints.begin(), checkPoints.end()));
  EXPECT_EQ(service.status().dwWin32ExitCode, 0u);
  const std::vector<std::string> lines = service.record();
  const auto threadEnd = std::find(lines.begin(), lines.end(), "thread-end");
  EXPECT_NE(std::find(threadEnd, lines.end(), "destroy"), lines.end());
}

TEST(WindowsService, MainClassWithoutStopEndsTheJvmAndReportsACleanStop) {
  // main would run on until the test lets it end: only the stop request ends it.
  const InstalledService service(R"(
class ServiceApp
method main ([Ljava/lang/String;)V
  wait-file may-end
)",
                                 test::TestJvmVariant::Complete);
  ASSERT_TRUE(service.installed()) << GetLastError();
  ASSERT_TRUE(service.start({})) << GetLastError();
  ASSERT_TRUE(service.recordedInTime("call ServiceApp main ([Ljava/lang/String;)V 2"));

  EXPECT_TRUE(stopPendingOrStopped(service.control(SERVICE_CONTROL_STOP)));
  // The JVM ends through System.exit, and the service is reported stopped as it ends.
  ASSERT_TRUE(service.stoppedInTime());
  EXPECT_EQ(service.status().dwWin32ExitCode, 0u);
  EXPECT_EQ(service.status().dwServiceSpecificExitCode, 0u);
  EXPECT_EQ(service.count("exit 0"), 1);
  // A class without stop() is no fault: nothing is described.
  const std::vector<std::string> lines = service.record();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind("describe ", 0) == 0; }),
            0);
}

// A server's main starts its threads and returns: the JVM lives on in DestroyJavaVM, and a
// stop request then ends it through System.exit, as a request for a class without stop()
// does (stop() is for a main that still runs).
TEST(WindowsService, AStopAfterMainHasReturnedEndsTheJvmThatAThreadKeeps) {
  const InstalledService service(R"(
class ServiceApp
method main ([Ljava/lang/String;)V
  thread wait-file may-end
method stop ()V
)",
                                 test::TestJvmVariant::Complete);
  ASSERT_TRUE(service.installed()) << GetLastError();
  ASSERT_TRUE(service.start({})) << GetLastError();
  ASSERT_TRUE(service.recordedInTime("destroy-begin"));

  EXPECT_TRUE(stopPendingOrStopped(service.control(SERVICE_CONTROL_STOP)));
  ASSERT_TRUE(service.stoppedInTime());
  EXPECT_EQ(service.status().dwWin32ExitCode, 0u);
  EXPECT_EQ(service.count("exit 0"), 1);
  EXPECT_EQ(service.count(kStopCall), 0);
  EXPECT_EQ(service.count("thread-end"), 0);
}

TEST(WindowsService, ApplicationsSystemExitReportsItsStatus) {
  const InstalledService service(R"(
class ServiceApp
method main ([Ljava/lang/String;)V
  exit 3
)",
                                 test::TestJvmVariant::Complete);
  ASSERT_TRUE(service.installed()) << GetLastError();
  ASSERT_TRUE(service.start({})) << GetLastError();
  ASSERT_TRUE(service.stoppedInTime());
  const SERVICE_STATUS status = service.status();
  EXPECT_EQ(status.dwWin32ExitCode, static_cast<DWORD>(ERROR_SERVICE_SPECIFIC_ERROR));
  EXPECT_EQ(status.dwServiceSpecificExitCode, 3u);
}

struct FailedRun {
  const char* name;
  const char* script;
  test::TestJvmVariant variant;
  DWORD serviceSpecificExitCode;  // the run's result
};

const FailedRun kFailedRuns[] = {
    {"JvmNotCreated", "create -1\n", test::TestJvmVariant::Complete, 0xFFFFFFFFu},
    {"LibraryWithoutCreateEntry", "", test::TestJvmVariant::WithoutCreate, 0xFFFFFFFFu},
    {"NoMainClass", "", test::TestJvmVariant::Complete, 0xFFFFFFFFu},
    {"MainThrows",
     "class ServiceApp\nmethod main ([Ljava/lang/String;)V\n"
     "  throw java/lang/IllegalStateException broken\n",
     test::TestJvmVariant::Complete, 1},
};

TEST(WindowsService, FailedRunReportsTheServiceSpecificError) {
  for (const FailedRun& run : kFailedRuns) {
    SCOPED_TRACE(run.name);
    const InstalledService service(run.script, run.variant);
    ASSERT_TRUE(service.installed()) << GetLastError();
    ASSERT_TRUE(service.start({})) << GetLastError();
    ASSERT_TRUE(service.stoppedInTime());
    const SERVICE_STATUS status = service.status();
    EXPECT_EQ(status.dwWin32ExitCode, static_cast<DWORD>(ERROR_SERVICE_SPECIFIC_ERROR));
    EXPECT_EQ(status.dwServiceSpecificExitCode, run.serviceSpecificExitCode);
  }
}

// What Wine's event log stub printed for the services of this session: its
// RegisterEventSourceW names the source among the fixmes of "advapi", its ReportEventW writes
// each string of an error event on the "eventlog" debug channel, both on the Linux standard
// error of the service, which the service inherits from the service manager; and
// scripts/wine-prefix starts the manager with that stream going to the prefix's "event-log"
// file. Only what comes after the reader was made counts.
class WineEventLog {
 public:
  WineEventLog() : start_(read().size()) {}

  // Whether an error event whose one text is `text` has come from the source `source`.
  bool hasEvent(const std::string& source, const std::u16string& text) const {
    const std::string written = read().substr(start_);
    const std::size_t registered =
        written.find(":fixme:advapi:RegisterEventSourceW ((null),L\"" + source + "\"): stub\n");
    return registered != std::string::npos &&
           written.find(":err:eventlog:ReportEventW " + quoted(text) + "\n", registered) !=
               std::string::npos;
  }

  static std::string path() {
    const char* prefix = std::getenv("WINEPREFIX");
    std::string file = "Z:" + std::string(prefix != nullptr ? prefix : "") + "/event-log";
    std::replace(file.begin(), file.end(), '/', '\\');
    return file;
  }

 private:
  static std::string read() {
    std::ifstream file(path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  // The text as Wine's debug output quotes a wide string: L"...", with \n, \r, \t, \" and \\,
  // and every other character outside printable ASCII as \ and four hexadecimal digits.
  static std::string quoted(const std::u16string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string quoted = "L\"";
    for (const char16_t unit : text) {
      switch (unit) {
        case u'\n':
          quoted += "\\n";
          break;
        case u'\r':
          quoted += "\\r";
          break;
        case u'\t':
          quoted += "\\t";
          break;
        case u'"':
          quoted += "\\\"";
          break;
        case u'\\':
          quoted += "\\\\";
          break;
        default:
          if (unit < u' ' || unit >= 127) {
            quoted += '\\';
            for (int shift = 12; shift >= 0; shift -= 4) quoted += kHex[(unit >> shift) & 0xF];
          } else {
            quoted += static_cast<char>(unit);
          }
      }
    }
    return quoted + "\"";
  }

  std::size_t start_;
};

// Native text (the ANSI code page) in UTF-16, as the event log takes it.
std::u16string wideOfNative(const std::string& native) {
  std::wstring wide(native.size(), L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, native.data(), static_cast<int>(native.size()),
                                         wide.data(), static_cast<int>(wide.size()));
  return std::u16string(wide.begin(), wide.begin() + std::max(length, 0));
}

struct FailedServiceStart {
  const char* name;
  // The INI file's [Java Runtime Environment] lines; none: no INI file at all.
  std::optional<std::string> runtimeKeys;
  const char* script;
  // The event's text in UTF-8; "{folder}" stands for the launcher's folder.
  const char* event;
};

const FailedServiceStart kFailedServiceStarts[] = {
    {"MainClassNotFound", "Main Class=M\xC3\xBCllerDienst", "",
     "Konnte die Hauptklasse M\xC3\xBCllerDienst nicht finden."},
    {"IniFileMissing", std::nullopt, "",
     "Main class in der INI-Datei nicht spezifiziert.\r\nINI file not found: {folder}\\svcapp.ini"},
    {"MainThrows", "Main Class=ServiceApp",
     "class ServiceApp\nmethod main ([Ljava/lang/String;)V\n"
     "  throw java/lang/IllegalStateException kaputt-\xC3\xBC\n",
     "Exception in thread \"main\" java.lang.IllegalStateException: kaputt-\xC3\xBC"},
};

TEST(WindowsService, FailedStartPutsItsLinesIntoTheEventLog) {
  ASSERT_TRUE(fs::exists(fs::path(WineEventLog::path())))
      << WineEventLog::path()
      << " is missing: the prefix's service manager was started without it (restart the prefix "
         "with scripts/wine-prefix stop and start)";
  // The application lies in the folder "Dienst-ü", whose name each event must keep.
  const std::string folderName = test::narrow("Dienst-\xC3\xBC");
  if (folderName != "Dienst-\xFC") GTEST_SKIP() << "the ANSI code page has no 0xFC";
  for (const FailedServiceStart& start : kFailedServiceStarts) {
    SCOPED_TRACE(start.name);
    std::string launcherFolder;
    const InstalledService service([&](const test::TempFolder& folder) {
      // The application in a folder named beyond ASCII; its runtime beside that folder.
      const fs::path umlautFolder = folder.path() / fs::path(u8"Dienst-\u00FC");
      test::installLauncher(umlautFolder, "svcapp");
      launcherFolder = folder.path().string() + "\\" + folderName;
      ServiceApplication application;
      application.launcher = launcherFolder + "\\svcapp.exe";
      application.jvmLibrary = test::installTestRuntime(folder.path() / "jre", start.script,
                                                        test::TestJvmVariant::Complete);
      if (start.runtimeKeys) {
        test::writeFile(umlautFolder / "svcapp.ini",
                        test::narrow("[Java Runtime Environment]\r\n" + *start.runtimeKeys +
                                     "\r\nJRE Path=" + folder.file("jre") +
                                     "\r\n[Class Path]\r\nClass Path=app.jar\r\n"
                                     "[Application]\r\nApplication Type=service\r\n"));
      }
      return application;
    });
    ASSERT_TRUE(service.installed()) << GetLastError();
    const WineEventLog eventLog;
    service.start({});
    std::string event = test::narrow(start.event);
    const std::size_t place = event.find("{folder}");
    if (place != std::string::npos) event.replace(place, 8, launcherFolder);
    // Under the service's name, which the service manager knows, not the executable's.
    EXPECT_TRUE(test::eventually([&] {
      return eventLog.hasEvent(service.name(), wideOfNative(event));
    })) << "no event of "
        << service.name() << ": " << start.event << " in " << WineEventLog::path();
    EXPECT_TRUE(service.stoppedInTime());
  }
}

TEST(WindowsService, WithoutARuntimeTheQuestionGoesToTheEventLogAndStandardError) {
  // The start from a console takes the service's way up to the dispatcher, which comes after
  // the runtime choice, and its settings name it a service: the event's source is the
  // executable's name. A child of this test prints Wine's event log stub on the test's own
  // Linux standard error, which no Windows pipe of the test receives: what the test can see
  // is the trace that says the event was written, and the question on standard error.
  test::TempFolder folder;
  const std::string launcher = test::installLauncher(folder.path(), "svcapp");
  test::writeFile(
      folder.path() / "svcapp.ini",
      "[Java Runtime Environment]\r\nMain Class=ServiceApp\r\nJRE Path=" + folder.file("none") +
          "\r\nMinimum Version=11\r\nMaximum Version=any\r\n"
          "[Application]\r\nApplication Type=service\r\n");
  const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");
  const test::ProcessResult result = test::runProcessCapturingErrors(launcher, {});
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_EQ(result.output, "");
  EXPECT_TRUE(
      test::traceHasLine(result.errors, {"service log: the failure is in the log of svcapp.exe"}))
      << result.errors;
  EXPECT_TRUE(test::contains(result.errors, "JRE nicht gefunden")) << result.errors;
}

TEST(WindowsService, ConsoleStartExitsWithZeroAndRunsNothing) {
  // Wine may take ten seconds to refuse the dispatcher while another service runs.
  test::TempFolder folder;
  const ServiceApplication application = installServiceApplication(folder, R"(
class ServiceApp
method main ([Ljava/lang/String;)V
  print main ran
)",
                                                                   test::TestJvmVariant::Complete);
  const test::ProcessResult result = test::runProcess(application.launcher, {"a1"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_TRUE(test::readTestJvmRecord(application.jvmLibrary).empty());
}

}  // namespace
}  // namespace zemra
