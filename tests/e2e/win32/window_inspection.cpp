#include "e2e/win32/window_inspection.h"

#include <fstream>

#include "e2e/instance_process.h"

namespace zemra::test {
namespace {

struct DialogSearch {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK collectDialog(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<DialogSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search.processId && IsWindowVisible(window) && className(window) == "#32770") {
    search.found.push_back(window);
  }
  return TRUE;
}

// A device context of the screen and one to draw into, with a bitmap selected.
struct Canvas {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap;
  HGDIOBJ previous;
  Canvas(int width, int height)
      : bitmap(CreateCompatibleBitmap(screen, width, height)),
        previous(SelectObject(memory, bitmap)) {}
  ~Canvas() {
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
};

}  // namespace

ProcessMemory::ProcessMemory(DWORD processId, std::size_t size)
    : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId)) {
  if (process_.valid()) {
    address_ =
        VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
}

ProcessMemory::~ProcessMemory() {
  if (address_ != nullptr) VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
}

bool ProcessMemory::write(const void* data, std::size_t size) const {
  return WriteProcessMemory(process_.get(), address_, data, size, nullptr) != FALSE;
}

// Asked of the window itself: GetWindowText does not ask the controls of other processes.
std::string windowText(HWND window) {
  char text[1024] = "";
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

std::string className(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The visible dialog windows of a process (class "#32770"), in no particular order.
std::vector<HWND> dialogsOf(DWORD processId) {
  DialogSearch search{processId, {}};
  EnumWindows(collectDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The first visible dialog of the process that `accepts`; null when none appears in time.
HWND waitForDialog(DWORD processId, const std::function<bool(HWND)>& accepts) {
  HWND found = nullptr;
  eventually([&] {
    for (HWND window : dialogsOf(processId)) {
      if (accepts(window)) found = window;
    }
    return found != nullptr;
  });
  return found;
}

// What the screen shows of `window`, as a 24-bit BMP file, once the window has painted
// itself and its controls.
bool saveScreenshot(HWND window, const std::filesystem::path& file) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT box;
  if (!GetWindowRect(window, &box)) return false;
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  Canvas canvas(width, height);
  if (!BitBlt(canvas.memory, 0, 0, width, height, canvas.screen, box.left, box.top, SRCCOPY)) {
    return false;
  }
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // rows bottom up, as a BMP file keeps them
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const std::size_t rowSize = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  std::vector<char> pixels(rowSize * static_cast<std::size_t>(height));
  SelectObject(canvas.memory, canvas.previous);  // GetDIBits wants the bitmap unselected
  const int rows = GetDIBits(canvas.memory, canvas.bitmap, 0, static_cast<UINT>(height),
                             pixels.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  SelectObject(canvas.memory, canvas.bitmap);
  if (rows != height) return false;
  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = 0x4D42;  // "BM"
  fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
  fileHeader.bfSize = static_cast<DWORD>(fileHeader.bfOffBits + pixels.size());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return static_cast<bool>(out);
}

}  // namespace zemra::test
