// The download link of the runtime-not-found dialog: a static control whose own text is both
// the label and the target, drawn underlined in the link colour, with a hand cursor and a
// tooltip naming the target; a click opens the target with the shell.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace zemra::platform {

// The colours of links as the user set them for the browser ("r,g,b", each 0 to 255).
bool parseLinkColour(const std::string& text, COLORREF& colour);

// A font made for one control, deleted with its owner (after the control is gone).
class ScopedFont {
 public:
  explicit ScopedFont(HFONT font = nullptr) : font_(font) {}
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;
  ~ScopedFont() {
    if (font_ != nullptr) DeleteObject(font_);
  }
  HFONT get() const { return font_; }

 private:
  HFONT font_;
};

// Lives as long as the dialog's showing; the dialog's controls are destroyed before it.
class DialogLink {
 public:
  DialogLink() = default;
  DialogLink(const DialogLink&) = delete;
  DialogLink& operator=(const DialogLink&) = delete;

  // Turns the dialog's static control into the link.
  void attach(HWND control);

  // Answers the dialog's WM_CTLCOLORSTATIC for the link with its colour; null for any other
  // control, which then keeps the dialog's default colours.
  HBRUSH paint(HWND control, HDC context) const;

 private:
  static LRESULT CALLBACK controlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);
  void addTooltip();
  void open();

  HWND control_ = nullptr;
  std::string target_;
  std::unique_ptr<ScopedFont> underlinedFont_;
  COLORREF colour_ = RGB(0, 0, 255);
  COLORREF visitedColour_ = RGB(128, 0, 128);
  bool visited_ = false;
};

}  // namespace zemra::platform
