// The splash screen: the picture from a resource in a centred pop-up, its show time, and the
// window closed with the object.
#include "ui/screen_splash/ScrnFlash.h"

#include "afxui/BitmapResource.h"
#include "afxui/WndClass.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A picture with a red left half and a blue right half.
void paintPicture(CBitmap& picture, int width, int height) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  picture.CreateCompatibleBitmap(&dc, width, height);
  dc.SelectObject(&picture);
  dc.FillSolidRect(0, 0, width / 2, height, RGB(200, 0, 0));
  dc.FillSolidRect(width / 2, 0, width - width / 2, height, RGB(0, 0, 200));
}

CString titleOf(CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text;
}

}  // namespace

TEST(Splash, PlacementCentresThePictureOnTheScreen) {
  EXPECT_EQ(CWndApcnBmpqv::windowRectOf(CSize(3000, 100), CSize(1920, 1080)), CRect(-540, 490, 2460, 590));
  EXPECT_EQ(CWndApcnBmpqv::windowRectOf(CSize(601, 401), CSize(1920, 1080)), CRect(659, 339, 1260, 740));
  // Truncated toward zero when the picture is larger by an odd amount.
  EXPECT_EQ(CWndApcnBmpqv::windowRectOf(CSize(1925, 1081), CSize(1920, 1080)).TopLeft(), CPoint(-2, 0));
}

TEST(Splash, NothingIsShownWithoutThePictureResource) {
  CScrnFlashqv splash;
  EXPECT_EQ(splash.getShowTime(), 0u);
  EXPECT_EQ(splash.setShowBmS("IDB_NO_SUCH_PICTURE", 2000), 0);
  EXPECT_EQ(splash.setShowBmU(4711, 2000), 0);
  EXPECT_EQ(splash.m_wndSplash.GetSafeHwnd(), nullptr);
  EXPECT_EQ(splash.getShowTime(), 0u);
}

TEST(Splash, ShowsTheResourceCentredUntilTheObjectIsDestroyed) {
  CBitmap picture;
  paintPicture(picture, 120, 60);
  afxui::registerBitmapResource(CString("IDB_MEG_SCREEN_FLASH"), picture);
  HWND shown = nullptr;
  {
    CScrnFlashqv splash;
    ASSERT_EQ(splash.setShowBmS("idb_meg_screen_flash", 2000), 1);
    CWndApcnBmpqv& window = splash.m_wndSplash;
    shown = window.GetSafeHwnd();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(window.IsWindowVisible());
    EXPECT_EQ(titleOf(window), CString("spqv"));
    EXPECT_EQ(window.GetStyle() & (WS_POPUP | WS_BORDER | WS_CAPTION), WS_POPUP | WS_BORDER);
    // The picture's area sits centred on the screen (the desktop may add a frame around it).
    const CRect expected = CWndApcnBmpqv::windowRectOf(
        CSize(120, 60), CSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    CPoint origin(0, 0);
    window.ClientToScreen(&origin);
    CRect client;
    window.GetClientRect(&client);
    EXPECT_EQ(origin, expected.TopLeft());
    EXPECT_EQ(client.Size(), CSize(120, 60));
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    // The picture fills the window.
    CBitmap seen;
    ASSERT_TRUE(afxui::renderWindow(&window, seen));
    EXPECT_EQ(seen.GetBitmapDimension(), CSize(120, 60));
    EXPECT_EQ(seen.pixel(5, 5), RGB(200, 0, 0));
    EXPECT_EQ(seen.pixel(115, 55), RGB(0, 0, 200));
    // Time left: the show time less what has been counted.
    EXPECT_LE(splash.getShowTime(), 2000u);
    EXPECT_GT(splash.getShowTime(), 1000u);
    EXPECT_EQ(splash.setForeground(), 1);
    // Still up while the start-up goes on.
    testsupport::pumpUntil([] { return false; }, 300);
    EXPECT_TRUE(window.IsWindowVisible());
  }
  EXPECT_FALSE(IsWindow(shown));
}

TEST(Splash, HidesItselfWhenTheShowTimeHasPassed) {
  CScrnFlashqv splash;
  auto* picture = new CBitmap;
  paintPicture(*picture, 40, 30);
  ASSERT_EQ(splash.setShowBmName(picture, 150, "ignored"), 1);
  CWndApcnBmpqv& window = splash.m_wndSplash;
  EXPECT_EQ(window.m_pBitmap, picture);
  EXPECT_EQ(titleOf(window), CString("spqv"));
  EXPECT_TRUE(window.IsWindowVisible());
  EXPECT_TRUE(testsupport::pumpUntil([&] { return !window.IsWindowVisible(); }, 3000));
  EXPECT_GE(window.m_nCounter, 150u);
  EXPECT_EQ(splash.getShowTime(), 0u);
  EXPECT_EQ(splash.setForeground(), 0);
  EXPECT_FALSE(window.IsWindowVisible());
  // The window stays until the object goes.
  EXPECT_TRUE(IsWindow(window.GetSafeHwnd()));
}

TEST(Splash, ExpiredShowIsHiddenBySetForeground) {
  CBitmap picture;
  paintPicture(picture, 10, 10);
  afxui::registerBitmapResource(7001u, picture);
  CScrnFlashqv splash;
  ASSERT_EQ(splash.setShowBmU(0x10000u + 7001u, 5000), 1);  // the low 16 bits name the resource
  CWndApcnBmpqv& window = splash.m_wndSplash;
  EXPECT_EQ(window.m_pBitmap->GetBitmapDimension(), CSize(10, 10));
  window.m_nCounter = 5000;
  EXPECT_EQ(splash.setForeground(), 0);
  EXPECT_FALSE(window.IsWindowVisible());
  EXPECT_EQ(splash.getShowTime(), 0u);
}
