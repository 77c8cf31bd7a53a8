// Tests of the structural slice image: composition per pixel against the NumPy reference of
// every plane, grey mode and mark switch, slice clamping, bitmap remaking, and drawing.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt04StrImg.h"

#include "display/slice_renderer/tests/RendererFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using rendtest::Canvas;
using rendtest::makeVolume;
using rendtest::Messages;

namespace golden {
struct SliceCase {
  int plane, mode, marks, slice, cols, rows;
  bool rgb;  // values are 0xRRGGBB, else display levels
  const unsigned* values;
};
#include "display/slice_renderer/tests/data/SliceGoldens.inc"
}  // namespace golden

namespace {

std::unique_ptr<CAnaDataqv> goldenVolume() {
  auto v = makeVolume(golden::kDimX, golden::kDimY, golden::kDimZ, [](int x, int y, int z) {
    return golden::kVolume[(x * golden::kDimY + y) * golden::kDimZ + z];
  });
  v->showMin2D = golden::kShowMin, v->showMax2D = golden::kShowMax;
  v->brightness2D = golden::kBrightness, v->contrast2D = golden::kContrast;
  v->grayMin = golden::kGrayMin, v->grayMax = golden::kGrayMax;
  return v;
}

unsigned rgbOf(const RGBQUAD& q) { return (unsigned(q.rgbRed) << 16) | (unsigned(q.rgbGreen) << 8) | q.rgbBlue; }

}  // namespace

TEST(AtmDta2DRnd2FidCnt04StrImg, CompositionMatchesTheReferenceForEveryPlaneModeAndMarkSwitch) {
  for (const golden::SliceCase& c : golden::kSliceCases) {
    auto v = goldenVolume();
    CAtmDta2DRnd2FidCnt04StrImg r;
    r.attachAnaData(v.get());
    r.focusScale = static_cast<UINT32>(c.mode);
    r.showColorCodeMarks = c.marks;
    ASSERT_EQ(r.prepare2DisplayPlane(c.plane, c.slice), 1);
    const SliceBitmapHeader* h = r.planeHeader(c.plane);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->bmiHeader.biWidth, c.cols);
    EXPECT_EQ(h->bmiHeader.biHeight, c.rows);
    EXPECT_EQ(h->bmiHeader.biBitCount, 32);
    EXPECT_EQ(h->bmiHeader.biPlanes, 1);
    const RGBQUAD* px = r.planePixels(c.plane);
    ASSERT_NE(px, nullptr);
    const RGBQUAD* levels = c.mode == 1 ? r.colourMap.rgbq512 : c.mode == 2 ? r.colourMap.rgbq768 : r.colourMap.rgbq1024;
    for (int i = 0; i < c.cols * c.rows; ++i) {
      const unsigned want = c.rgb ? c.values[i] : rgbOf(levels[c.values[i]]);
      ASSERT_EQ(rgbOf(px[i]), want) << "plane " << c.plane << " mode " << c.mode << " marks " << c.marks
                                    << " pixel " << i % c.cols << "," << i / c.cols;
      ASSERT_EQ(px[i].rgbReserved, 255);
    }
  }
}

TEST(AtmDta2DRnd2FidCnt04StrImg, SlicesAreClampedAndStoredAsCurrent) {
  auto v = goldenVolume();
  CAtmDta2DRnd2FidCnt04StrImg r;
  r.attachAnaData(v.get());
  struct Case {
    int plane, slice;
    INT64 CAnaData::*stored;
    INT64 want;
  };
  const Case cases[] = {{10, 300, &CAnaData::planeZ, 2}, {10, -7, &CAnaData::planeZ, 0},
                        {11, 9, &CAnaData::planeX, 4},   {12, 1, &CAnaData::planeY, 1}};
  for (const Case& c : cases) {
    ASSERT_EQ(r.prepare2DisplayPlane(c.plane, c.slice), 1);
    EXPECT_EQ((*v).*c.stored, c.want) << c.plane << " " << c.slice;
  }
  v->planeZ = 1;
  ASSERT_EQ(r.prepare2DisplayCoronal(-1), 1);
  EXPECT_EQ(v->planeZ, 1);
  CAnaDataqv empty;
  r.attachAnaData(&empty);
  EXPECT_EQ(r.prepare2DisplayCoronal(0), 0);
}

TEST(AtmDta2DRnd2FidCnt04StrImg, AnotherVolumeSizeRemakesTheBitmaps) {
  auto a = goldenVolume();
  auto b = makeVolume(7, 2, 3, [](int x, int, int) { return WORD(x * 500); });
  b->showMin2D = 0, b->showMax2D = 3000, b->contrast2D = 1, b->brightness2D = 0;
  CAtmDta2DRnd2FidCnt04StrImg r;
  r.attachAnaData(a.get());
  for (int p : {10, 11, 12}) ASSERT_EQ(r.prepare2DisplayPlane(p, 0), 1);
  r.attachAnaData(b.get());
  ASSERT_EQ(r.prepare2DisplayAxial(0), 1);
  EXPECT_EQ(r.axialBitmap->bmiHeader.biWidth, 7);
  EXPECT_EQ(r.axialBitmap->bmiHeader.biHeight, 3);
  EXPECT_EQ(r.coronalBitmap, nullptr);
  EXPECT_EQ(r.planePixels(10), nullptr);
  // Sagittal keeps the sizes of the first volume's z and y only by chance; it was dropped too
  // and is remade with b's sizes (3 x 2).
  ASSERT_EQ(r.prepare2DisplaySagittal(0), 1);
  EXPECT_EQ(r.sagittalBitmap->bmiHeader.biWidth, 3);
  EXPECT_EQ(r.sagittalBitmap->bmiHeader.biHeight, 2);
  // A buffer whose header was freed on its own is remade at the new size, never overrun.
  r._clean3BMhdr();
  auto c = makeVolume(9, 9, 9, [](int, int, int) { return WORD(1); });
  r.attachAnaData(c.get());
  ASSERT_EQ(r.prepare2DisplayAxial(4), 1);
  EXPECT_EQ(r.axialBitmap->bmiHeader.biWidth, 9);
}

TEST(AtmDta2DRnd2FidCnt04StrImg, ModeFiveWritesNothingAndAFreshBufferIsBlack) {
  auto v = goldenVolume();
  CAtmDta2DRnd2FidCnt04StrImg r;
  r.attachAnaData(v.get());
  r.focusScale = 5;
  ASSERT_EQ(r.prepare2DisplayCoronal(0), 1);
  for (int i = 0; i < golden::kDimX * golden::kDimY; ++i) ASSERT_EQ(rgbOf(r.planePixels(10)[i]), 0u);
  r.focusScale = 0;
  ASSERT_EQ(r.prepare2DisplayCoronal(0), 1);
  const RGBQUAD first = r.planePixels(10)[6];
  r.focusScale = 5;
  v->voxels[0] = 0;
  ASSERT_EQ(r.prepare2DisplayCoronal(0), 1);
  EXPECT_EQ(rgbOf(r.planePixels(10)[6]), rgbOf(first));
}

TEST(AtmDta2DRnd2FidCnt04StrImg, DrawingEnlargesEachVoxelWithTheBottomRowLowest) {
  // Every voxel a different grey: g = 10 * (x + 5 * y) + 5 on the coronal slice. The plain copy
  // makes a zoom square of each voxel; the smooth drawer interpolates bilinearly between voxels.
  auto v = makeVolume(5, 3, 2, [](int x, int y, int) { return WORD(10 * (x + 5 * y) + 5); });
  v->showMin2D = 0, v->showMax2D = 256, v->brightness2D = 0, v->contrast2D = 1.0;
  v->lftPstBtmMm.setSphere(0, 0, 0, 0);
  for (int smooth : {0, 1}) {
    CAtmDta2DRnd2FidCnt04StrImg r;
    r.attachAnaData(v.get());
    r.highQualityScaling = static_cast<UINT32>(smooth);
    r.zoomCoronal = 3;
    r.imgLeft[1] = 4, r.imgTop[1] = 20;  // the window pixel of head 0 mm: the bitmap's lower-left
    Canvas canvas(40, 30);
    ASSERT_EQ(r.drawFidCntMriCoronal(&canvas.dc), static_cast<int>(v->planeZ));
    EXPECT_EQ(r.imgRight[1], 4 + 15);
    EXPECT_EQ(r.imgBottom[1], 20);
    for (int py = 0; py < 30; ++py)
      for (int px = 0; px < 40; ++px) {
        const COLORREF got = canvas.dc.GetPixel(px, py);
        const bool inside = px >= 4 && px < 19 && py >= 11 && py < 20;
        if (!inside) {
          ASSERT_EQ(got, RGB(1, 2, 3)) << px << "," << py;
          continue;
        }
        const int u = px - 4, w = 19 - py;  // from the image's lower-left pixel, rows upward
        if (!smooth) {
          const int g = 10 * (u / 3 + 5 * (w / 3)) + 5;
          ASSERT_EQ(got, RGB(g, g, g)) << "at " << px << "," << py;
          continue;
        }
        // Output pixel u samples the slice at u / 3 (held at the last voxel), rows first and then
        // columns, each pass rounded half up. The grey is linear in both, so the row pass gives
        // round(10 * cx + 5) and the column pass adds round(50 * cy).
        const double cx = std::min(u / 3.0, 4.0), cy = std::min(w / 3.0, 2.0);
        const int g = static_cast<int>(std::floor(10 * cx + 5.5)) + static_cast<int>(std::floor(50 * cy + 0.5));
        ASSERT_EQ(got, RGB(g, g, g)) << "smooth at " << px << "," << py;
      }
  }
}

TEST(AtmDta2DRnd2FidCnt04StrImg, ASmoothSliceIsScaledAgainWhenItsColoursChangeInPlace) {
  // The smooth drawer keys its picture by the bitmap's address, slice and plane; each change
  // below rewrites the colours at the same address and must reach the screen.
  const auto paint = [](CAtmDta2DRnd2FidCnt04StrImg& r, Canvas& canvas) {
    r.highQualityScaling = 1;
    r.zoomCoronal = 3;
    r.imgLeft[1] = 4, r.imgTop[1] = 20;
    return r.drawFidCntMriCoronal(&canvas.dc);
  };
  const struct {
    const char* what;
    void (*change)(CAtmDta2DRnd2FidCnt04StrImg&, CAnaDataqv&);
  } changes[] = {
      {"window", [](CAtmDta2DRnd2FidCnt04StrImg&, CAnaDataqv& v) { v.showMin2D = 60, v.showMax2D = 120; }},
      {"grey mode", [](CAtmDta2DRnd2FidCnt04StrImg& r, CAnaDataqv&) { r.focusScale = 1; }},
      {"voxels", [](CAtmDta2DRnd2FidCnt04StrImg&, CAnaDataqv& v) {
         for (INT64 i = 0; i < v.dimX * v.dimY * v.dimZ; ++i) v.voxels[static_cast<size_t>(i)] ^= 0x80;
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    const auto volume = [] {
      auto v = makeVolume(5, 3, 2, [](int x, int y, int) { return WORD(10 * (x + 5 * y) + 5); });
      v->showMin2D = 0, v->showMax2D = 256, v->brightness2D = 0, v->contrast2D = 1.0;
      v->lftPstBtmMm.setSphere(0, 0, 0, 0);
      return v;
    };
    auto v = volume();
    CAtmDta2DRnd2FidCnt04StrImg r;
    r.attachAnaData(v.get());
    Canvas before(40, 30), after(40, 30), want(40, 30);
    ASSERT_GE(paint(r, before), 0);
    const RGBQUAD* pixels = r.planePixels(10);
    c.change(r, *v);
    ASSERT_GE(paint(r, after), 0);
    ASSERT_EQ(r.planePixels(10), pixels);

    auto w = volume();
    CAtmDta2DRnd2FidCnt04StrImg fresh;
    fresh.attachAnaData(w.get());
    c.change(fresh, *w);
    ASSERT_GE(paint(fresh, want), 0);
    int changed = 0;
    for (int py = 11; py < 20; ++py)
      for (int px = 4; px < 19; ++px) {
        changed += after.dc.GetPixel(px, py) != before.dc.GetPixel(px, py);
        ASSERT_EQ(after.dc.GetPixel(px, py), want.dc.GetPixel(px, py)) << px << "," << py;
      }
    EXPECT_GT(changed, 15 * 9 / 2);
  }
}

// A draw with nothing changed takes the smooth picture kept from the last one; a change of the
// colours (window, voxel) or of the slice scales it once more.
TEST(AtmDta2DRnd2FidCnt04StrImg, ASmoothSliceIsScaledOnceUntilItsColoursChange) {
  auto v = makeVolume(5, 3, 2, [](int x, int y, int) { return WORD(10 * (x + 5 * y) + 5); });
  v->showMin2D = 0, v->showMax2D = 256, v->brightness2D = 0, v->contrast2D = 1.0;
  v->lftPstBtmMm.setSphere(0, 0, 0, 0);
  CAtmDta2DRnd2FidCnt04StrImg r;
  r.attachAnaData(v.get());
  r.highQualityScaling = 1;
  r.zoomCoronal = 3;
  r.imgLeft[1] = 4, r.imgTop[1] = 20;
  Canvas canvas(40, 30);
  const CBitmapHighQualityDrawqv& drawer = r.drawers[1];
  ASSERT_GE(r.drawFidCntMriCoronal(&canvas.dc), 0);
  ASSERT_EQ(drawer.rescaleCount(), 1);
  for (int again = 0; again < 3; ++again) ASSERT_GE(r.drawFidCntMriCoronal(&canvas.dc), 0);
  EXPECT_EQ(drawer.rescaleCount(), 1) << "nothing changed";
  ASSERT_EQ(r.prepare2DisplayCoronal(-1), 1);
  ASSERT_GE(r.drawFidCntMriCoronal(&canvas.dc), 0);
  EXPECT_EQ(drawer.rescaleCount(), 1) << "composed again, same colours";
  v->showMin2D = 60, v->showMax2D = 120;
  ASSERT_GE(r.drawFidCntMriCoronal(&canvas.dc), 0);
  ASSERT_GE(r.drawFidCntMriCoronal(&canvas.dc), 0);
  EXPECT_EQ(drawer.rescaleCount(), 2) << "window";
  v->voxels[static_cast<size_t>(v->planeZ)] ^= 0x40;  // voxel (0, 0) of the coronal slice
  ASSERT_GE(r.drawFidCntMriCoronal(&canvas.dc), 0);
  EXPECT_EQ(drawer.rescaleCount(), 3) << "voxel";
  ASSERT_EQ(r.prepare2DisplayCoronal(static_cast<int>(1 - v->planeZ)), 1);
  ASSERT_GE(r.drawFidCntMriCoronal(&canvas.dc), 0);
  EXPECT_EQ(drawer.rescaleCount(), 4) << "slice";
}

TEST(AtmDta2DRnd2FidCnt04StrImg, AWrongPaintPlaneIsRefusedBeforeItIsStoredAndShowsNoBox) {
  Messages messages;
  auto v = goldenVolume();
  CAtmDta2DRnd2FidCnt04StrImg r;
  r.attachAnaData(v.get());
  Canvas canvas(20, 20);
  r.setCurrentViewPlane(11);
  EXPECT_EQ(r.showStrImg2FidCnt(&canvas.dc, 13), -1);
  EXPECT_EQ(r.getCurrentViewPlane(), 11);
  EXPECT_GE(r.showStrImg2FidCnt(&canvas.dc, -1), 0);
  EXPECT_TRUE(messages.texts.empty());
  ASSERT_EQ(r.showStrImg2FidCnt(&canvas.dc, 12), static_cast<int>(v->planeY));
  EXPECT_EQ(r.getCurrentViewPlane(), 12);
  v->switchPts = 0;
  EXPECT_EQ(r.showStrImg2FidCnt(&canvas.dc, 12), 0);
  EXPECT_EQ(r.drawFidCntMriAxial(nullptr), -1);
}

TEST(AtmDta2DRnd2FidCnt04StrImg, AxialMirrorSwapsColumnsAndNeedsAComposedBitmap) {
  auto v = goldenVolume();
  CAtmDta2DRnd2FidCnt04StrImg r;
  r.attachAnaData(v.get());
  EXPECT_EQ(r.reverseMriAxial_3Dz_2Dy(), 0);
  ASSERT_EQ(r.prepare2DisplayAxial(2), 1);
  std::vector<unsigned> before;
  for (int i = 0; i < golden::kDimX * golden::kDimZ; ++i) before.push_back(rgbOf(r.planePixels(12)[i]));
  ASSERT_EQ(r.reverseMriAxial_3Dz_2Dy(), 1);
  for (int row = 0; row < golden::kDimZ; ++row)
    for (int col = 0; col < golden::kDimX; ++col)
      EXPECT_EQ(rgbOf(r.planePixels(12)[row * golden::kDimX + col]), before[row * golden::kDimX + golden::kDimX - 1 - col]);
}

// The mark switch is stored as 0 or 1 and the setter gives back what it was given; the getter
// says whether the stored word (a settings file may hold any) is set.
TEST(AtmDta2DRnd2FidCnt04StrImg, TheMarkSwitchIsStoredAsZeroOrOne) {
  CAtmDta2DRnd2FidCnt04StrImg r;
  const int five = 5;
  EXPECT_TRUE(r.setShowColorCodeMarks(five));
  EXPECT_EQ(r.showColorCodeMarks, 1);
  EXPECT_FALSE(r.setShowColorCodeMarks(false));
  EXPECT_EQ(r.showColorCodeMarks, 0);
  EXPECT_FALSE(r.getShowColorCodeMarks());
  r.showColorCodeMarks = 7;
  EXPECT_TRUE(r.getShowColorCodeMarks());
}
