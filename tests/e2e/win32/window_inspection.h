// The windows of another process as a test finds, reads and pictures them: the launcher's
// dialogs and message boxes on the Wine prefix's X display.
#pragma once

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/unique_handle.h"

namespace zemra::test {

// Memory in another process, for the messages whose argument points at memory: the window's
// own process reads and writes the argument in its own address space, and Windows carries
// across processes only the system's own messages of that kind. Freed when it goes (a process
// that has ended has freed it already).
class ProcessMemory {
 public:
  ProcessMemory(DWORD processId, std::size_t size);
  ~ProcessMemory();
  ProcessMemory(const ProcessMemory&) = delete;
  ProcessMemory& operator=(const ProcessMemory&) = delete;

  bool valid() const { return address_ != nullptr; }
  // The memory's address in the other process, as a message's argument.
  LPARAM address() const { return reinterpret_cast<LPARAM>(address_); }
  bool write(const void* data, std::size_t size) const;

 private:
  platform::UniqueHandle process_;
  void* address_ = nullptr;
};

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
