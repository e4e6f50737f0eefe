// The runtime-not-found dialog: resource 201, the folder browser, the download link.
#include "platform/runtime_dialog_view.h"

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include "platform/win32/pointer_in.h"
#include "platform/win32/runtime_dialog_link.h"
#include "resources/runtime_dialog_resources.h"

namespace zemra::platform {
namespace {

// Only file-system folders, the newer resizable browser, and no button to make a folder.
constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
static_assert(kBrowseFlags == 0x241);

// The newer folder browser is built on COM and needs it on this thread.
class OleSession {
 public:
  OleSession() : initialized_(SUCCEEDED(OleInitialize(nullptr))) {}
  OleSession(const OleSession&) = delete;
  OleSession& operator=(const OleSession&) = delete;
  ~OleSession() {
    if (initialized_) OleUninitialize();
  }

 private:
  bool initialized_;
};

// The item list the folder browser hands back, freed with the shell's allocator.
class ItemIdList {
 public:
  explicit ItemIdList(LPITEMIDLIST list) : list_(list) {}
  ItemIdList(const ItemIdList&) = delete;
  ItemIdList& operator=(const ItemIdList&) = delete;
  ~ItemIdList() { CoTaskMemFree(list_); }
  LPITEMIDLIST get() const { return list_; }

 private:
  LPITEMIDLIST list_;
};

struct DialogContext {
  const RuntimeDialogRequest& request;
  DialogLink link;
};

LONG clampInto(LONG value, LONG low, LONG high) {
  if (value > high) value = high;
  return value < low ? low : value;
}

DialogContext* contextOf(HWND dialog) {
  return pointerIn<DialogContext*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Over the owner when it can be seen, else over the work area; never beyond the work area.
void centreDialog(HWND dialog) {
  RECT workArea;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  RECT area = workArea;
  const HWND owner = GetWindow(dialog, GW_OWNER);
  if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
  RECT box;
  GetWindowRect(dialog, &box);
  const LONG width = box.right - box.left;
  const LONG height = box.bottom - box.top;
  LONG x = area.left + (area.right - area.left - width) / 2;
  LONG y = area.top + (area.bottom - area.top - height) / 2;
  x = clampInto(x, workArea.left, workArea.right - width);
  y = clampInto(y, workArea.top, workArea.bottom - height);
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void initializeDialog(HWND dialog, DialogContext& context) {
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&context));
  context.link.attach(GetDlgItem(dialog, ZEMRA_IDC_DOWNLOAD_LINK));
  SetDlgItemTextA(dialog, ZEMRA_IDC_MESSAGE, context.request.message.c_str());
  SendDlgItemMessageA(dialog, ZEMRA_IDC_ERROR_ICON, STM_SETICON,
                      reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_ERROR)), 0);
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  centreDialog(dialog);
}

void browseForRuntime(HWND dialog, const RuntimeDialogRequest& request) {
  BROWSEINFOA browse{};
  browse.hwndOwner = dialog;
  browse.lpszTitle = request.browseTitle.c_str();
  browse.ulFlags = kBrowseFlags;
  const ItemIdList picked(SHBrowseForFolderA(&browse));
  if (picked.get() == nullptr) return;  // the browser was cancelled: nothing changes
  char folder[MAX_PATH] = "";
  if (!SHGetPathFromIDListA(picked.get(), folder)) folder[0] = '\0';
  SetDlgItemTextA(dialog, ZEMRA_IDC_RUNTIME_FOLDER, folder);
  EnableWindow(GetDlgItem(dialog, IDOK), request.folderPicked(folder));
}

INT_PTR onCommand(HWND dialog, int id) {
  switch (id) {
    case IDOK:
      // Also when OK arrives while the button is disabled (sent by another program, say):
      // confirming needs a folder with a JVM library.
      if (IsWindowEnabled(GetDlgItem(dialog, IDOK))) EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case ZEMRA_IDC_BROWSE:
      browseForRuntime(dialog, contextOf(dialog)->request);
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK runtimeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initializeDialog(dialog, *pointerIn<DialogContext*>(lParam));
      return FALSE;  // no initial keyboard focus
    case WM_CTLCOLORSTATIC:
      if (const DialogContext* context = contextOf(dialog)) {
        return reinterpret_cast<INT_PTR>(
            context->link.paint(pointerIn<HWND>(lParam), pointerIn<HDC>(wParam)));
      }
      return FALSE;
    case WM_COMMAND:
      return onCommand(dialog, LOWORD(wParam));
  }
  return FALSE;
}

}  // namespace

int showRuntimeDialog(const RuntimeDialogRequest& request) {
  const OleSession ole;
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  DialogContext context{request, {}};
  return static_cast<int>(
      DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ZEMRA_IDD_RUNTIME_DIALOG),
                      GetActiveWindow(), runtimeDialogProc, reinterpret_cast<LPARAM>(&context)));
}

}  // namespace zemra::platform
