// The runtime-not-found dialog as a user meets it: the launcher finds no runtime and shows
// its dialog on the Wine prefix's X display; this test reads and drives it from its own
// process, as another program would, and keeps a picture of it in runtime-dialog.bmp.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/instance_process.h"
#include "e2e/launch_support.h"
#include "e2e/win32/launcher_without_manifest.h"
#include "e2e/win32/window_inspection.h"
#include "platform/profile.h"
#include "resources/runtime_dialog_resources.h"
#include "support/test_support.h"
#include "testjvm/test_runtime.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::eventually;
using test::saveScreenshot;
using test::waitForDialog;
using test::windowText;

const std::string kMessage =
    "Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte downloaden und installieren "
    "Sie eine JRE (neueste Version) von:";
const std::string kBrowseTitle = "Nach dem JRE-Verzeichnis durchsuchen";

// Presses a key on the keyboard of the session: it goes to the window that has the focus.
void pressKey(WORD key) {
  INPUT strokes[2] = {};
  for (INPUT& stroke : strokes) {
    stroke.type = INPUT_KEYBOARD;
    stroke.ki.wVk = key;
  }
  strokes[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, strokes, sizeof(INPUT));
}

// A button pressed as a click would press it. Posted: the launcher may be gone by the time
// the press is handled, and the browse button does not return before its browser closes.
void press(HWND dialog, int button) { PostMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0); }

// The folder tree of the browser: its root item, and the item selected.
struct FolderTree {
  HWND window = nullptr;
  HTREEITEM item(WPARAM which) const {
    return reinterpret_cast<HTREEITEM>(SendMessageA(window, TVM_GETNEXTITEM, which, 0));
  }
  bool rootSelected() const { return item(TVGN_CARET) == item(TVGN_ROOT); }
};

// Picks `folder` in the folder browser that the launcher has open: the browser's own
// selection message, with the path written into the launcher's memory, where the message
// takes it from; then the browser's OK.
bool pickInBrowser(DWORD processId, HWND browser, const std::string& folder) {
  const FolderTree tree{FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr)};
  if (tree.window == nullptr) return false;
  const test::ProcessMemory path(processId, folder.size() + 1);
  if (!path.valid() || !path.write(folder.c_str(), folder.size() + 1)) return false;
  // A selection that comes while the browser still fills its tree is lost: it is asked for
  // again until the browser shows it.
  const bool selected = eventually([&] {
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, path.address());
    return !tree.rootSelected();
  });
  if (selected) press(browser, IDOK);
  return selected;
}

// A control of the dialog as Wine reports it: its class name, the name of the class it was
// made of, its window style, and whether it answers a message that only the buttons of
// Common Controls 6 know.
struct ControlLook {
  std::string className;
  std::string registeredClass;
  LONG style = 0;
  bool answersIdealSize = false;
};

struct LookSurvey {
  // Where the buttons write the size they ask for: in the launcher's memory.
  const test::ProcessMemory& idealSize;
  std::vector<ControlLook> looks;
};

BOOL CALLBACK collectLook(HWND control, LPARAM context) {
  auto& survey = *reinterpret_cast<LookSurvey*>(context);
  ControlLook look{test::className(control), {}, GetWindowLongA(control, GWL_STYLE), false};
  // Window classes share their atoms with registered clipboard formats: the atom's name is
  // the name the class was registered under. Common Controls 6 registers its classes under
  // versioned names ("6.0...!Button") that only an activation context of its manifest finds.
  char registered[128] = "";
  GetClipboardFormatNameA(static_cast<UINT>(GetClassLongA(control, GCW_ATOM)), registered,
                          sizeof registered);
  look.registeredClass = registered;
  look.answersIdealSize =
      SendMessageA(control, BCM_GETIDEALSIZE, 0, survey.idealSize.address()) != 0;
  survey.looks.push_back(look);
  return TRUE;
}

// The dialog's controls in the order of its template; empty when the launcher's memory cannot
// be had.
std::vector<ControlLook> controlLooks(DWORD processId, HWND dialog) {
  const test::ProcessMemory idealSize(processId, sizeof(SIZE));
  if (!idealSize.valid()) return {};
  LookSurvey survey{idealSize, {}};
  EnumChildWindows(dialog, collectLook, reinterpret_cast<LPARAM>(&survey));
  return survey.looks;
}

// An application folder with the launcher and an INI file naming a main class, an empty
// per-user data folder (APPDATA) and nothing else: no runtime can be found.
class RuntimeDialogWindow : public ::testing::Test {
 protected:
  RuntimeDialogWindow()
      : program_(test::installLauncher(root_.path() / "app", "app")),
        appData_("APPDATA", root_.file("appdata")) {
    test::writeFile(launcherIni(), kIni);
    fs::create_directories(root_.path() / "appdata");
  }

  void start() {
    const fs::path logs = root_.path() / ("logs-" + std::to_string(++runs_));
    fs::create_directories(logs);
    outputFile_ = logs / "stdout";
    run_.emplace(program_, std::vector<std::string>{}, outputFile_, logs / "stderr");
  }

  // Starts the launcher and waits for its dialog; null when none appears.
  HWND startAndFindDialog() {
    if (GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0) {
      ADD_FAILURE() << "no X display: run these tests through CTest, or scripts/wine-run with "
                       "ZEMRA_WINE_DISPLAY=1, after scripts/wine-prefix start";
      return nullptr;
    }
    start();
    if (!run_->started()) {
      ADD_FAILURE() << "the launcher did not start: system error " << run_->startError();
      return nullptr;
    }
    return waitForDialog(processId(), [](HWND window) {
      return windowText(window) == ZEMRA_RUNTIME_DIALOG_CAPTION;
    });
  }

  // The launcher's end: its exit code, or nullopt when it keeps running.
  std::optional<int> ending() {
    if (!eventually([&] { return !run_->running(); })) return std::nullopt;
    return run_->exitCode();
  }

  DWORD processId() const { return static_cast<DWORD>(run_->processId()); }
  // Standard output with its CR LF as LF.
  std::string output() const {
    std::string text = test::readFile(outputFile_);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
  }
  fs::path launcherIni() const { return root_.path() / "app" / "app.ini"; }
  fs::path userIni() const { return root_.path() / "appdata" / "Demo" / "D-1" / "app.ini"; }
  bool nothingWritten() const {
    return fs::is_empty(root_.path() / "appdata") && test::readFile(launcherIni()) == kIni;
  }
  const fs::path& root() const { return root_.path(); }
  const std::string& program() const { return program_; }

  static inline const std::string kIni =
      "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n"
      "[Class Path]\r\nClass Path=app.jar\r\n"
      "[Product Information]\r\nProduct Name=Demo\r\nProduct Code=D-1\r\n";

 private:
  test::TempFolder root_;
  std::string program_;
  test::ScopedEnvironment appData_;
  int runs_ = 0;
  fs::path outputFile_;
  std::optional<test::BackgroundProcess> run_;
};

TEST_F(RuntimeDialogWindow, ShowsTheMessageTheLinkAndADisabledOk) {
  const HWND dialog = startAndFindDialog();
  ASSERT_NE(dialog, nullptr) << "no dialog appeared";
  const std::pair<int, std::string> texts[] = {
      {ZEMRA_IDC_MESSAGE, kMessage},
      {ZEMRA_IDC_DOWNLOAD_LINK, ZEMRA_RUNTIME_DOWNLOAD_PAGE},
      {ZEMRA_IDC_BROWSE_HINT, test::narrow(ZEMRA_RUNTIME_BROWSE_HINT)},
      {ZEMRA_IDC_RUNTIME_FOLDER, ""},
      {ZEMRA_IDC_BROWSE, "Durchsuche..."},
      {IDOK, "OK"},
      {IDCANCEL, "Abbrechen"},
  };
  for (const auto& [id, text] : texts) {
    EXPECT_EQ(windowText(GetDlgItem(dialog, id)), text) << "control " << id;
  }
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDCANCEL)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, ZEMRA_IDC_BROWSE)));
  const HICON icon =
      reinterpret_cast<HICON>(SendDlgItemMessageA(dialog, ZEMRA_IDC_ERROR_ICON, STM_GETICON, 0, 0));
  EXPECT_NE(icon, nullptr) << "the error icon is set";

  const fs::path picture = fs::current_path() / "runtime-dialog.bmp";
  EXPECT_TRUE(saveScreenshot(dialog, picture));
  std::cout << "The runtime dialog as shown: " << picture.string() << "\n";
  press(dialog, IDCANCEL);
  EXPECT_EQ(ending(), test::kFailureExitCode);
}

TEST_F(RuntimeDialogWindow, CancelOrEscapeEndsTheLaunchSilentlyAndWritesNothing) {
  struct Case {
    const char* name;
    std::function<void(HWND)> answer;
  };
  const Case cases[] = {
      {"the Cancel button", [](HWND dialog) { press(dialog, IDCANCEL); }},
      {"the Escape key",
       [](HWND dialog) {
         SetForegroundWindow(dialog);
         pressKey(VK_ESCAPE);
       }},
      {"OK while it is disabled, then Cancel",
       [](HWND dialog) {
         SendMessageA(dialog, WM_COMMAND, IDOK, 0);
         press(dialog, IDCANCEL);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND dialog = startAndFindDialog();
    ASSERT_NE(dialog, nullptr) << "no dialog appeared";
    c.answer(dialog);
    EXPECT_EQ(ending(), test::kFailureExitCode);
    EXPECT_EQ(output(), "") << "a cancelled dialog writes no error line";
    EXPECT_TRUE(nothingWritten());
  }
}

TEST_F(RuntimeDialogWindow, AFolderPickedInTheBrowserRunsTheApplicationAndIsRemembered) {
  const std::string runtime = (root() / "picked-jre").string();
  const std::string library = test::installTestRuntime(runtime, R"(
class com.example.App
method main ([Ljava/lang/String;)V
  print running
)");
  const std::string empty = (root() / "empty").string();
  fs::create_directories(empty);

  const HWND dialog = startAndFindDialog();
  ASSERT_NE(dialog, nullptr) << "no dialog appeared";
  const HWND ok = GetDlgItem(dialog, IDOK);
  // A folder without a runtime, a runtime, then a folder without a runtime again: only the
  // runtime enables OK.
  const std::pair<std::string, bool> picks[] = {
      {empty, false}, {runtime, true}, {empty, false}, {runtime, true}};
  for (const auto& [folder, enabled] : picks) {
    SCOPED_TRACE(folder);
    press(dialog, ZEMRA_IDC_BROWSE);
    const HWND browser = waitForDialog(
        processId(), [dialog](HWND window) { return GetWindow(window, GW_OWNER) == dialog; });
    ASSERT_NE(browser, nullptr) << "no folder browser appeared";
    EXPECT_NE(FindWindowExA(browser, nullptr, "Static", kBrowseTitle.c_str()), nullptr)
        << "the browser shows its title";
    ASSERT_TRUE(pickInBrowser(processId(), browser, folder));
    ASSERT_TRUE(eventually([&] {
      return windowText(GetDlgItem(dialog, ZEMRA_IDC_RUNTIME_FOLDER)) == folder &&
             !IsWindowVisible(browser);
    })) << windowText(GetDlgItem(dialog, ZEMRA_IDC_RUNTIME_FOLDER));
    EXPECT_EQ(IsWindowEnabled(ok) != FALSE, enabled);
  }
  press(dialog, IDOK);
  EXPECT_EQ(ending(), 0);
  EXPECT_EQ(output(), "running\n");
  EXPECT_EQ(platform::readProfileString(userIni().string(), "Java Runtime Environment", "JRE Path"),
            runtime + "\\");
  EXPECT_EQ(test::readFile(launcherIni()), kIni) << "the launcher's own file is left alone";

  // The next start finds the runtime without asking: it runs to its end by itself.
  start();
  EXPECT_EQ(ending(), 0);
  EXPECT_EQ(output(), "running\n");
}

// The launcher's manifest asks for Common Controls 6: the dialog's buttons, edit and texts are
// then made of its classes and drawn in today's look; a launcher without the manifest gets
// the system's old classes. Both pictures stay: runtime-dialog-{without,with}-manifest.bmp.
TEST_F(RuntimeDialogWindow, TheManifestGivesTheDialogTheControlsOfCommonControls6) {
  const struct {
    const char* name;
    bool manifest;
  } launchers[] = {{"without-manifest", false}, {"with-manifest", true}};
  std::vector<ControlLook> looks[2];
  std::string pictures[2];
  for (int index = 0; index < 2; ++index) {
    SCOPED_TRACE(launchers[index].name);
    std::string problem;
    if (launchers[index].manifest) {
      test::writeFile(program(), test::readFile(ZEMRA_LAUNCHER_PATH));
    } else {
      ASSERT_TRUE(test::copyWithoutManifest(program(), program(), problem)) << problem;
    }
    const HWND dialog = startAndFindDialog();
    ASSERT_NE(dialog, nullptr) << "no dialog appeared";
    looks[index] = controlLooks(processId(), dialog);
    const fs::path picture =
        fs::current_path() / ("runtime-dialog-" + std::string(launchers[index].name) + ".bmp");
    EXPECT_TRUE(saveScreenshot(dialog, picture));
    pictures[index] = test::readFile(picture);
    std::cout << "The runtime dialog " << launchers[index].name << ": " << picture.string() << "\n";
    press(dialog, IDCANCEL);
    EXPECT_EQ(ending(), test::kFailureExitCode);
  }
  const auto& [before, after] = looks;
  ASSERT_EQ(before.size(), after.size());
  ASSERT_FALSE(before.empty());
  for (std::size_t control = 0; control < before.size(); ++control) {
    const std::string& kind = before[control].className;
    SCOPED_TRACE(std::to_string(control) + ": " + kind);
    EXPECT_EQ(after[control].className, kind) << "the same kind of control";
    EXPECT_EQ(after[control].style, before[control].style) << "the template's style";
    EXPECT_EQ(before[control].registeredClass, kind) << "the system's own class";
    EXPECT_TRUE(after[control].registeredClass.starts_with("6.0.") &&
                after[control].registeredClass.ends_with("!" + kind))
        << after[control].registeredClass << ": the class of Common Controls 6";
    if (kind == "Button") {
      EXPECT_FALSE(before[control].answersIdealSize);
      EXPECT_TRUE(after[control].answersIdealSize);
    }
  }
  EXPECT_NE(pictures[0], pictures[1]) << "the controls look different";
}

}  // namespace
}  // namespace zemra
