/*
 * Makes a dialog's static control act as a link. attach takes the control's text as the target,
 * reads the user's browser link colours and sets an underlined copy of the control's font. It then
 * subclasses the control so that controlProc gives it a hand cursor and opens the target on a
 * click. The dialog must pass its WM_CTLCOLORSTATIC to paint, which colours the text according to
 * visited_.
 */
#include "platform/win32/runtime_dialog_link.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdlib>
#include <vector>

#include "platform/win32/pointer_in.h"

namespace zemra::platform {
namespace {

// Where the browser keeps the user's link colours.
constexpr const char* kBrowserSettingsKey = "Software\\Microsoft\\Internet Explorer\\Settings";

// Leaves colour at its default when the value is missing, longer than the buffer or not a valid
// "r,g,b", since parseLinkColour writes only on success.
void readLinkColour(const char* name, COLORREF& colour) {
  char text[64];
  DWORD size = sizeof text;
  if (RegGetValueA(HKEY_CURRENT_USER, kBrowserSettingsKey, name, RRF_RT_REG_SZ, nullptr, text,
                   &size) == ERROR_SUCCESS) {
    parseLinkColour(text, colour);
  }
}

// Reads one decimal component and skips spaces around it. The digit check rejects signs and empty
// text, and any value over 255 fails, including one that strtol clamps on overflow. On success the
// cursor stands at the next non-space character.
bool parseComponent(const char*& cursor, int& component) {
  while (*cursor == ' ') ++cursor;
  if (*cursor < '0' || *cursor > '9') return false;
  char* end = nullptr;
  const long value = std::strtol(cursor, &end, 10);
  if (value > 255) return false;
  component = static_cast<int>(value);
  cursor = end;
  while (*cursor == ' ') ++cursor;
  return true;
}

// GetWindowTextLengthA may report more than is copied, so the string is cut at the first NUL.
std::string windowText(HWND window) {
  std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  return text.data();
}

}  // namespace

// Each component must be followed by a comma, and the last by the end of the text. " 0, 0,255 "
// gives RGB(0,0,255), while "0,0" or "0,0,255,1" fails and leaves colour unchanged.
bool parseLinkColour(const std::string& text, COLORREF& colour) {
  int rgb[3];
  const char* cursor = text.c_str();
  for (int i = 0; i < 3; ++i) {
    if (!parseComponent(cursor, rgb[i])) return false;
    if (*cursor != (i < 2 ? ',' : '\0')) return false;
    if (i < 2) ++cursor;
  }
  colour = RGB(rgb[0], rgb[1], rgb[2]);
  return true;
}

void DialogLink::attach(HWND control) {
  control_ = control;
  // The tooltip added below points straight into target_, so target_ must keep this text for as
  // long as the control lives.
  target_ = windowText(control);
  readLinkColour("Anchor Color", colour_);
  readLinkColour("Anchor Color Visited", visitedColour_);

  LOGFONTA font{};
  const auto dialogFont = pointerIn<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  // Only a fully copied LOGFONTA is used. A control that reports no font keeps its plain,
  // non-underlined text.
  if (dialogFont != nullptr && GetObjectA(dialogFont, sizeof font, &font) == sizeof font) {
    font.lfUnderline = TRUE;
    underlinedFont_ = std::make_unique<ScopedFont>(CreateFontIndirectA(&font));
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(underlinedFont_->get()), FALSE);
  }
  // A plain static lets the mouse through to the dialog; the link wants its clicks and cursor.
  SetWindowLongPtrA(control, GWL_STYLE, GetWindowLongPtrA(control, GWL_STYLE) | SS_NOTIFY);
  // This object's address travels as the subclass data, and controlProc turns it back into the
  // link, so the DialogLink must outlive the control.
  SetWindowSubclass(control, controlProc, 0, reinterpret_cast<DWORD_PTR>(this));
  addTooltip();
}

HBRUSH DialogLink::paint(HWND control, HDC context) const {
  if (control != control_) return nullptr;
  // The button-face system brush paints the background like the dialog, and the caller does not
  // delete a system colour brush.
  SetTextColor(context, visited_ ? visitedColour_ : colour_);
  SetBkMode(context, TRANSPARENT);
  return GetSysColorBrush(COLOR_BTNFACE);
}

void DialogLink::addTooltip() {
  const HWND dialog = GetParent(control_);
  // Owned by the dialog, so it goes when the dialog goes.
  const HWND tooltip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                       dialog, nullptr, nullptr, nullptr);
  if (tooltip == nullptr) return;
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tooltip watch the
  // control's mouse moves by itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(control_);
  tool.lpszText = target_.data();
  SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void DialogLink::open() {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", target_.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) return;  // the shell's way of saying it failed
  visited_ = true;
  // Repainting sends WM_CTLCOLORSTATIC again, so paint now picks the visited colour.
  InvalidateRect(control_, nullptr, TRUE);
}

LRESULT CALLBACK DialogLink::controlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self) {
  auto* link = pointerIn<DialogLink*>(self);
  switch (message) {
    case WM_SETCURSOR:
      SetCursor(LoadCursor(nullptr, IDC_HAND));
      return TRUE;
    case WM_LBUTTONUP:
      link->open();
      return 0;
    // The subclass is removed as the control goes, and the message still reaches the default
    // procedure.
    case WM_NCDESTROY:
      RemoveWindowSubclass(control, controlProc, id);
      break;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace zemra::platform
