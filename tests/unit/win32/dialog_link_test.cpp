// The link colours as the browser settings spell them.
#include <gtest/gtest.h>

#include "platform/win32/runtime_dialog_link.h"

namespace zemra {
namespace {

// Spaces around a number are allowed, but there must be exactly three numbers, each from 0 to 255;
// a value too large for any integer type, as in the last row, is refused rather than wrapped.
TEST(DialogLinkColour, ReadsThreeNumbersSeparatedByCommas) {
  struct Case {
    const char* text;
    bool valid;
    COLORREF colour;
  };
  const Case cases[] = {
      {"0,0,255", true, RGB(0, 0, 255)},
      {"128,0,128", true, RGB(128, 0, 128)},
      {" 12 , 34 ,56 ", true, RGB(12, 34, 56)},
      {"255,255,255", true, RGB(255, 255, 255)},
      {"256,0,0", false, 0},
      {"-1,0,0", false, 0},
      {"1,2", false, 0},
      {"1,2,3,4", false, 0},
      {"1,,3", false, 0},
      {"blue", false, 0},
      {"", false, 0},
      {"99999999999999999999,0,0", false, 0},
  };
  for (const Case& c : cases) {
    // Seeded with a colour no row expects, so a failed parse that still writes to colour is caught
    // by the second check.
    COLORREF colour = RGB(1, 2, 3);
    EXPECT_EQ(platform::parseLinkColour(c.text, colour), c.valid) << c.text;
    EXPECT_EQ(colour, c.valid ? c.colour : RGB(1, 2, 3)) << c.text << ": left alone when invalid";
  }
}

}  // namespace
}  // namespace zemra
