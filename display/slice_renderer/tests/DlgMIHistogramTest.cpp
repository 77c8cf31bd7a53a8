// The histogram window (picture size per plane, built once, stretched to the control, the
// control following a resize) and the popup zoom window (an exact nearest-neighbour doubling of
// the 200 x 200 part of the view around the point, its red frame and its placement).
#include "display/slice_renderer/DlgMIHistogram.h"

#include "display/slice_renderer/Dlg2DVeiwPlane.h"
#include "display/slice_renderer/tests/DlgRendererFixture.h"
#include "display/slice_renderer/tests/RendererFixture.h"
#include "testsupport/TestSupport.h"
#include "afxui/BitmapResource.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using rendtest::FakeHooks;
using rendtest::makeVolume;
using testsupport::DialogScript;
using testsupport::resizeClient;

namespace {

// The dialog control the tests look up by number to find the histogram's place in the window.
constexpr int IDC_HISTOGRAM = 1038;
constexpr COLORREF kRed = RGB(255, 0, 0);

// Red steps by 7 a column and green by 5 a row. Both are odd, so neither repeats within 256 steps
// and a pair of red and green names one pixel of a 256 x 256 area. A picture shifted by a single
// pixel therefore can't match.
COLORREF sourceColour(int x, int y) { return RGB((x * 7) % 256, (y * 5) % 256, (x * 3 + y * 11) % 256); }

// A memory DC of width x height pixels of sourceColour.
struct Source {
  Source(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    // Four bytes a pixel keep the rows aligned without padding, so pixel (x, y) starts at (y * w +
    // x) * 4.
    std::vector<unsigned char> bits(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const COLORREF c = sourceColour(x, y);
        unsigned char* p = &bits[(static_cast<size_t>(y) * w + x) * 4];
        // A 32-bit bitmap stores blue first, while a COLORREF has red in its lowest byte, so the
        // channels are written one by one instead of copying the value.
        p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c), p[3] = 0;
      }
    bitmap.CreateBitmap(w, h, 1, 32, bits.data());
    dc.SelectObject(&bitmap);
  }
  CDC dc;
  CBitmap bitmap;
};

}  // namespace

TEST(CStCvHistogram, ThePictureIsThePlaneWideAndTwiceItsHeight) {
  auto volume = makeVolume(5, 6, 7, [](int, int, int) { return WORD(1); });
  struct Case {
    int plane;
    // The volume is 5 x 6 x 7. Plane 10 gives width 5 and 2 * 6 = 12, plane 11 gives depth 7 and
    // 12, plane 12 gives width 5 and 2 * 7 = 14. The unknown plane 99 is sized like plane 10.
    int w, h;
  } cases[] = {{10, 5, 12}, {11, 7, 12}, {12, 5, 14}, {99, 5, 12}};
  for (const Case& c : cases) {
    CAtmDta2DRndqv renderer;
    renderer.attachAnaData(volume.get());
    renderer.currentViewPlane = c.plane;
    int w = 0, h = 0;
    ASSERT_TRUE(CStCvHistogram::pictureSize(renderer, w, h)) << c.plane;
    EXPECT_EQ(w, c.w) << c.plane;
    EXPECT_EQ(h, c.h) << c.plane;
  }
  CAtmDta2DRndqv empty;
  int w = 0, h = 0;
  EXPECT_FALSE(CStCvHistogram::pictureSize(empty, w, h));
}

TEST(CDlgMIHistogram, ThePictureIsBuiltOnceAndStretchedOverTheControl) {
  auto volume = makeVolume(6, 4, 3, [](int, int, int) { return WORD(1); });
  CAtmDta2DRndqv renderer;
  renderer.attachAnaData(volume.get());
  renderer.setCurrentViewPlane(kPlaneAxial);
  FakeHooks hooks(&renderer);
  // Left half red, right half blue.
  hooks.histogram = [](CDC* dc, CRect r) {
    dc->FillSolidRect(r.left, r.top, r.Width() / 2, r.Height(), RGB(255, 0, 0));
    dc->FillSolidRect(r.left + r.Width() / 2, r.top, r.Width() - r.Width() / 2, r.Height(), RGB(0, 0, 255));
  };
  DialogScript script;
  // The step has to be queued before showFor, which returns only after the dialog has ended; the
  // checks on the open window therefore run inside that call.
  script.then([&](CDialog& d) {
    auto& dialog = static_cast<CDlgMIHistogram&>(d);
    // Painting twice, with the hook count still 1 afterwards, shows that the second paint uses the
    // picture kept from the first.
    for (int paint = 0; paint < 2; ++paint) {
      CBitmap picture;
      ASSERT_TRUE(afxui::renderWindow(&dialog.histogram, picture));
      const CSize size = picture.GetBitmapDimension();
      // The samples sit at a quarter and three quarters of the width, far from the colour border
      // in the middle, so they hold for whatever size the control has.
      EXPECT_EQ(picture.pixel(size.cx / 4, size.cy / 2), RGB(255, 0, 0));
      EXPECT_EQ(picture.pixel(size.cx * 3 / 4, size.cy / 2), RGB(0, 0, 255));
    }
    d.EndDialog(IDOK);
  });
  EXPECT_EQ(CDlgMIHistogram::showFor(&renderer, &hooks, nullptr, true), 1);
  EXPECT_EQ(hooks.histograms, 1);
  // The hook draws at picture size, not control size: the volume's width 6 by twice its depth, 2 *
  // 3 = 6.
  EXPECT_EQ(hooks.histogramRects, std::vector<CRect>{CRect(0, 0, 6, 6)});
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Histogram")});
}

TEST(CDlgMIHistogram, TheResultTellsHowItEndedAndTheControlFollowsTheSize) {
  FakeHooks hooks;
  CAtmDta2DRndqv renderer;
  // With the last argument false the result is 0. The script is set up only after this call, so
  // the single run counted below belongs to the second one.
  EXPECT_EQ(CDlgMIHistogram::showFor(&renderer, &hooks, nullptr, false), 0);
  DialogScript script;
  script.then([](CDialog& d) {
    resizeClient(d, 500, 300);
    CRect place;
    d.GetDlgItem(IDC_HISTOGRAM)->GetWindowRect(&place);
    // GetWindowRect answers in screen coordinates; only after this conversion can the edges be
    // compared with the 500 x 300 client area, which leaves a margin of 10 at the right and
    // bottom.
    d.ScreenToClient(&place);
    EXPECT_EQ(place.right, 490);
    EXPECT_EQ(place.bottom, 290);
    d.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(CDlgMIHistogram::showFor(&renderer, &hooks, nullptr, true), 2);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(hooks.histograms, 0) << "nothing is drawn without a volume";
}

// Bitmap 1019 stands above the histogram: the program's picture when it registered one.
TEST(CDlgMIHistogram, ShowsBitmap1019AboveTheHistogram) {
  FakeHooks hooks;
  CAtmDta2DRndqv renderer;
  // Opens a new dialog at each call, so a bitmap registered between two calls can show up in the
  // second. The 256-wide check must come before the registration.
  const auto headSize = [&] {
    CSize shown;
    DialogScript script;
    script.then([&](CDialog& d) {
      CWnd* head = d.GetDlgItem(CDlgMIHistogram::IDC_HEAD);
      ASSERT_NE(head, nullptr);
      CRect place, histogram;
      head->GetWindowRect(&place);
      d.GetDlgItem(IDC_HISTOGRAM)->GetWindowRect(&histogram);
      // Both rectangles are in screen coordinates and need no conversion to be compared.
      EXPECT_LE(place.bottom, histogram.top) << "above the histogram";
      shown = afxui::staticBitmapSize(*head);
      d.EndDialog(IDOK);
    });
    CDlgMIHistogram::showFor(&renderer, &hooks, nullptr, true);
    return shown;
  };
  // Unregistered: the grey scale drawn here, 256 levels wide.
  EXPECT_EQ(headSize().cx, 256);
  CBitmap own;
  // No pixels are supplied, since only the size is checked; 40 x 9 can't be confused with the
  // 256-wide default.
  ASSERT_TRUE(own.CreateBitmap(40, 9, 1, 32, nullptr));
  afxui::registerBitmapResource(static_cast<UINT>(CDlgMIHistogram::IDB_HEAD), own);
  EXPECT_EQ(headSize(), CSize(40, 9));
}

TEST(CDlgPopupZoominWnd, ShowsThe200SquareAroundThePointDoubledExactly) {
  Source source(600, 500);
  CDlgShowParameters view;
  ASSERT_TRUE(view.Create(CDlgShowParameters::IDD, nullptr));
  CDlgPopupZoominWnd* popup = nullptr;
  // The popup reads the source DC when it paints, so the source has to outlive the renders below.
  ASSERT_EQ(CDlgPopupZoominWnd::showFor(popup, &view, &source.dc, CPoint(300, 250), 1.0f), 1);
  CBitmap picture;
  ASSERT_TRUE(afxui::renderWindow(popup, picture));
  ASSERT_EQ(picture.GetBitmapDimension(), CSize(400, 400));
  EXPECT_FLOAT_EQ(popup->zoom, 2.0f) << "zooms below 2 paint as 2";
  int wrong = 0;
  for (int j = 1; j < 399; ++j)
    for (int i = 1; i < 399; ++i)
      if (picture.pixel(i, j) != sourceColour(200 + i / 2, 150 + j / 2)) ++wrong;
  EXPECT_EQ(wrong, 0);
  for (int k = 0; k < 400; ++k) {
    EXPECT_EQ(picture.pixel(k, 0), kRed) << k;
    EXPECT_EQ(picture.pixel(k, 399), kRed) << k;
    EXPECT_EQ(picture.pixel(0, k), kRed) << k;
    EXPECT_EQ(picture.pixel(399, k), kRed) << k;
  }
  // Every zoom below 2, or not a number, paints the same picture.
  for (float zoom : {0.0f, -3.0f, 1.99f, std::numeric_limits<float>::quiet_NaN()}) {
    // Set directly on the window, so it is the paint that has to bring the value back to 2.
    popup->zoom = zoom;
    CBitmap again;
    ASSERT_TRUE(afxui::renderWindow(popup, again));
    EXPECT_FLOAT_EQ(popup->zoom, 2.0f) << zoom;
    EXPECT_EQ(again.pixel(201, 201), picture.pixel(201, 201)) << zoom;
    EXPECT_EQ(again.pixel(2, 397), picture.pixel(2, 397)) << zoom;
  }
  // showFor hands the new window out through the pointer, and the test deletes it while the view
  // still exists.
  delete popup;
}

TEST(CDlgPopupZoominWnd, ANegativeCoordinateOfThePointCountsAsZero) {
  Source source(300, 300);
  CDlgShowParameters view;
  ASSERT_TRUE(view.Create(CDlgShowParameters::IDD, nullptr));
  CDlgPopupZoominWnd* popup = nullptr;
  ASSERT_EQ(CDlgPopupZoominWnd::showFor(popup, &view, &source.dc, CPoint(-5, 110), 2.0f), 1);
  CBitmap picture;
  ASSERT_TRUE(afxui::renderWindow(popup, picture));
  // Source left = 0 - 100 and top = 110 - 100: popup column 200 + 2k shows source column k.
  int wrong = 0;
  for (int j = 1; j < 399; ++j)
    for (int i = 200; i < 399; ++i)
      if (picture.pixel(i, j) != sourceColour((i - 200) / 2, 10 + j / 2)) ++wrong;
  EXPECT_EQ(wrong, 0);
  delete popup;
}

TEST(CDlgPopupZoominWnd, IsPlacedCentredOnThePointAndReusedAfterHiding) {
  Source source(100, 100);
  CDlgShowParameters view;
  ASSERT_TRUE(view.Create(CDlgShowParameters::IDD, nullptr));
  // Moves the view away from the screen's corner, so that a popup reaching 200 pixels left of and
  // above the point still has positive coordinates.
  view.MoveWindow(400, 300, 300, 200);
  CDlgPopupZoominWnd* popup = nullptr;
  ASSERT_EQ(CDlgPopupZoominWnd::showFor(popup, &view, &source.dc, CPoint(60, 70), 2.0f), 1);
  CPoint onScreen(60, 70);
  view.ClientToScreen(&onScreen);
  CRect place;  // the client area: the popup has no frame of its own
  popup->GetClientRect(&place);
  popup->ClientToScreen(&place);
  EXPECT_EQ(place.left, onScreen.x - 200);
  EXPECT_EQ(place.top, onScreen.y - 200);
  EXPECT_EQ(place.Width(), 400);
  EXPECT_EQ(place.Height(), 400);
  EXPECT_TRUE(popup->IsWindowVisible());
  // Hiding keeps the window and the caller's pointer; the next showFor finds the pointer set,
  // shows the same window and gives it the new centre.
  EXPECT_EQ(CDlgPopupZoominWnd::hide(popup), 0);
  EXPECT_FALSE(popup->IsWindowVisible());
  CDlgPopupZoominWnd* first = popup;
  ASSERT_EQ(CDlgPopupZoominWnd::showFor(popup, &view, &source.dc, CPoint(10, 10), 3.0f), 1);
  EXPECT_EQ(popup, first);
  EXPECT_TRUE(popup->IsWindowVisible());
  EXPECT_EQ(popup->centre, CPoint(10, 10));
  // Without a source nothing is drawn, not even the frame.
  popup->sourceDC = nullptr;
  CBitmap blank;
  ASSERT_TRUE(afxui::renderWindow(popup, blank));
  // This corner is red whenever the frame is drawn, so one pixel is enough to tell that it wasn't.
  EXPECT_NE(blank.pixel(0, 0), kRed);
  delete popup;
}
