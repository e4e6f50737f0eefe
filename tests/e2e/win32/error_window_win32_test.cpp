// The window launcher's error as a user meets it: where the console launcher writes its error
// line, the window launcher shows the message in a message box on the Wine prefix's X display
// and writes the line as well to a standard output that is a file. This test finds the box
// from its own process, reads it, keeps a picture of it in error-window-<case>.bmp and
// dismisses it.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "e2e/instance_process.h"
#include "e2e/win32/window_inspection.h"
#include "e2e/win32/window_launcher.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

// The message table's 210: no main class, as when the INI file is missing.
const std::string kNoMainClass = "Main class in der INI-Datei nicht spezifiziert.";

BOOL CALLBACK collectText(HWND window, LPARAM context) {
  reinterpret_cast<std::vector<std::string>*>(context)->push_back(test::windowText(window));
  return TRUE;
}

// The texts of the box's controls: its message and its button.
std::vector<std::string> controlTexts(HWND box) {
  std::vector<std::string> texts;
  EnumChildWindows(box, collectText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

std::string withoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

TEST(ErrorWindow, ShowsTheErrorLineInABoxAndInARedirectedOutput) {
  if (GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0) {
    GTEST_FAIL() << "no X display: run these tests through CTest, or scripts/wine-run with "
                    "ZEMRA_WINE_DISPLAY=1, after scripts/wine-prefix start";
  }
  const struct {
    const char* name;
    const char* ini;  // none when null
    const char* caption;
  } cases[] = {
      {"missing-ini", nullptr, "app"},
      {"product-name", "[Product Information]\r\nProduct Name=Demo Rechner\r\n", "Demo Rechner"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TempFolder folder;
    const std::string launcher = test::installWindowLauncher(folder.path() / "app", "app");
    if (c.ini != nullptr) test::writeFile(folder.path() / "app" / "app.ini", c.ini);
    const fs::path output = folder.path() / "stdout";
    test::BackgroundProcess run(launcher, {}, output, folder.path() / "stderr");
    ASSERT_TRUE(run.started()) << "system error " << run.startError();
    const HWND box = test::waitForDialog(static_cast<DWORD>(run.processId()), [&](HWND window) {
      return test::windowText(window) == c.caption;
    });
    ASSERT_NE(box, nullptr) << "no message box captioned \"" << c.caption << "\" appeared";
    const std::vector<std::string> texts = controlTexts(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), kNoMainClass), texts.end())
        << "the box shows the message";
    EXPECT_EQ(withoutCarriageReturns(test::readFile(output)), "Error: " + kNoMainClass + " \n")
        << "the line is in the file before the box is answered";

    const fs::path picture = fs::current_path() / ("error-window-" + std::string(c.name) + ".bmp");
    EXPECT_TRUE(test::saveScreenshot(box, picture));
    std::cout << "The error window as shown: " << picture.string() << "\n";
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(test::eventually([&] { return !run.running(); })) << "the box was not dismissed";
    EXPECT_EQ(run.exitCode(), test::kFailureExitCode);
  }
}

}  // namespace
}  // namespace zemra
