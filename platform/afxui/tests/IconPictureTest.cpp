// Icon pictures: a registered drawing is what the icon shows, also for an icon loaded before
// the drawing was registered; the first registration of an id stays.
#include "afxui/BitmapResource.h"

#include "afxui/DC.h"
#include "afxui/Wnd.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kDrawnIcon = 64901;

TEST(IconPicture, ARegisteredDrawingIsTheIconsPicture) {
  HICON icon = afxui::loadIcon(kDrawnIcon);  // loaded first: the placeholder
  CBitmap before;
  ASSERT_TRUE(afxui::iconBitmap(icon, before));
  EXPECT_NE(before.pixel(0, 16), RGB(255, 255, 255));

  EXPECT_TRUE(afxui::registerIconPicture(kDrawnIcon, [](CDC& dc) { dc.FillSolidRect(0, 0, 8, 32, RGB(0, 0, 0)); }));
  EXPECT_FALSE(afxui::registerIconPicture(kDrawnIcon, [](CDC& dc) { dc.FillSolidRect(0, 0, 32, 32, RGB(255, 0, 0)); }));
  CBitmap after;
  ASSERT_TRUE(afxui::iconBitmap(afxui::loadIcon(kDrawnIcon), after));
  EXPECT_EQ(afxui::loadIcon(kDrawnIcon), icon);
  EXPECT_EQ(after.GetBitmapDimension(), CSize(32, 32));
  EXPECT_EQ(after.pixel(3, 16), RGB(0, 0, 0));
  EXPECT_EQ(after.pixel(20, 16), RGB(255, 255, 255));  // the rest of the white ground
  EXPECT_FALSE(afxui::iconBitmap(nullptr, after));
}

}  // namespace
