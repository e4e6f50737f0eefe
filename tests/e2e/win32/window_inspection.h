// The windows of another process as a test finds, reads and pictures them: the launcher's
// dialogs and message boxes on the Wine prefix's X display.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zemra::test {

// The window's text, asked of the window itself: GetWindowText does not ask the controls of
// other processes.
std::string windowText(HWND window);

std::string className(HWND window);

// The visible dialog windows of a process (class "#32770"), in no particular order.
std::vector<HWND> dialogsOf(DWORD processId);

// The first visible dialog of the process that `accepts`; null when none appears in time.
HWND waitForDialog(DWORD processId, const std::function<bool(HWND)>& accepts);

// What the screen shows of `window`, as a 24-bit BMP file, once the window has painted
// itself and its controls.
bool saveScreenshot(HWND window, const std::filesystem::path& file);

}  // namespace zemra::test
