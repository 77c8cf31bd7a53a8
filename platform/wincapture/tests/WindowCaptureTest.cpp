// The window capture on a private Xvfb: the window of the title asked for is found among
// others and copied pixel for pixel; titles are matched whole, in either title property; no
// display and no window are told apart.
#include "wincapture/WindowCapture.h"

#include "wincapture/testing/XServerWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using wincapture::WindowImage;
using wincapture::testing::PrivateXServer;
using wincapture::testing::TitledWindow;

// The pixel (x, y) of a capture as 0x00RRGGBB, and whether its alpha is opaque.
uint32_t rgbAt(const WindowImage& image, int x, int y, bool* opaque = nullptr) {
  const uint8_t* p = image.bgra.data() + (size_t(y) * image.width + x) * 4;
  if (opaque) *opaque = p[3] == 0xFF;
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

class WindowCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.running()) GTEST_SKIP() << "Xvfb is not installed or did not start (Debian package xvfb)";
  }
  PrivateXServer server;
};

TEST_F(WindowCapture, TheWindowOfTheTitleIsCopiedWhole) {
  TitledWindow other("Notes", 10, 10, 50, 40, 0x0000FF);
  TitledWindow calculator("Calculator", 100, 60, 37, 23, 0xC08040, false, 5, 0x10E020);
  ASSERT_TRUE(other.shown() && calculator.shown());
  WindowImage image;
  CString why;
  ASSERT_TRUE(wincapture::captureWindowByTitle(CString("Calculator"), image, &why)) << why;
  EXPECT_EQ(image.width, 37);
  EXPECT_EQ(image.height, 23);
  ASSERT_EQ(image.bgra.size(), size_t(37 * 23 * 4));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      bool opaque = false;
      // The band across the top comes first: rows run top down.
      ASSERT_EQ(rgbAt(image, x, y, &opaque), y < 5 ? 0x10E020u : 0xC08040u) << x << ", " << y;
      ASSERT_TRUE(opaque);
    }
}

TEST_F(WindowCapture, TitlesMatchWholeInEitherProperty) {
  TitledWindow longer("Calculator Plus", 0, 0, 20, 20, 0x00FF00);
  TitledWindow utf8("Rechner \xC3\xBC", 30, 0, 12, 8, 0x123456, true);
  ASSERT_TRUE(longer.shown() && utf8.shown());
  WindowImage image;
  CString why;
  EXPECT_FALSE(wincapture::captureWindowByTitle(CString("Calculator"), image, &why));
  EXPECT_EQ(why, CString("No window has that title."));
  EXPECT_TRUE(image.bgra.empty());
  ASSERT_TRUE(wincapture::captureWindowByTitle(CString(u"Rechner \u00FC"), image, &why)) << why;
  EXPECT_EQ(image.width, 12);
  EXPECT_EQ(rgbAt(image, 5, 5), 0x123456u);
}

TEST(WindowCaptureNoDisplay, WithoutADisplayNothingIsFound) {
  std::optional<std::string> previous;
  if (const char* d = std::getenv("DISPLAY")) previous = d;
  ::unsetenv("DISPLAY");
  WindowImage image;
  CString why;
  EXPECT_FALSE(wincapture::captureWindowByTitle(CString("Calculator"), image, &why));
  EXPECT_EQ(why, CString("No X display."));
  // A display that is not there.
  ::setenv("DISPLAY", ":9999", 1);
  EXPECT_FALSE(wincapture::captureWindowByTitle(CString("Calculator"), image, &why));
  EXPECT_EQ(why, CString("The X display cannot be reached."));
  if (previous)
    ::setenv("DISPLAY", previous->c_str(), 1);
  else
    ::unsetenv("DISPLAY");
}

}  // namespace
