// Tests of the full-screen grid: cells equal the plane images of their slices, the layout
// rules, paging, drawing with frame and border, the hit test, and the default location.
#include "display/slice_renderer/AtmDta2DRnd3FullScrn.h"

#include "display/slice_renderer/tests/RendererFixture.h"

#include <gtest/gtest.h>

#include <limits>

#include <array>

using rendtest::Canvas;
using rendtest::makeVolume;
using rendtest::Messages;

namespace {

constexpr COLORREF kFill = RGB(1, 2, 3);

std::unique_ptr<CAnaDataqv> markedVolume() {
  auto v = makeVolume(7, 5, 6, [](int x, int y, int z) {
    const WORD grey = static_cast<WORD>(x * 500 + y * 60 + z * 7);
    const WORD mark = static_cast<WORD>(((x + y + z) % 5 == 0 ? 1 : (x * y) % 7 == 3 ? 14 : 0) << 12);
    return static_cast<WORD>(grey | mark);
  });
  v->showMin2D = 50, v->showMax2D = 3500;
  v->grayMin = 0, v->grayMax = 4095;
  return v;
}

unsigned rgbOf(const RGBQUAD& q) { return (unsigned(q.rgbRed) << 16) | (unsigned(q.rgbGreen) << 8) | q.rgbBlue; }

}  // namespace

TEST(AtmDta2DRnd3FullScrn, CellsAreThePlaneImagesOfConsecutiveSlices) {
  for (int plane : {10, 11, 12})
    for (UINT32 mode : {0u, 1u}) {
      auto v = markedVolume();
      CAtmDta2DRnd3FullScrn r;
      r.attachAnaData(v.get());
      r.focusScale = mode;
      r.setFSColumnRow(2, 2, plane, 1);
      ASSERT_EQ(r.prepare2DisplayFS(plane), 1);
      ASSERT_EQ(r.cellCount(plane), 4);
      CAtmDta2DRnd2FidCnt04StrImg single;
      single.attachAnaData(v.get());
      single.focusScale = mode;
      INT64 cols, rows;
      r.planeSize(plane, cols, rows);
      const INT64 size = plane == 10 ? 6 : plane == 11 ? 7 : 5;
      for (int k = 0; k < 4 && 1 + k < size; ++k) {
        ASSERT_EQ(single.prepare2DisplayPlane(plane, 1 + k), 1);
        for (INT64 i = 0; i < cols * rows; ++i)
          ASSERT_EQ(rgbOf(r.cellsOf(plane)[k][i]), rgbOf(single.planePixels(plane)[i]))
              << "plane " << plane << " mode " << mode << " cell " << k << " pixel " << i;
      }
    }
}

// In "gRaw" a cell takes the grey value less the window's lower end (0 outside the window)
// times the contrast over 50, with the brightness added when that level reaches the lower end
// or no grey-scale mode was chosen yet.
TEST(AtmDta2DRnd3FullScrn, RawCellsScaleTheShiftedGreyByContrastOverFifty) {
  const WORD greys[5] = {1050, 20, 3550, 600, 1050};
  auto v = makeVolume(3, 2, 5, [&](int, int, int z) { return greys[z]; });
  v->showMin2D = 50, v->showMax2D = 3500;
  v->grayMin = 0, v->grayMax = 4095;
  v->contrast2D = 3.0;
  v->brightness2D = 40;
  struct Case {
    int focusShown;
    int levels[4];  // slices 0 to 3
  };
  for (const Case& c : {Case{1, {100, 0, 0, 33}}, Case{0, {100, 40, 40, 73}}}) {
    CAtmDta2DRnd3FullScrn r;
    r.attachAnaData(v.get());
    r.focusScale = 4;
    r.focusShown = c.focusShown;
    r.setFSColumnRow(2, 2, 10, 0);
    ASSERT_EQ(r.prepare2DisplayFS(10), 1);
    ASSERT_EQ(r.cellCount(10), 4);
    for (int k = 0; k < 4; ++k) {
      const unsigned l = static_cast<unsigned>(c.levels[k]);
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rgbOf(r.cellsOf(10)[k][i]), (l << 16) | (l << 8) | l)
            << "focus shown " << c.focusShown << " cell " << k << " pixel " << i;
    }
  }
}

// A contrast of 0, a huge one or one that is no number (a volume file may hold any) scales the
// raw cells to levels within 0..255: none at all counts as 0.
TEST(AtmDta2DRnd3FullScrn, RawCellsOfAContrastOfNoUseStayWithinTheLevels) {
  const WORD greys[5] = {1050, 20, 3550, 600, 1050};
  auto v = makeVolume(3, 2, 5, [&](int, int, int z) { return greys[z]; });
  v->showMin2D = 50, v->showMax2D = 3500;
  v->grayMin = 0, v->grayMax = 4095;
  v->brightness2D = 40;
  struct Case {
    double contrast;
    int levels[4];  // slices 0 to 3
  } cases[] = {{0.0, {40, 40, 40, 40}},
               {std::numeric_limits<double>::quiet_NaN(), {40, 40, 40, 40}},
               {1e300, {255, 40, 40, 255}},
               {-1e300, {0, 40, 40, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contrast);
    v->contrast2D = c.contrast;
    CAtmDta2DRnd3FullScrn r;
    r.attachAnaData(v.get());
    r.focusScale = 4;
    r.focusShown = 0;
    r.setFSColumnRow(2, 2, 10, 0);
    ASSERT_EQ(r.prepare2DisplayFS(10), 1);
    ASSERT_EQ(r.cellCount(10), 4);
    for (int k = 0; k < 4; ++k) {
      const unsigned l = static_cast<unsigned>(c.levels[k]);
      EXPECT_EQ(rgbOf(r.cellsOf(10)[k][0]), (l << 16) | (l << 8) | l) << "cell " << k;
    }
  }
}

TEST(AtmDta2DRnd3FullScrn, LayoutRules) {
  auto v = makeVolume(40, 100, 180, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd3FullScrn r;
  r.attachAnaData(v.get());
  using Layout = std::array<int, 3>;  // start, columns, rows
  const auto layout = [&](int plane) {
    const auto& l = r.gridLayout[planeSlot(plane)];
    return Layout{l.start, l.columns, l.rows};
  };
  ASSERT_EQ(r.setFSColumnRow(-1, -1, 10, -1), 1);
  EXPECT_EQ(layout(10), (Layout{5, 13, 13}));   // 169 < 180
  EXPECT_EQ(layout(11), (Layout{39, 13, 13}));  // (40 - 169) / 2 < 0: the last slice
  EXPECT_EQ(layout(12), (Layout{99, 13, 13}));

  // A call for a later plane leaves the earlier ones.
  ASSERT_EQ(r.setFSColumnRow(3, -1, 11, 2), 1);
  EXPECT_EQ(layout(10), (Layout{5, 13, 13}));
  EXPECT_EQ(layout(11), (Layout{2, 3, 1}));
  EXPECT_EQ(layout(12), (Layout{2, 3, 1}));
  ASSERT_EQ(r.setFSColumnRow(-1, 4, -1, 500), 1);  // the current plane, now sagittal
  EXPECT_EQ(layout(11), (Layout{0, 1, 4}));
  EXPECT_EQ(layout(12), (Layout{0, 1, 4}));
  EXPECT_EQ(layout(10), (Layout{5, 13, 13}));

  auto cube = makeVolume(10, 10, 256, [](int, int, int) { return WORD(0); });
  r.attachAnaData(cube.get());
  ASSERT_EQ(r.setFSColumnRow(-1, -1, 10, -1), 1);
  EXPECT_EQ(layout(10), (Layout{15, 15, 15}));  // 16 * 16 is not below 256
  EXPECT_EQ(layout(12), (Layout{9, 9, 9}));  // the 15 carried on, bounded to 10 - 1; start below 0
  ASSERT_EQ(r.setFSColumnRow(4, 4, 12, -1), 1);
  EXPECT_EQ(layout(12), (Layout{9, 4, 4}));  // (10 - 16) / 2 = -3 becomes the last slice

  auto thin = makeVolume(3, 3, 1, [](int, int, int) { return WORD(0); });
  r.attachAnaData(thin.get());
  ASSERT_EQ(r.setFSColumnRow(-1, -1, 10, -1), 1);
  EXPECT_EQ(layout(10), (Layout{0, 1, 1}));
}

TEST(AtmDta2DRnd3FullScrn, PagingAndZoom) {
  auto v = makeVolume(4, 4, 10, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd3FullScrn r;
  r.attachAnaData(v.get());
  r.setFSColumnRow(3, 3, 10, 0);
  EXPECT_EQ(r.moveFSViewPt(1, 10), 0);  // 9 cells cover 10 - 1 slices
  EXPECT_EQ(r.gridLayout[1].start, 0);
  r.setFSColumnRow(2, 2, 10, 0);
  struct Case {
    int step, want;
  };
  for (const Case& c : {Case{4, 4}, Case{5, 9}, Case{1, 0}, Case{-1, 9}, Case{-20, 9}}) {
    EXPECT_EQ(r.moveFSViewPt(c.step, 10), 1);
    EXPECT_EQ(r.gridLayout[1].start, c.want) << c.step;
  }
  EXPECT_EQ(r.moveFSViewPt(1, 13), 1);

  EXPECT_FLOAT_EQ(r.getFullScreenZoom(), 1.0f);
  r.zoomFullScreen(-1.0f, false);
  EXPECT_FLOAT_EQ(r.getFullScreenZoom(), 0.125f);
  r.zoomFullScreen(0.05f, true);
  EXPECT_FLOAT_EQ(r.getFullScreenZoom(), 0.05f);
  r.zoomFullScreen(0.5f, false);
  EXPECT_FLOAT_EQ(r.getFullScreenZoom(), 0.55f);
}

TEST(AtmDta2DRnd3FullScrn, GridIsDrawnWithBorderAndFrameAndStopsAtTheLastSlice) {
  auto v = markedVolume();
  CAtmDta2DRnd3FullScrn r;
  r.attachAnaData(v.get());
  r.setFSColumnRow(3, 2, 10, 1);  // slices 1 .. 6; the axis has 6, so the last cell stays empty
  r.overlayZoom = 2;
  r.imageBorder = 4;
  r.gridRect[1].originX = 5, r.gridRect[1].originY = 6;
  v->planeZ = 0;  // below the grid: moved to its first slice
  Canvas canvas(80, 60, kFill);
  ASSERT_EQ(r.display2FS(canvas.dc.GetSafeHdc(), CRect(0, 0, 80, 60), 10), 1);
  EXPECT_EQ(v->planeZ, 1);
  const int w = 14, h = 10;
  for (int cell = 0; cell < 6; ++cell) {
    const int x = 5 + (cell % 3) * (w + 4), y = 6 + (cell / 3) * (h + 4);
    if (cell == 5) {
      EXPECT_EQ(canvas.dc.GetPixel(x + 3, y + 3), kFill);
      continue;
    }
    const RGBQUAD* px = r.cellsOf(10)[cell].get();
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 7; ++col) {
        const RGBQUAD q = px[row * 7 + col];
        // Bottom-up cells: image row 0 is the lowest pair of window rows.
        const COLORREF got = canvas.dc.GetPixel(x + 2 * col + 1, y + h - 1 - 2 * row);
        ASSERT_EQ(got, RGB(q.rgbRed, q.rgbGreen, q.rgbBlue)) << "cell " << cell << " " << col << "," << row;
      }
  }
  // The red frame around the current slice's cell (the first one), none around the second.
  EXPECT_EQ(canvas.dc.GetPixel(5 + 3, 6 - 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas.dc.GetPixel(5 - 1, 6 + 3), RGB(255, 0, 0));
  EXPECT_NE(canvas.dc.GetPixel(5 + w + 4 + 3, 6 - 1), RGB(255, 0, 0));
  int ex, ey;
  ASSERT_EQ(r.getDrawEndFullScreen(10, ex, ey), 1);
  EXPECT_EQ(ex, 5 + 3 * (w + 4));
  EXPECT_EQ(ey, 6 + 2 * (h + 4));

  // Above the grid: moved to its last slice.
  v->planeZ = 5;
  r.setFSColumnRow(2, 1, 10, 2);
  Canvas again(80, 60, kFill);
  ASSERT_EQ(r.display2FS(again.dc.GetSafeHdc(), CRect(0, 0, 80, 60), 10), 1);
  EXPECT_EQ(v->planeZ, 3);
}

TEST(AtmDta2DRnd3FullScrn, PagedCellsShowTheirNewSlices) {
  auto v = markedVolume();
  CAtmDta2DRnd3FullScrn r;
  r.attachAnaData(v.get());
  r.setFSColumnRow(2, 1, 11, 0);
  Canvas canvas(60, 30, kFill);
  ASSERT_EQ(r.display2FS(canvas.dc.GetSafeHdc(), CRect(0, 0, 60, 30), 11), 1);
  ASSERT_EQ(r.moveFSViewPt(3, 11), 1);
  ASSERT_EQ(r.display2FS(canvas.dc.GetSafeHdc(), CRect(0, 0, 60, 30), 11), 1);
  CAtmDta2DRnd2FidCnt04StrImg single;
  single.attachAnaData(v.get());
  ASSERT_EQ(single.prepare2DisplayPlane(11, 3), 1);
  for (int i = 0; i < 6 * 5; ++i) ASSERT_EQ(rgbOf(r.cellsOf(11)[0][i]), rgbOf(single.planePixels(11)[i])) << i;
}

TEST(AtmDta2DRnd3FullScrn, HitTestUsesTheDrawingsBorderAndEdges) {
  auto v = makeVolume(100, 10, 30, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd3FullScrn r;
  r.attachAnaData(v.get());
  r.setFSColumnRow(3, 2, 10, 20);  // slices 20 .. 25 of 30
  r.imageBorder = 2;
  r.prepare2DisplayFSColonal();
  v->planeZ = 0;
  struct Case {
    CPoint pt;
    int want;
  };
  // Cells of 100 x 10: the second column starts at 102, the second row at 12.
  const Case cases[] = {{CPoint(0, 5), 0},    {CPoint(1, 5), 20},   {CPoint(100, 5), 20}, {CPoint(101, 5), 20},
                        {CPoint(102, 5), 20}, {CPoint(103, 5), 21}, {CPoint(210, 15), 25}, {CPoint(50, 10), 25}};
  for (const Case& c : cases) EXPECT_EQ(r.pt2slice(c.pt, 0, 0, 10), c.want) << c.pt.x << "," << c.pt.y;
  EXPECT_EQ(r.pt2slice(CPoint(5, 5), 0, 0, 13), 0);

  // A cell past the last slice selects nothing.
  r.setFSColumnRow(3, 2, 10, 27);
  v->planeZ = 28;
  EXPECT_EQ(r.pt2sliceCoronal(CPoint(50, 15), 0, 0), 28);
  EXPECT_EQ(v->planeZ, 28);
}

TEST(AtmDta2DRnd3FullScrn, DefaultLocationWrongPlanesAndReleases) {
  Messages messages;
  auto v = makeVolume(20, 10, 30, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd3FullScrn r;
  r.attachAnaData(v.get());
  r.setFSColumnRow(3, 2, 10, 0);
  r.imageBorder = 2;
  ASSERT_EQ(r.getDefaultLocationFS(CRect(0, 0, 300, 100), true, true, 10), 1);  // grid 66 x 24
  EXPECT_FLOAT_EQ(r.getFullScreenZoom(), 4.0f);
  int x, y;
  r.getDrawOriginFullScreen(10, x, y);
  EXPECT_EQ(x, (300 - 264) / 2);
  EXPECT_EQ(y, (100 - 96) / 2);
  ASSERT_EQ(r.getDefaultLocationFS(CRect(0, 0, 50, 20), false, true, 10), 1);
  EXPECT_FLOAT_EQ(r.getFullScreenZoom(), 1.0f);
  r.getDrawOriginFullScreen(10, x, y);
  EXPECT_EQ(x, -8);
  EXPECT_EQ(y, -2);
  r.moveShowOriginFullScreen(2, -3, 10);
  r.getDrawOriginFullScreen(10, x, y);
  EXPECT_EQ((std::array<int, 2>{x, y}), (std::array<int, 2>{-10, 1}));
  EXPECT_TRUE(messages.texts.empty());

  r.currentViewPlane = 12;
  Canvas canvas(20, 20);
  EXPECT_EQ(r.display2FS(canvas.dc.GetSafeHdc(), CRect(0, 0, 20, 20), 13), 0);
  EXPECT_EQ(r.currentViewPlane, 12u);
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(r.getDefaultLocationFS(CRect(0, 0, 20, 20), true, true, 13), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], CString("Wrong paint plane"));
  EXPECT_EQ(r.getDrawOriginFullScreen(13, x, y), 0);

  // Fewer than one cell builds nothing; releasing and the visible-display update.
  r.gridLayout[0].columns = 0;
  EXPECT_EQ(r.prepare2DisplayFSAxial(), 0);
  EXPECT_EQ(r.cellCount(12), 0);
  ASSERT_EQ(r.prepare2DisplayFSColonal(), 1);
  EXPECT_EQ(r.cellCount(10), 6);
  EXPECT_EQ(r.updateVisibleFullScreenDisplay(), 0);
  r.fullScreenActive = 1;
  r.currentViewPlane = 11;
  EXPECT_EQ(r.updateVisibleFullScreenDisplay(), 1);
  EXPECT_EQ(r.cellCount(10), 0);
  EXPECT_GT(r.cellCount(11), 0);
  EXPECT_EQ(r._cleanFullScreenColorPlane(-1), 1);
  EXPECT_EQ(r.cellCount(11), 0);
  EXPECT_EQ(r._cleanFullScreenColorPlane(9), 0);

  CAtmDta2DRnd3FullScrn none;
  EXPECT_EQ(none.prepare2DisplayFSColonal(), 0);
  EXPECT_EQ(none.display2FS(canvas.dc.GetSafeHdc(), CRect(0, 0, 20, 20), 10), 0);
}

TEST(AtmDta2DRnd3FullScrn, CellsPastTheLastSliceHoldNoPixels) {
  // A layout as a settings file may hold it, far larger than the volume's slices: only the
  // cells that show a slice are made, and paging makes the cells it newly shows.
  auto v = markedVolume();
  CAtmDta2DRnd3FullScrn r;
  r.attachAnaData(v.get());
  r.gridLayout[1] = {2, 300, 300};  // coronal: 90,000 cells over 6 slices
  ASSERT_EQ(r.prepare2DisplayFS(10), 1);
  const auto& cells = r.cellsOf(10);
  ASSERT_EQ(cells.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_NE(cells[k], nullptr) << k;
  EXPECT_EQ(r.cellCount(10), 90000);
  r.gridLayout[1].start = 0;
  ASSERT_EQ(r.prepare2DisplayFS(10), 1);
  ASSERT_EQ(r.cellsOf(10).size(), 6u);
  for (size_t k = 0; k < 6; ++k) EXPECT_NE(r.cellsOf(10)[k], nullptr) << k;
  // Two thousand million cells in one row: made and drawn for the six slices only.
  r.gridLayout[1] = {0, 0x7FFFFFFF, 1};
  ASSERT_EQ(r.prepare2DisplayFS(10), 1);
  EXPECT_EQ(r.cellsOf(10).size(), 6u);
  Canvas canvas(64, 64);
  EXPECT_GE(r.display2FS(canvas.dc.GetSafeHdc(), CRect(0, 0, 64, 64), 10), 0);
}
