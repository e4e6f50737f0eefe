// The dialog templates as the resource compiler stored them in this program (which links the
// launcher's resources): the size, font, styles, and every control in template order, which is
// also the tab order.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zemra {
namespace {

// What a control is: its class and the style bits that make the kind, such as a default push
// button or an icon.
struct Kind {
  const wchar_t* className;
  DWORD typeMask;
  DWORD type;
  DWORD required;  // further bits that must be set
};
constexpr Kind kDefaultButton{L"Button", BS_TYPEMASK, BS_DEFPUSHBUTTON, 0};
constexpr Kind kButton{L"Button", BS_TYPEMASK, BS_PUSHBUTTON, 0};
constexpr Kind kGroupBox{L"Button", BS_TYPEMASK, BS_GROUPBOX, 0};
constexpr Kind kText{L"Static", SS_TYPEMASK, SS_LEFT, 0};
constexpr Kind kIcon{L"Static", SS_TYPEMASK, SS_ICON, 0};
constexpr Kind kFolderEdit{L"Edit", ES_MULTILINE, 0, WS_BORDER | ES_READONLY | ES_AUTOHSCROLL};
constexpr Kind kExceptionEdit{L"Edit", 0, 0, WS_BORDER | ES_MULTILINE | WS_VSCROLL | WS_HSCROLL};

struct Control {
  int id;  // -1 for controls without one
  Kind kind;
  const char* text;  // UTF-8
  short x, y, width, height;
};

struct Template {
  int id;
  const char* caption;
  DWORD style;
  short width, height;
  std::vector<Control> controls;
};

const Template kTemplates[] = {
    {201,
     "JRE nicht gefunden",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     219,
     145,
     {
         {1, kDefaultButton, "OK", 107, 122, 50, 14},
         {2, kButton, "Abbrechen", 161, 122, 50, 14},
         {201, kFolderEdit, "", 48, 89, 105, 14},
         {-1, kText, "JRE Pfad:", 12, 92, 31, 8},
         {202, kButton, "Durchsuche...", 156, 89, 52, 14},
         {-1, kGroupBox, "Kein JRE", 8, 11, 203, 103},
         {203, kText, "", 44, 24, 147, 25},
         {205, kText, "https://adoptium.net", 44, 55, 75, 8},
         {204, kIcon, "", 16, 26, 21, 20},
         {206, kText, "Wenn Sie ein JRE installiert haben, k\xC3\xB6nnen Sie unten danach suchen:",
          12, 71, 195, 15},
     }},
    {231,
     "Java Exception",
     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
     275,
     242,
     {
         {1, kDefaultButton, "Ignorieren", 153, 210, 50, 14},
         {2, kButton, "Stop", 209, 210, 50, 14},
         {209, kGroupBox, "Nicht abgefangene Exception", 8, 11, 259, 221},
         {204, kIcon, "", 16, 26, 21, 20},
         {208, kExceptionEdit, "", 16, 54, 243, 102},
         {210, kText, "The Javaprozess hat die folgende nicht abgefangene Exception ausgegeben:",
          44, 26, 215, 23},
         {211, kText,
          "Ignorieren klicken um fortzufahren und die Exception zu \xC3\xBC"
          "bergehen oder Stop klicken, um die Anwendung zu schlie\xC3\x9F"
          "en.",
          16, 164, 243, 18},
         {212, kText,
          "WARNUNG: Wenn Sie die Anwendung anhalten, gehen alle nicht gesichernten Daten "
          "verloren.",
          16, 187, 243, 18},
     }},
};

std::wstring wide(const char* utf8) {
  std::wstring text(std::char_traits<char>::length(utf8), L'\0');
  text.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), static_cast<int>(text.size()) + 1)));
  if (!text.empty()) text.pop_back();  // the count includes the NUL
  return text;
}

// Reads an extended dialog template (DLGTEMPLATEEX and DLGITEMTEMPLATEEX, which have no
// declaration in the headers) field by field.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* data) : data_(data) {}

  WORD word() { return take<WORD>(); }
  DWORD dword() { return take<DWORD>(); }
  short coordinate() { return take<short>(); }
  // A string or an ordinal (0xFFFF and a number); the ordinal is returned through `ordinal`.
  std::wstring stringOrOrdinal(WORD& ordinal) {
    ordinal = 0;
    if (peekWord() == 0xFFFF) {
      word();
      ordinal = word();
      return {};
    }
    return string();
  }
  std::wstring string() {
    std::wstring text;
    for (WORD c = word(); c != 0; c = word()) text += static_cast<wchar_t>(c);
    return text;
  }
  // A control's class, given by name or by one of the predefined ordinals.
  std::wstring className() {
    WORD ordinal;
    std::wstring name = stringOrOrdinal(ordinal);
    switch (ordinal) {
      case 0x80:
        return L"Button";
      case 0x81:
        return L"Edit";
      case 0x82:
        return L"Static";
    }
    return name;
  }
  void skip(std::size_t bytes) { offset_ += bytes; }
  void alignToDword() { offset_ = (offset_ + 3) & ~std::size_t{3}; }

 private:
  template <typename T>
  T take() {
    T value;
    memcpy(&value, data_ + offset_, sizeof value);
    offset_ += sizeof value;
    return value;
  }
  WORD peekWord() const {
    WORD value;
    memcpy(&value, data_ + offset_, sizeof value);
    return value;
  }

  const BYTE* data_;
  std::size_t offset_ = 0;
};

TEST(DialogTemplates, HoldEveryControlWithItsIdKindTextAndPlaceInOrder) {
  for (const Template& expected : kTemplates) {
    SCOPED_TRACE("dialog " + std::to_string(expected.id));
    const HRSRC resource =
        FindResourceA(nullptr, MAKEINTRESOURCEA(expected.id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    ASSERT_NE(resource, nullptr);
    TemplateReader reader(static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource))));
    ASSERT_EQ(reader.word(), 1) << "version of an extended template";
    ASSERT_EQ(reader.word(), 0xFFFF);
    reader.dword();  // help id
    reader.dword();  // extended style
    const DWORD style = reader.dword();
    EXPECT_EQ(style & ~DWORD{DS_SETFONT}, expected.style);
    const WORD count = reader.word();
    reader.coordinate();
    reader.coordinate();
    EXPECT_EQ(reader.coordinate(), expected.width);
    EXPECT_EQ(reader.coordinate(), expected.height);
    WORD ordinal;
    EXPECT_EQ(reader.stringOrOrdinal(ordinal), L"") << "no menu";
    EXPECT_EQ(reader.stringOrOrdinal(ordinal), L"") << "the standard dialog class";
    EXPECT_EQ(reader.string(), wide(expected.caption));
    ASSERT_TRUE(style & DS_SETFONT);
    EXPECT_EQ(reader.word(), 8) << "point size";
    reader.word();   // weight
    reader.skip(2);  // italic, character set
    EXPECT_EQ(reader.string(), L"MS Shell Dlg");

    ASSERT_EQ(count, expected.controls.size());
    for (const Control& control : expected.controls) {
      SCOPED_TRACE(control.text);
      reader.alignToDword();
      reader.dword();  // help id
      reader.dword();  // extended style
      const DWORD controlStyle = reader.dword();
      EXPECT_EQ(reader.coordinate(), control.x);
      EXPECT_EQ(reader.coordinate(), control.y);
      EXPECT_EQ(reader.coordinate(), control.width);
      EXPECT_EQ(reader.coordinate(), control.height);
      EXPECT_EQ(static_cast<int>(reader.dword()), control.id);
      EXPECT_EQ(lstrcmpiW(reader.className().c_str(), control.kind.className), 0);
      EXPECT_EQ(controlStyle & control.kind.typeMask, control.kind.type);
      EXPECT_EQ(controlStyle & control.kind.required, control.kind.required);
      EXPECT_TRUE(controlStyle & WS_VISIBLE);
      EXPECT_EQ(reader.stringOrOrdinal(ordinal), wide(control.text));
      reader.skip(reader.word());  // creation data
    }
  }
}

}  // namespace
}  // namespace zemra
