// The popup zoom window: the source neighbourhood enlarged by nearest neighbour, its place on
// the screen, hiding, one popup per renderer, and a viewer that is closed while it is shown.
#include "display/bio_render/BioAnaDataRnd2Dqv.h"

#include "display/bio_render/DlgPopupZoom.h"
#include "display/bio_render/tests/BioRenderFixture.h"

#include <gtest/gtest.h>

using namespace biotest;

namespace {

COLORREF sourceColour(int x, int y) { return RGB((x * 7) % 256, (y * 5) % 256, (x * 3 + y * 11) % 256); }

struct Source {
  Source() : canvas(600, 500) {
    for (int y = 0; y < 500; ++y)
      for (int x = 0; x < 600; ++x) canvas.dc.SetPixel(x, y, sourceColour(x, y));
    view = std::make_unique<CDlgPopupZoominWnd>();
    EXPECT_TRUE(view->Create(CDlgPopupZoominWnd::IDD, nullptr));
    view->MoveWindow(100, 100, 300, 200);
  }
  Canvas canvas;
  std::unique_ptr<CDlgPopupZoominWnd> view;
};

// Popup pixels in [from, to) of both axes that differ from the source enlarged twice around
// the source point (sx, sy).
int wrongPixels(CBitmap& picture, int sx, int sy, int from, int to) {
  int wrong = 0;
  for (int j = from; j < to; ++j)
    for (int i = from; i < to; ++i) wrong += picture.pixel(i, j) != sourceColour(sx - 100 + i / 2, sy - 100 + j / 2);
  return wrong;
}

}  // namespace

TEST(BioAnaDataRnd2D06Special, ThePopupEnlargesTheNeighbourhoodAtLeastTwice) {
  Source s;
  CBioAnaDataRnd2Dqv r;
  EXPECT_EQ(r.hidePopupZoomWnd(s.view.get()), 1) << "hiding before any popup";
  EXPECT_EQ(r.popupZoomDlg(), nullptr);
  // Zoom 1.5 paints at 2: the 400 x 400 client shows the 200 x 200 square around the point.
  EXPECT_EQ(r.showPopupZoomWnd(s.view.get(), &s.canvas.dc, CPoint(300, 250), 1.5f), 0);
  CDlgPopupZoom* popup = r.popupZoomDlg();
  ASSERT_NE(popup, nullptr);
  CBitmap picture;
  ASSERT_TRUE(afxui::renderWindow(popup, picture));
  ASSERT_EQ(picture.GetBitmapDimension(), CSize(400, 400));
  EXPECT_EQ(wrongPixels(picture, 300, 250, 1, 399), 0);
  EXPECT_FLOAT_EQ(popup->zoom, 2.0f);
  const COLORREF red = RGB(255, 0, 0);
  EXPECT_EQ(picture.pixel(0, 0), red);
  EXPECT_EQ(picture.pixel(399, 200), red);
  EXPECT_EQ(picture.pixel(200, 399), red);

  // A point left of the window counts as x = 0; the same popup is used again.
  EXPECT_EQ(r.showPopupZoomWnd(s.view.get(), &s.canvas.dc, CPoint(-30, 250), 2.0f), 0);
  EXPECT_EQ(r.popupZoomDlg(), popup);
  ASSERT_TRUE(afxui::renderWindow(popup, picture));
  int wrong = 0;
  for (int j = 1; j < 399; ++j)
    for (int i = 200; i < 399; ++i) wrong += picture.pixel(i, j) != sourceColour((i - 200) / 2, 150 + j / 2);
  EXPECT_EQ(wrong, 0);

  // Placed with its corner 200 up and left of the point on the screen; hidden on request.
  EXPECT_EQ(r.showPopupZoomWnd(s.view.get(), &s.canvas.dc, CPoint(10, 10), 2.0f), 0);
  CPoint origin(0, 0);
  s.view->ClientToScreen(&origin);
  CRect place;
  popup->GetClientRect(&place);
  popup->ClientToScreen(&place);
  EXPECT_EQ(place.left, origin.x - 190);
  EXPECT_EQ(place.top, origin.y - 190);
  EXPECT_EQ(place.right, origin.x + 210);
  EXPECT_EQ(place.bottom, origin.y + 210);
  EXPECT_TRUE(popup->IsWindowVisible());
  EXPECT_EQ(r.hidePopupZoomWnd(nullptr), 1);
  EXPECT_FALSE(popup->IsWindowVisible());
}

TEST(BioAnaDataRnd2D06Special, TheSourceSquareStartsAtTheCentreLessHalfItsTruncatedSize) {
  // Zoom 3 on a 400 x 400 client reads a 133-pixel square: around (300, 250) it starts at
  // (300 - 66, 250 - 66), not at the truncation of 300 - 66.5.
  Source s;
  CBioAnaDataRnd2Dqv r;
  r.showPopupZoomWnd(s.view.get(), &s.canvas.dc, CPoint(300, 250), 3.0f);
  CDlgPopupZoom* popup = r.popupZoomDlg();
  ASSERT_NE(popup, nullptr);
  CBitmap picture;
  ASSERT_TRUE(afxui::renderWindow(popup, picture));
  Canvas expected(400, 400);
  ASSERT_TRUE(expected.dc.StretchBlt(0, 0, 400, 400, &s.canvas.dc, 234, 184, 133, 133, SRCCOPY));
  int wrong = 0;
  for (int j = 1; j < 399; ++j)
    for (int i = 1; i < 399; ++i) wrong += picture.pixel(i, j) != expected.dc.GetPixel(i, j);
  EXPECT_EQ(wrong, 0);
}

TEST(BioAnaDataRnd2D06Special, AClosedViewerIsNoLongerRead) {
  Source s;
  auto r = std::make_unique<CBioAnaDataRnd2Dqv>();
  r->showPopupZoomWnd(s.view.get(), &s.canvas.dc, CPoint(300, 250), 2.0f);
  CDlgPopupZoom* popup = r->popupZoomDlg();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->sourceAlive());
  s.view.reset();  // the viewer closes while the popup is up
  EXPECT_FALSE(popup->sourceAlive());
  CBitmap picture;
  ASSERT_TRUE(afxui::renderWindow(popup, picture));
  EXPECT_EQ(popup->sourceWnd, nullptr);
  EXPECT_EQ(popup->sourceDC, nullptr);
  EXPECT_GT(wrongPixels(picture, 300, 250, 1, 399), 100000) << "nothing of the source is painted";
  r.reset();  // the popup goes with the renderer
}
