// Pictures of toolbar buttons registered for their commands: the theme's icon when the theme has
// it (found offscreen too), else the glyph drawn at the size asked for with its magenta kept
// transparent; a bitmap strip of the toolbar comes first, an unregistered command gets a square.
#include "afxui/ControlBar.h"

#include "NoteApp.h"
#include "afxui/BitmapResource.h"
#include "afxui/DC.h"
#include "afxui/FrameInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace noteapp {
namespace {

enum : UINT {
  IDR_PICTURES = 9801,
  IDR_PICTURES_STRIP = 9802,
  ID_THEMED = 9811,     // a theme icon every freedesktop theme has, and a glyph
  ID_UNTHEMED = 9812,   // a theme icon no theme has, and a glyph
  ID_GLYPH = 9813,      // a glyph only
  ID_NOTHING = 9814,    // nothing registered
};

const afxui::ToolBarTemplateRegistration registerPictures(
    {.id = IDR_PICTURES, .items = {ID_THEMED, 0, ID_UNTHEMED, ID_GLYPH, ID_NOTHING}});
const afxui::ToolBarTemplateRegistration registerStripPictures({.id = IDR_PICTURES_STRIP, .items = {ID_GLYPH}});

// A red square over the middle half on a transparent ground, a magenta dot in its corner.
void drawGlyph(CDC& dc, int size) {
  dc.FillSolidRect(size / 4, size / 4, size / 2, size / 2, RGB(200, 0, 0));
  dc.SetPixel(size / 4, size / 4, RGB(255, 0, 255));
}

struct Pixel {
  BYTE b, g, r, a;
};

Pixel at(const std::vector<BYTE>& picture, int size, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * size + x) * 4;
  return {picture[i], picture[i + 1], picture[i + 2], picture[i + 3]};
}

bool adwaitaInstalled() { return std::filesystem::exists("/usr/share/icons/Adwaita/index.theme"); }

class ToolButtonPictureTest : public NoteAppTest {
 protected:
  void SetUp() override {
    NoteAppTest::SetUp();
    afxui::registerToolButtonPicture(ID_THEMED, {.themeIcon = "document-open", .glyph = drawGlyph});
    afxui::registerToolButtonPicture(ID_UNTHEMED, {.themeIcon = "soravex-no-such-icon", .glyph = drawGlyph});
    afxui::registerToolButtonPicture(ID_GLYPH, {.glyph = drawGlyph});
    ASSERT_TRUE(bar.CreateEx(&main()));
    ASSERT_TRUE(bar.LoadToolBar(IDR_PICTURES));
  }
  CToolBar bar;
};

TEST_F(ToolButtonPictureTest, AGlyphIsDrawnAtTheSizeAskedForWithItsGroundTransparent) {
  for (UINT id : {ID_UNTHEMED, ID_GLYPH}) {
    for (int size : {16, 24, 15}) {
      SCOPED_TRACE(testing::Message() << id << " at " << size);
      const std::vector<BYTE> picture = bar.buttonPicture(bar.CommandToIndex(id), size);
      ASSERT_EQ(picture.size(), static_cast<size_t>(size * size * 4));
      const Pixel middle = at(picture, size, size / 2, size / 2);
      EXPECT_EQ(middle.r, 200);
      EXPECT_EQ(middle.g, 0);
      EXPECT_EQ(middle.a, 255);
      EXPECT_EQ(at(picture, size, 1, 1).a, 0);                  // the ground
      EXPECT_EQ(at(picture, size, size / 4, size / 4).a, 0);    // magenta
      EXPECT_EQ(at(picture, size, size / 4 + 1, size / 4).a, 255);
      EXPECT_EQ(at(picture, size, 3 * size / 4, 3 * size / 4).a, 0);  // just outside the square
    }
    EXPECT_EQ(bar.buttonThemeIcon(bar.CommandToIndex(id)), CString());
  }
}

TEST_F(ToolButtonPictureTest, TheThemesIconIsFoundOffscreenAndAMissingOneFallsBackToTheGlyph) {
  const std::vector<BYTE> glyph = bar.buttonPicture(bar.CommandToIndex(ID_GLYPH), 16);
  const std::vector<BYTE> themed = bar.buttonPicture(bar.CommandToIndex(ID_THEMED), 16);
  EXPECT_EQ(bar.buttonPicture(bar.CommandToIndex(ID_UNTHEMED), 16), glyph);
  if (!adwaitaInstalled()) {
    EXPECT_EQ(themed, glyph);
    GTEST_SKIP() << "adwaita-icon-theme is not installed: the theme's side is not checked";
  }
  EXPECT_EQ(bar.buttonThemeIcon(bar.CommandToIndex(ID_THEMED)), CString("document-open"));
  EXPECT_NE(themed, glyph);
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < themed.size(); i += 4)
    if (themed[i + 3] > 0) colours.insert(themed[i] | themed[i + 1] << 8 | themed[i + 2] << 16);
  EXPECT_GT(colours.size(), 3u);
}

TEST_F(ToolButtonPictureTest, TheToolbarsBitmapStripComesFirstAndAnUnregisteredCommandGetsASquare) {
  CBitmap strip;  // one blue image of 16 x 15
  std::vector<unsigned char> bits(16 * 15 * 4, 0);
  for (size_t i = 0; i < bits.size(); i += 4) bits[i] = 255;
  ASSERT_TRUE(strip.CreateBitmap(16, 15, 1, 32, bits.data()));
  afxui::registerBitmapResource(IDR_PICTURES_STRIP, strip);
  CToolBar stripped;
  ASSERT_TRUE(stripped.CreateEx(&main()));
  ASSERT_TRUE(stripped.LoadToolBar(IDR_PICTURES_STRIP));
  CBitmap shown;
  ASSERT_TRUE(afxui::input::toolBarButtonImage(stripped, ID_GLYPH, shown));
  EXPECT_EQ(shown.pixel(8, 7), RGB(0, 0, 255));

  // Nothing registered: a square of its own colour, never an empty button.
  const std::vector<BYTE> square = bar.buttonPicture(bar.CommandToIndex(ID_NOTHING), 16);
  const Pixel middle = at(square, 16, 8, 8);
  EXPECT_EQ(middle.a, 255);
  EXPECT_TRUE(bar.buttonPicture(bar.CommandToIndex(0), 16).empty());  // a separator
}

}  // namespace
}  // namespace noteapp
