// The full-screen mosaic: tiles on screen against NumPy goldens (np.repeat, exact), the layout
// rules, paging, placing, and the slice a click picks.
#include "display/bio_render/BioAnaDataRnd2Dqv.h"

#include "display/bio_render/tests/BioRenderFixture.h"

#include <gtest/gtest.h>

using namespace biotest;

namespace {

struct GoldMosaic {
  int plane, kind, lowCut, first, columns, rows, zoom, left, top;
  const int *source, *value;
};
#include "display/bio_render/tests/BioRenderMosaic.inc"

constexpr COLORREF kFill = RGB(1, 2, 3);

std::unique_ptr<CBioAnaDataqv> mosaicImage() {
  auto image = makeImage(kMosX, kMosY, kMosZ, [](int x, int y, int z) {
    return kMosWords[(x * kMosY + y) * kMosZ + z];
  });
  image->displayMin = kMosDisplayMin, image->displayMax = kMosDisplayMax;
  image->dataMin = kMosDataMin, image->dataMax = kMosDataMax;
  image->level = kMosLevel, image->gain = kMosGain;
  return image;
}

COLORREF expectedColour(const CBioAnaDataRnd2Dqv& r, int kind, int source, int value) {
  const CADRindex2Colorqv& m = r.colorMap;
  const RGBQUAD* grey = kind == 1 ? m.rgbq512 : kind == 2 ? m.rgbq768 : kind == 3 ? m.rgbq1024 : m.rgbqGray;
  RGBQUAD q{};
  switch (source) {
    case -1: return kFill;
    case 1: q = grey[value]; break;
    case 6: q = m.rgbqStep10[value]; break;
    case 7: return RGB(value, value, value);
    default: q = m.rgbqRamp[source - 1][value]; break;
  }
  return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

void setLayout(CBioAnaDataRnd2Dqv& r, int plane, int first, int columns, int rows) {
  r.fsLayout[planeSlot(plane)] = {first, columns, rows};
}

}  // namespace

TEST(BioAnaDataRnd2D05FullScrn, TilesMatchTheNumPyMosaic) {
  for (const GoldMosaic& g : kMosCases) {
    auto image = mosaicImage();
    // The current slices lie outside every golden mosaic, so no frame covers a tile.
    image->planeZ = 0, image->planeX = 4, image->planeY = 0;
    auto r = makeRenderer(image.get());
    r->showFocusScale = g.kind;
    r->lowCutFlag = g.lowCut;
    r->fullScreenZoom = static_cast<float>(g.zoom);
    setLayout(*r, g.plane, g.first, g.columns, g.rows);
    r->fsRect[planeSlot(g.plane)].left = g.left;
    r->fsRect[planeSlot(g.plane)].top = g.top;
    Canvas canvas(kMosWidth, kMosHeight, kFill);
    CRect window(0, 0, kMosWidth, kMosHeight);
    ASSERT_EQ(r->display2FS(canvas.dc, &window, g.plane), 1);
    EXPECT_EQ(r->getCurrentViewPlane(), g.plane);
    int wrong = 0;
    for (int y = 0; y < kMosHeight; ++y)
      for (int x = 0; x < kMosWidth; ++x) {
        const int i = y * kMosWidth + x;
        const COLORREF want = expectedColour(*r, g.kind, g.source[i], g.value[i]);
        if (canvas.dc.GetPixel(x, y) != want && ++wrong < 5)
          ADD_FAILURE() << "plane " << g.plane << " kind " << g.kind << " pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0) << "plane " << g.plane << " kind " << g.kind << " low cut " << g.lowCut;
    // The end follows every column and row of the layout, drawn or not.
    INT64 w, h;
    r->planeSize(g.plane, w, h);
    int ex = 0, ey = 0;
    ASSERT_EQ(r->getDrawEndFullScreen(g.plane, ex, ey), 1);
    EXPECT_EQ(ex, g.left + g.columns * (w * g.zoom + 2));
    EXPECT_EQ(ey, g.top + g.rows * (h * g.zoom + 2));
  }
}

TEST(BioAnaDataRnd2D05FullScrn, TheCurrentSliceIsFramedInRed) {
  auto image = mosaicImage();
  image->planeZ = 2;
  auto r = makeRenderer(image.get());
  r->fullScreenZoom = 2;
  setLayout(*r, kPlaneCoronal, 1, 3, 1);
  r->fsRect[planeSlot(kPlaneCoronal)].left = 4, r->fsRect[planeSlot(kPlaneCoronal)].top = 4;
  Canvas canvas(60, 30, kFill);
  CRect window(0, 0, 60, 30);
  ASSERT_EQ(r->display2FS(canvas.dc, &window, kPlaneCoronal), 1);
  // Tile 1 (slice 2) starts at x = 4 + 12 = 16 and is 10 x 8; its frame runs just outside.
  const COLORREF red = RGB(255, 0, 0);
  EXPECT_EQ(canvas.dc.GetPixel(21, 3), red);
  EXPECT_EQ(canvas.dc.GetPixel(21, 12), red);
  EXPECT_EQ(canvas.dc.GetPixel(15, 8), red);
  EXPECT_NE(canvas.dc.GetPixel(9, 3), red) << "the first tile is not framed";
}

TEST(BioAnaDataRnd2D05FullScrn, DefaultsAndLayoutRules) {
  CBioAnaDataRnd2Dqv fresh;
  for (int p : {kPlaneAxial, kPlaneCoronal, kPlaneSagittal}) {
    const auto& l = fresh.fsLayout[planeSlot(p)];
    EXPECT_EQ(l.first, p == kPlaneCoronal ? 1 : 0);
    EXPECT_EQ(l.columns, 2);
    EXPECT_EQ(l.rows, 1);
  }
  EXPECT_EQ(fresh.tileGap, 2);

  auto tall = makeImage(3, 20, 1, [](int, int, int) { return 0u; });
  auto r = makeRenderer(tall.get());
  ASSERT_EQ(r->setFSColumnRow(-1, -1, kPlaneAxial, -1), 1);
  const auto& axial = r->fsLayout[planeSlot(kPlaneAxial)];
  EXPECT_EQ(axial.columns, 4);
  EXPECT_EQ(axial.rows, 4);
  EXPECT_EQ(axial.first, 2);
  // From the coronal plane on, the sagittal and axial layouts follow; Z = 1 gives one tile.
  ASSERT_EQ(r->setFSColumnRow(-1, -1, kPlaneCoronal, -1), 1);
  const auto& coronal = r->fsLayout[planeSlot(kPlaneCoronal)];
  EXPECT_EQ(coronal.columns, 1);
  EXPECT_EQ(coronal.rows, 1);
  EXPECT_EQ(coronal.first, 0);
  EXPECT_EQ(r->fsLayout[planeSlot(kPlaneSagittal)].columns, 1) << "X = 3: largest k with k*k < 3";
  EXPECT_EQ(axial.columns, 4);
  EXPECT_EQ(r->getCurrentViewPlane(), kPlaneCoronal);
  // Given counts are clamped below the slice count.
  ASSERT_EQ(r->setFSColumnRow(30, -1, kPlaneAxial, 25), 1);
  EXPECT_EQ(axial.columns, 19);
  EXPECT_EQ(axial.rows, 1);
  EXPECT_EQ(axial.first, 0) << "a first slice beyond the end starts over";

  EXPECT_EQ(r->zoomFullScreen(-5, false), 1);
  EXPECT_FLOAT_EQ(r->getFullScreenZoom(), 0.125f);
  r->zoomFullScreen(3, true);
  EXPECT_FLOAT_EQ(r->getFullScreenZoom(), 3.0f);
}

TEST(BioAnaDataRnd2D05FullScrn, PagingAndPlacing) {
  auto image = makeImage(4, 16, 2, [](int, int, int) { return 0u; });
  auto r = makeRenderer(image.get());
  setLayout(*r, kPlaneAxial, 3, 4, 4);
  EXPECT_EQ(r->moveFSViewPt(1, kPlaneAxial), 0) << "all 16 slices are shown";
  EXPECT_EQ(r->fsLayout[planeSlot(kPlaneAxial)].first, 3);
  setLayout(*r, kPlaneAxial, 3, 2, 2);
  EXPECT_EQ(r->moveFSViewPt(12, kPlaneAxial), 1);
  EXPECT_EQ(r->fsLayout[planeSlot(kPlaneAxial)].first, 15);
  EXPECT_EQ(r->moveFSViewPt(1, kPlaneAxial), 1);
  EXPECT_EQ(r->fsLayout[planeSlot(kPlaneAxial)].first, 0) << "past the end wraps to 0";
  EXPECT_EQ(r->moveFSViewPt(-1, kPlaneAxial), 1);
  EXPECT_EQ(r->fsLayout[planeSlot(kPlaneAxial)].first, 15) << "before the start wraps to the last";

  // Axial tiles of 4 x 2: with gap 2 a 2 x 2 mosaic is 12 x 8; integer fit into 100 x 50.
  ASSERT_EQ(r->getDefaultLocationFS(CRect(0, 0, 100, 50), true, true, kPlaneAxial), 1);
  EXPECT_FLOAT_EQ(r->getFullScreenZoom(), 6.0f);
  int x = 0, y = 0;
  r->getDrawOriginFullScreen(kPlaneAxial, x, y);
  EXPECT_EQ(x, 14);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(r->moveShowOriginFullScreen(4, -3, kPlaneAxial), 1);
  r->getDrawOriginFullScreen(kPlaneAxial, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 4);
  // Fit without whole factors keeps the present zoom: 15 x 10 at 1.25, centred at (42.5, 20).
  r->zoomFullScreen(1.25f, true);
  ASSERT_EQ(r->getDefaultLocationFS(CRect(0, 0, 100, 50), true, false, kPlaneAxial), 1);
  EXPECT_FLOAT_EQ(r->getFullScreenZoom(), 1.25f);
  r->getDrawOriginFullScreen(kPlaneAxial, x, y);
  EXPECT_EQ(x, 42);
  EXPECT_EQ(y, 20);
  // Without fit the zoom becomes 1.
  ASSERT_EQ(r->getDefaultLocationFS(CRect(0, 0, 100, 50), false, false, kPlaneAxial), 1);
  EXPECT_FLOAT_EQ(r->getFullScreenZoom(), 1.0f);
  Messages messages;
  EXPECT_EQ(r->getDefaultLocationFS(CRect(0, 0, 100, 50), true, true, 13), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], CString("Wrong paint plane"));
  EXPECT_EQ(r->getDrawOriginFullScreen(13, x, y), 0);
  EXPECT_EQ(r->moveShowOriginFullScreen(1, 1, 9), 0);
}

TEST(BioAnaDataRnd2D05FullScrn, AClickPicksTheTileUnderIt) {
  auto image = mosaicImage();  // coronal tiles 5 x 4, six slices
  auto r = makeRenderer(image.get());
  r->fullScreenZoom = 2;
  setLayout(*r, kPlaneCoronal, 1, 3, 2);
  ASSERT_EQ(r->prepare2DisplayFS(kPlaneCoronal), 1);
  // Tiles are 10 x 8 with a gap of 2 from (0, 0): column c spans x in (12c, 12c + 10].
  struct Case {
    int x, y, slice;
  };
  const Case cases[] = {
      {12, 3, 0},   // on the left edge of tile 1: no tile, the slice stays
      {22, 3, 2},   // on its right edge: tile 1, slice 2
      {5, 13, 4},   // second row, first column
      {29, 13, 5},  // second row, third column: slice 6 does not exist, 5 stays from before?
      {11, 3, 5},   // in the gap
  };
  image->planeZ = 0;
  EXPECT_EQ(r->pt2slice(CPoint(cases[0].x, cases[0].y), 0, 0, kPlaneCoronal), 0);
  EXPECT_EQ(r->pt2slice(CPoint(cases[1].x, cases[1].y), 0, 0, kPlaneCoronal), 2);
  EXPECT_EQ(r->pt2slice(CPoint(cases[2].x, cases[2].y), 0, 0, kPlaneCoronal), 4);
  image->planeZ = 5;
  EXPECT_EQ(r->pt2slice(CPoint(cases[3].x, cases[3].y), 0, 0, kPlaneCoronal), 5) << "slice 6 does not exist";
  EXPECT_EQ(r->pt2slice(CPoint(cases[4].x, cases[4].y), 0, 0, kPlaneCoronal), 5);
  EXPECT_EQ(r->pt2slice(CPoint(5, 5), 0, 0, 14), 0);
  // The origin passed in shifts the tiles.
  EXPECT_EQ(r->pt2sliceCoronal(CPoint(105, 53), 100, 50), 1);
  EXPECT_EQ(image->planeZ, 1);
}

TEST(BioAnaDataRnd2D05FullScrn, ChangesReleaseTheTiles) {
  auto image = mosaicImage();
  auto r = makeRenderer(image.get());
  ASSERT_EQ(r->prepare2DisplayFSSagittal(), 1);
  EXPECT_EQ(r->sagittalTiles.size(), 2u);
  ASSERT_EQ(r->setFSColumnRow(2, 2, kPlaneSagittal, 0), 1);
  EXPECT_TRUE(r->sagittalTiles.empty()) << "a new layout releases the old tiles";
  EXPECT_EQ(r->updateVisibleFullScreenDisplay(), 0) << "only while the mosaic is on";
  r->fullScreenActive = 1;
  EXPECT_EQ(r->updateVisibleFullScreenDisplay(), 1);
  EXPECT_EQ(r->sagittalTiles.size(), 4u) << "the current plane is prepared again";
  EXPECT_EQ(r->_cleanFullScreenColorPlane(-1), 1);
  EXPECT_TRUE(r->sagittalTiles.empty());
  EXPECT_EQ(r->_cleanFullScreenColorPlane(3), 0);

  // A layout as a damaged file may give it: no more tile buffers than slices.
  setLayout(*r, kPlaneAxial, 0, 100000, 100000);
  ASSERT_EQ(r->prepare2DisplayFSAxial(), 1);
  EXPECT_EQ(r->axialTiles.size(), static_cast<size_t>(kMosY));
  // ... and drawing or clicking it walks only the tiles that show a slice.
  setLayout(*r, kPlaneAxial, 0, 0x7FFFFFFF, 0x7FFFFFFF);
  r->fsRect[planeSlot(kPlaneAxial)] = {-0x7FFFFFF0, 0, -0x7FFFFFF0, 0};
  r->tileGap = 0x7FFFFFFF;
  Canvas wide(10, 10, kFill);
  CRect wideWindow(0, 0, 10, 10);
  EXPECT_EQ(r->display2FS(wide.dc, &wideWindow, kPlaneAxial), 1);
  EXPECT_EQ(r->pt2sliceAxial(CPoint(5, 5), 0x7FFFFFF0, 0x7FFFFFF0), static_cast<int>(image->planeY));
  r->tileGap = 2;

  CBioAnaDataRnd2Dqv empty;
  EXPECT_EQ(empty.prepare2DisplayFSAxial(), 0);
  Canvas canvas(10, 10, kFill);
  CRect window(0, 0, 10, 10);
  EXPECT_EQ(empty.display2FS(canvas.dc, &window, kPlaneAxial), 0);
  EXPECT_EQ(r->display2FS(canvas.dc, &window, 15), 0);
}
