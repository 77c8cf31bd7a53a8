// Drawing planes and mapping screen points back to pixels, checked against NumPy goldens.
#include "display/bio_render/BioAnaDataRnd2D04Plane.h"

#include "display/bio_render/tests/BioRenderFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace biotest;

namespace {

// One golden case. Settings come first, then the placement the plane must get in the window, then
// five arrays of width * height entries in screen order, top row first, so the pixel at (x, y) of
// the drawn plane is entry y * width + x.
struct GoldPlane {
  int plane, kind, marks, slice, windowWidth, windowHeight, zoom, left, top, width, height;
  // source picks a colour table and value the entry in it; x, y and z name the voxel that the
  // pixel shows. The drawing test reads the first pair, the point-mapping test the other three.
  const int *source, *value, *x, *y, *z;
};
#include "display/bio_render/tests/BioRenderPlanes.inc"

std::unique_ptr<CBioAnaDataqv> goldImage() {
  // The golden words run with z fastest, then y, then x, so the voxel (x, y, z) is word (x *
  // kGoldY + y) * kGoldZ + z. The point-mapping test uses the same formula to find the value it
  // expects.
  auto image = makeImage(kGoldX, kGoldY, kGoldZ, [](int x, int y, int z) {
    return kGoldWords[(x * kGoldY + y) * kGoldZ + z];
  });
  // The window, data range, level and gain belong to the image and not to the renderer, so each
  // case builds a new image rather than inheriting what an earlier one clamped or changed.
  image->displayMin = kGoldDisplayMin, image->displayMax = kGoldDisplayMax;
  image->dataMin = kGoldDataMin, image->dataMax = kGoldDataMax;
  image->level = kGoldLevel, image->gain = kGoldGain;
  return image;
}

// The colour a golden pixel names, from the renderer's own tables.
COLORREF expectedColour(const CBioAnaDataRnd2Dqv& r, int kind, int source, int value) {
  const CADRindex2Colorqv& m = r.colorMap;
  // The table kind matters for source 1 alone. Kinds 1, 2 and 3 take the 512, 768 and 1024 tables
  // and any other kind takes rgbqGray. Since the entries come from the renderer, this checks which
  // entry is chosen, not what colour it holds.
  const RGBQUAD* grey = kind == 1 ? m.rgbq512 : kind == 2 ? m.rgbq768 : kind == 3 ? m.rgbq1024 : m.rgbqGray;
  RGBQUAD q{};
  switch (source) {
    // Source 0 needs no table: value is already a COLORREF, with red in the low byte.
    case 0: return static_cast<COLORREF>(value);
    case 1: q = grey[value]; break;
    case 6: q = m.rgbqStep10[value]; break;
    case 7: return RGB(value, value, value);
    // The remaining sources index the ramps one lower than their number, so source 3 reads
    // rgbqRamp[2], the ramp that mark 2 selects in MarksAndTableKinds. There is no range check, so
    // a new source number needs its own case.
    default: q = m.rgbqRamp[source - 1][value]; break;
  }
  return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

}  // namespace

// Every golden plane is drawn twice, first plain and then smooth. The plain pass ties each pixel
// to the goldens; the smooth pass ties it to a separately scaled copy of the same prepared pixels.
TEST(BioAnaDataRnd2DPlane, DrawnPlanesMatchNumPy) {
  for (int smooth : {0, 1}) {
    for (const GoldPlane& g : kGoldPlanes) {
      SCOPED_TRACE(testing::Message() << "plane " << g.plane << " kind " << g.kind << " smooth " << smooth);
      auto image = goldImage();
      auto r = makeRenderer(image.get());
      r->showFocusScale = g.kind;
      r->showColorCodeMarks = g.marks;
      r->highQualityDraw = smooth;
      // The orientation letters would be painted over pixels that are compared below.
      r->showOrientation = false;
      *r->planeSliceOf(g.plane) = g.slice;  // beyond the last slice: clamped by the preparation
      // The background colour shows later whether drawing has spilled over the left edge of the
      // plane.
      Canvas canvas(g.windowWidth, g.windowHeight, RGB(1, 2, 3));
      CRect window(0, 0, g.windowWidth, g.windowHeight);
      int left = -1, top = -1, width = -1, height = -1;
      float zoom = 0;
      const int slice =
          r->show2Plane(canvas.dc.GetSafeHdc(), &window, left, top, width, height, zoom, 1, 1, g.plane);
      // The result is compared with the slice now stored in the image, not with g.slice, because a
      // slice past the end has been clamped by this point.
      EXPECT_EQ(slice, *r->planeSliceOf(g.plane));
      EXPECT_EQ(left, g.left);
      EXPECT_EQ(top, g.top);
      EXPECT_EQ(width, g.width);
      EXPECT_EQ(height, g.height);
      EXPECT_FLOAT_EQ(zoom, static_cast<float>(g.zoom));
      // Smooth: the bilinear picture of the prepared plane (the plain pass checks those pixels
      // against NumPy), bottom row first; at each zoom square's lower-left pixel it samples the
      // voxel itself, so the NumPy colour holds there exactly.
      std::unique_ptr<RGBQUAD[]> scaled;
      if (smooth) {
        INT64 w = 0, h = 0;
        ASSERT_TRUE(r->planeSize(g.plane, w, h));
        // The size is that of the prepared plane in voxels, before zooming. It has to be read
        // after show2Plane, which fills the plane buffer that the scaler takes as its source.
        CBasic2PassScaleRgbq scaler;
        // The scaler hands back a new array, which the unique_ptr then owns and frees with
        // delete[].
        scaled.reset(scaler.AllocAndScale(r->planePixels(g.plane), w, h, g.width, g.height));
        ASSERT_TRUE(scaled);
      }
      int wrong = 0;
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
          const int n = y * g.width + x;
          const COLORREF got = canvas.dc.GetPixel(g.left + x, g.top + y);
          const COLORREF golden = expectedColour(*r, g.kind, g.source[n], g.value[n]);
          COLORREF want = golden;
          if (smooth) {
            // The scaled rows run upwards while the screen rows run downwards, so at height 8
            // screen row 0 reads scaled row 7 and screen row 7 reads scaled row 0.
            const RGBQUAD& q = scaled[static_cast<size_t>(g.height - 1 - y) * g.width + x];
            want = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
            // At zoom 4 and height 8 this holds for x = 0, 4, 8 and so on, and for y = 7 and y =
            // 3, the bottom rows of the two zoom squares.
            const bool onVoxel = x % g.zoom == 0 && (g.height - 1 - y) % g.zoom == 0;
            if (onVoxel && got != golden && ++wrong < 4) ADD_FAILURE() << "voxel pixel " << x << "," << y;
          }
          // Each mismatch is counted but just the first three are printed, so one broken plane
          // does not flood the log. The count is checked after the loops.
          if (got != want && ++wrong < 4) ADD_FAILURE() << "pixel " << x << "," << y;
        }
      EXPECT_EQ(wrong, 0);
      // Outside the plane the window is untouched.
      if (g.left > 0) EXPECT_EQ(canvas.dc.GetPixel(g.left - 1, g.top), RGB(1, 2, 3));
    }
  }
}

// Each change is made to a renderer that has already painted once. Its second paint must equal the
// first paint of another renderer that was given the same change before it drew anything.
TEST(BioAnaDataRnd2DPlane, ASmoothPlaneIsScaledAgainWhenItsColoursAreRewrittenInPlace) {
  // The smooth drawer keys its picture by the plane buffer's address, slice and plane; a new
  // window or table kind rewrites the buffer in place, and the next paint must show it.
  const GoldPlane& g = kGoldPlanes[3];  // an axial plane, windowed, at zoom 4
  const auto paint = [&g](CBioAnaDataRnd2Dqv& r, Canvas& canvas) {
    r.highQualityDraw = 1;
    r.showOrientation = false;
    CRect window(0, 0, g.windowWidth, g.windowHeight);
    int left, top, width, height;
    float zoom;
    return r.show2Plane(canvas.dc.GetSafeHdc(), &window, left, top, width, height, zoom, 1, 1, g.plane);
  };
  // The lambdas capture nothing and so convert to plain function pointers. Each takes the renderer
  // and image as arguments, which lets the same change be applied to the used pair and to the
  // fresh pair.
  const struct {
    const char* what;
    void (*change)(CBioAnaDataRnd2Dqv&, CBioAnaDataqv&);
  } changes[] = {
      {"window", [](CBioAnaDataRnd2Dqv&, CBioAnaDataqv& v) {
         v.displayMin = (kGoldDisplayMin + kGoldDisplayMax) / 2;
       }},
      {"table kind", [](CBioAnaDataRnd2Dqv& r, CBioAnaDataqv&) { r.showFocusScale = 0; }},
      {"words", [](CBioAnaDataRnd2Dqv&, CBioAnaDataqv& v) {
         // Flipping one bit moves every voxel value by 512 up or down while leaving the mark bits
         // in the top byte alone. The loop covers the whole volume, so whichever slice is shown is
         // affected.
         for (INT64 i = 0; i < v.dimX * v.dimY * v.dimZ; ++i) v.get3DPtData()[i] ^= 0x200;
       }},
  };
  // At zoom 1 the scaled picture would be no larger than the plane, and the test would say little
  // about scaling.
  ASSERT_GT(g.zoom, 1);
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    auto image = goldImage();
    auto r = makeRenderer(image.get());
    r->showFocusScale = g.kind;
    r->showColorCodeMarks = g.marks;
    *r->planeSliceOf(g.plane) = g.slice;
    Canvas before(g.windowWidth, g.windowHeight, RGB(1, 2, 3)), after(g.windowWidth, g.windowHeight, RGB(1, 2, 3));
    ASSERT_GE(paint(*r, before), 0);
    const RGBQUAD* pixels = r->planePixels(g.plane);
    c.change(*r, *image);
    // Slice -1 keeps the current slice, so the plane and slice parts of the key stay the same
    // while the pixels are written again.
    ASSERT_EQ(r->prepare2Display(-1, g.plane), 1);
    // This is what gives the test its force. If the buffer had moved, its new address alone would
    // cause a new scaling, and a stale picture could go unnoticed.
    ASSERT_EQ(r->planePixels(g.plane), pixels);
    ASSERT_GE(paint(*r, after), 0);

    // The reference needs an image of its own, because two of the changes alter the image and the
    // bit flip would undo itself if it were applied twice to one volume.
    auto freshImage = goldImage();
    auto fresh = makeRenderer(freshImage.get());
    fresh->showFocusScale = g.kind;
    fresh->showColorCodeMarks = g.marks;
    *fresh->planeSliceOf(g.plane) = g.slice;
    c.change(*fresh, *freshImage);
    Canvas want(g.windowWidth, g.windowHeight, RGB(1, 2, 3));
    ASSERT_GE(paint(*fresh, want), 0);
    int changed = 0, wrong = 0;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        const COLORREF a = after.dc.GetPixel(g.left + x, g.top + y);
        changed += a != before.dc.GetPixel(g.left + x, g.top + y);
        if (a != want.dc.GetPixel(g.left + x, g.top + y) && ++wrong < 4) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
    // More than a quarter of the pixels must differ from the first paint. Otherwise a change with
    // hardly any visible effect would let a stale picture pass the comparison above.
    EXPECT_GT(changed, g.width * g.height / 4);
  }
}

TEST(BioAnaDataRnd2DPlane, ScreenPointsGiveTheVoxelDrawnThere) {
  for (const GoldPlane& g : kGoldPlanes) {
    SCOPED_TRACE(testing::Message() << "plane " << g.plane);
    auto image = goldImage();
    auto r = makeRenderer(image.get());
    *r->planeSliceOf(g.plane) = g.slice;
    CRect window(0, 0, g.windowWidth, g.windowHeight);
    ASSERT_EQ(r->prepare2Display(-1, g.plane), 1);
    // Preparation clamps the slice, and fitting stores the origin and zoom. getVoxel4PtPlaneX
    // takes no window and relies on that stored geometry, whereas getVoxel4PtPlane is given the
    // window.
    ASSERT_EQ(r->autoFit2Dshow(window, 1, 1, g.plane), 1);
    int wrong = 0;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        const int n = y * g.width + x;
        const CPoint p(g.left + x, g.top + y);
        int vx = -1, vy = -1, vz = -1;
        EXPECT_EQ(r->getVoxel4PtPlaneX(vx, vy, vz, p, g.plane, true), 1);
        int wx = -1, wy = -1, wz = -1;
        const int value = r->getVoxel4PtPlane(wx, wy, wz, window, p, g.plane);
        // The value is the low 24 bits of the word. The top byte can hold a mark, so a word such
        // as 0x20000080 must read as 0x80.
        const int want = static_cast<int>(kGoldWords[(g.x[n] * kGoldY + g.y[n]) * kGoldZ + g.z[n]] & 0xFFFFFF);
        if ((vx != g.x[n] || vy != g.y[n] || vz != g.z[n] || wx != vx || wy != vy || wz != vz || value != want) &&
            ++wrong < 4)
          ADD_FAILURE() << "point " << x << "," << y << ": " << vx << "," << vy << "," << vz;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(BioAnaDataRnd2DPlane, PointsOutsideThePlane) {
  auto image = makeImage(10, 8, 3, [](int x, int, int) { return UINT32(x); });
  auto r = makeRenderer(image.get());
  ASSERT_EQ(r->autoFit2Dshow(CRect(0, 0, 40, 40), 1, 1, kPlaneCoronal), 1);  // zoom 4 at (0, 4)
  int x, y, z;
  // Right of the plane: 0, with indices clamped into the image.
  EXPECT_EQ(r->getVoxel4PtPlaneX(x, y, z, CPoint(41, 10), kPlaneCoronal, true), 0);
  // Column (41 - 0) / 4 = 10 is clamped to 9. Row (10 - 4) / 4 = 1 from the top becomes y = 8 - 1
  // - 1 = 6, as y counts from the bottom.
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(r->getVoxel4PtPlaneX(x, y, z, CPoint(-3, 2), kPlaneCoronal, true), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 7);
  // Without the test the indices run on.
  EXPECT_EQ(r->getVoxel4PtPlaneX(x, y, z, CPoint(44, 0), kPlaneCoronal, false), 1);
  // Here 44 / 4 = 11 and the row is (0 - 4) / 4 = -1, which gives y = 8 - 1 + 1 = 8. Both lie
  // outside the 10 x 8 image, so a caller that skips the test must check the indices before using
  // them.
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 8);
  Messages messages;
  EXPECT_EQ(r->getVoxel4PtPlaneX(x, y, z, CPoint(4, 4), 9, true), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], CString("Wrong paint plane"));
  // Failure is -1 here rather than 0, because 0 is a valid voxel value.
  EXPECT_EQ(r->getVoxel4PtPlane(x, y, z, CRect(0, 0, 40, 40), CPoint(1, 1), 9), -1);
}

TEST(BioAnaDataRnd2DPlane, PointCorrectionAndCoronalPoints) {
  auto image = makeImage(10, 8, 3, [](int, int, int) { return 0u; });
  auto r = makeRenderer(image.get());
  ASSERT_EQ(r->autoFit2Dshow(CRect(0, 0, 40, 40), 1, 1, kPlaneCoronal), 1);  // zoom 4 at (0, 4)
  // With the origin at (0, 4), the first point gives 13 / 4 = 3 and (9 - 4) / 4 = 1. The second
  // lies outside on both axes and is clamped to the last column and the top row.
  CPoint a(13, 9), b(100, -20);
  ASSERT_EQ(r->correct2PtsOnPlane(a, b, kPlaneCoronal), 1);
  EXPECT_EQ(a, CPoint(3, 1));  // rows counted from the top
  EXPECT_EQ(b, CPoint(9, 0));
  CPoint p(21, 33);
  std::unique_ptr<CPoint> c(r->correctPtOnPlane(&p, -1));
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, CPoint(5, 7));
  CPoint image2;
  ASSERT_EQ(r->_showPt2DataPt(CPoint(13, 9), image2, CRect(0, 0, 40, 40), 0, kPlaneCoronal), 1);
  EXPECT_EQ(image2, CPoint(3, 1));
  CPoint untouched(-7, -7);
  // The axial plane reports 1 yet leaves the output point as it was, so a result of 1 does not
  // prove that the point was written.
  EXPECT_EQ(r->_showPt2DataPt(CPoint(13, 9), untouched, CRect(0, 0, 40, 40), 0, kPlaneAxial), 1);
  EXPECT_EQ(untouched, CPoint(-7, -7));
  Messages messages;
  EXPECT_EQ(r->correctPtOnPlane(&p, 13), nullptr);
  EXPECT_EQ(r->correct2PtsOnPlane(a, b, 13), 0);
  EXPECT_EQ(r->_showPt2DataPt(CPoint(1, 1), image2, CRect(0, 0, 40, 40), 0, 13), 0);
  EXPECT_EQ(messages.texts.size(), 3u);
}

TEST(BioAnaDataRnd2DPlane, SliceMovesWrapAround) {
  auto image = makeImage(3, 4, 5, [](int, int, int) { return 0u; });
  auto r = makeRenderer(image.get());
  image->planeZ = 4;
  EXPECT_EQ(r->movePlaneViewPt(1, kPlaneCoronal), 0);
  EXPECT_EQ(r->movePlaneViewPt(-1, kPlaneCoronal), 4);
  EXPECT_EQ(image->planeZ, 4);
  EXPECT_EQ(r->movePlaneViewPt(2, kPlaneSagittal), 2);
  EXPECT_EQ(r->movePlaneViewPt(1, kPlaneSagittal), 0);
  // The move lands before slice 0 and gives 3, the last of the four slices. A true modulo of -7 by
  // 4 would give 1, so large steps do not keep their remainder.
  EXPECT_EQ(r->movePlaneViewPt(-7, kPlaneAxial), 3);
  EXPECT_EQ(r->movePlaneViewPt(1, 14), 0);
}

TEST(BioAnaDataRnd2DPlane, DefaultLocation) {
  auto image = makeImage(100, 80, 1, [](int, int, int) { return 0u; });
  auto r = makeRenderer(image.get());
  const int c = planeSlot(kPlaneCoronal);
  r->zoomCoronal = 2.5;
  // Without fitting, the zoom of 2.5 is replaced by 1 and the plane is centred: (60 - 100) / 2 =
  // -20 and (60 - 80) / 2 = -10.
  ASSERT_EQ(r->getDefaultLocationPlane(CRect(0, 0, 60, 60), false, false, kPlaneCoronal), 1);
  EXPECT_DOUBLE_EQ(r->zoomCoronal, 1.0);
  EXPECT_EQ(r->drawLeft[c], -20);  // larger than the window: negative origins stay
  EXPECT_EQ(r->drawTop[c], -10);
  // The whole-number fit takes the smaller of 450 / 100 = 4.5 and 300 / 80 = 3.75, cut to 3. The
  // 300 x 240 picture is then centred at (75, 30).
  ASSERT_EQ(r->getDefaultLocationPlane(CRect(0, 0, 450, 300), true, true, kPlaneCoronal), 1);
  EXPECT_DOUBLE_EQ(r->zoomCoronal, 3.0);
  EXPECT_EQ(r->drawLeft[c], 75);
  EXPECT_EQ(r->drawTop[c], 30);
  r->zoomCoronal = 1.5;
  // With fitting on but whole factors off, the present zoom stays and the plane is just centred:
  // (450 - 150) / 2 = 150.
  ASSERT_EQ(r->getDefaultLocationPlane(CRect(0, 0, 450, 300), true, false, kPlaneCoronal), 1);
  EXPECT_DOUBLE_EQ(r->zoomCoronal, 1.5);
  EXPECT_EQ(r->drawLeft[c], 150);
  Messages messages;
  EXPECT_EQ(r->getDefaultLocationPlane(CRect(0, 0, 450, 300), true, true, 15), 0);
  EXPECT_EQ(messages.texts.size(), 1u);
}

TEST(BioAnaDataRnd2DPlane, ViewParameters) {
  auto image = makeImage(3, 4, 5, [](int, int, int) { return 0u; });
  auto r = makeRenderer(image.get());
  int w = -1, h = -1;
  EXPECT_EQ(r->getPlaneSize(11, &w, &h), 1);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(r->getPlaneSize(12, &w, &h), 1);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 5);
  w = h = -1;
  // An unknown plane still returns 1 and writes nothing, so callers must set the sizes beforehand.
  EXPECT_EQ(r->getPlaneSize(17, &w, &h), 1);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(r->setViewPlaneZoom(2.5f, kPlaneAxial), 1);
  EXPECT_FLOAT_EQ(r->getViewPlaneZoom(kPlaneAxial), 2.5f);
  EXPECT_FLOAT_EQ(r->getViewPlaneZoom(16), 1.0f);
  const int a = planeSlot(kPlaneAxial);
  r->drawLeft[a] = 10, r->drawTop[a] = 20, r->drawRight[a] = 30, r->drawBottom[a] = 40;
  // The offsets are subtracted: 10 - 3 = 7 and 20 - (-4) = 24. The right and bottom edges stay as
  // they were, so they no longer match the origin after a move.
  EXPECT_EQ(r->moveShowOrigin(3, -4, kPlaneAxial), 1);
  int left, top, right, bottom;
  float zoom;
  EXPECT_EQ(r->getPlaneViewPm(left, top, right, bottom, zoom, kPlaneAxial), 1);
  EXPECT_EQ(left, 7);
  EXPECT_EQ(top, 24);
  EXPECT_EQ(right, 30);
  EXPECT_EQ(bottom, 40);
  EXPECT_FLOAT_EQ(zoom, 2.5f);
  EXPECT_EQ(r->setShowColorCodeMarks(true), 1);
  EXPECT_EQ(r->getShowColorCodeMarks(), 1);
  // Preparing a plane by code makes it current; -1 prepares the current one.
  EXPECT_EQ(r->prepare2Display(-1, kPlaneSagittal), 1);
  EXPECT_EQ(r->getCurrentViewPlane(), kPlaneSagittal);
  EXPECT_EQ(r->prepare2Display(9, -1), 1);  // slice 9 clamped to the last of X = 3
  EXPECT_EQ(image->planeX, 2);
}

TEST(BioAnaDataRnd2DPlane, MarksAndTableKinds) {
  // Value 0x80 with mark 2, and a neighbour with the same value and no mark.
  auto image = makeImage(1, 1, 2, [](int, int, int z) { return z == 0 ? 0x20000080u : 0x80u; });
  // These settings map a value straight to the table entry of the same number, which is why 0x80
  // is expected at entry 0x80 below.
  image->displayMin = 0, image->displayMax = 256, image->level = 0, image->gain = 1.0;
  auto r = makeRenderer(image.get());
  ASSERT_EQ(r->prepare2DisplaySagittal(0), 1);  // 2 x 1: the two words
  EXPECT_EQ(std::memcmp(&r->sagittalPixels[0], &r->sagittalPixels[1], sizeof(RGBQUAD)), 0);
  EXPECT_EQ(std::memcmp(&r->sagittalPixels[0], &r->colorMap.rgbqGray[0x80], sizeof(RGBQUAD)), 0);
  r->showColorCodeMarks = 1;
  ASSERT_EQ(r->prepare2DisplaySagittal(0), 1);
  EXPECT_EQ(std::memcmp(&r->sagittalPixels[0], &r->colorMap.rgbqRamp[2][0x80], sizeof(RGBQUAD)), 0);
  EXPECT_EQ(std::memcmp(&r->sagittalPixels[1], &r->colorMap.rgbqGray[0x80], sizeof(RGBQUAD)), 0);
  // Kind 5 writes nothing: the buffer keeps what it held.
  RGBQUAD before[2];
  std::memcpy(before, r->sagittalPixels.get(), sizeof before);
  r->showFocusScale = 5;
  // The word loses its mark and gets another value, so any fill would change the first pixel. The
  // preparation still returns 1, which therefore does not prove that pixels were written.
  image->get3DPtData()[0] = 0x10;
  ASSERT_EQ(r->prepare2DisplaySagittal(0), 1);
  EXPECT_EQ(std::memcmp(before, r->sagittalPixels.get(), sizeof before), 0);
}

TEST(BioAnaDataRnd2DPlane, WrongPlanesAndMissingWords) {
  auto image = makeImage(3, 4, 5, [](int, int, int) { return 0u; });
  auto r = makeRenderer(image.get());
  Canvas canvas(20, 20);
  CRect window(0, 0, 20, 20);
  int left, top, width, height;
  float zoom;
  Messages messages;
  EXPECT_EQ(r->show2Plane(canvas.dc.GetSafeHdc(), &window, left, top, width, height, zoom, 1, 1, 13), -1);
  EXPECT_EQ(r->prepare2Display(-1, 9), 0);
  EXPECT_EQ(r->showStructImag2DPlane(&canvas.dc, window, 9), -1);
  r->currentViewPlane = 8;
  EXPECT_EQ(r->updateVisiblePlaneDisplay(), 0);
  // Each of the four calls above reports its unknown plane once, though two of them return -1 and
  // two return 0.
  EXPECT_EQ(messages.texts.size(), 4u);
  for (const CString& t : messages.texts) EXPECT_EQ(t, CString("Wrong paint plane"));
  r->currentViewPlane = kPlaneAxial;
  EXPECT_EQ(r->updateVisiblePlaneDisplay(), 1);
  EXPECT_NE(r->axialPixels, nullptr);
  // Updating prepares the current plane and leaves the coronal buffer unmade.
  EXPECT_EQ(r->coronalPixels, nullptr);
  image->shown = 0;
  EXPECT_EQ(r->updateVisiblePlaneDisplay(), 0);
  EXPECT_EQ(r->showStructImag2DPlane(&canvas.dc, window, kPlaneAxial), 0);

  CBioAnaDataqv empty;
  r->bioImage = &empty;
  // An image without words gives 0 through show2Plane but -1 through displayCoronal. The 0 looks
  // the same as a drawn slice 0, so the two results cannot be treated alike.
  EXPECT_EQ(r->show2Plane(canvas.dc.GetSafeHdc(), &window, left, top, width, height, zoom, 1, 1, 10), 0);
  EXPECT_EQ(r->displayCoronal(canvas.dc.GetSafeHdc(), &window, left, top, width, height, zoom, 1, 1), -1);
  r->bioImage = image.get();
  EXPECT_EQ(r->displayAxial(nullptr, &window, left, top, width, height, zoom, 1, 1), -1);
}

TEST(BioAnaDataRnd2DPlane, PreparesAllAndDrawsAtTheStoredGeometry) {
  auto image = makeImage(3, 4, 5, [](int x, int, int) { return x == 1 ? 0xFFFFFFu : 0u; });
  image->planeX = 1, image->planeY = 2, image->planeZ = 3;
  auto r = makeRenderer(image.get());
  ASSERT_EQ(r->prepare2DisplayAll(), 1);
  EXPECT_NE(r->coronalPixels, nullptr);
  EXPECT_NE(r->sagittalPixels, nullptr);
  EXPECT_NE(r->axialPixels, nullptr);
  const RGBQUAD* old = r->axialPixels.get();
  ASSERT_EQ(r->update3PlaneDisplay(true, true), 1);
  EXPECT_NE(r->bmiAxial, nullptr);
  (void)old;
  // The coronal plane at origin (2, 3), zoom 2, without fitting.
  r->highQualityDraw = 0;
  const int c = planeSlot(kPlaneCoronal);
  // The origin and zoom are set by hand, and the empty window passed below shows that drawing uses
  // them as they stand. The 3 x 4 plane covers x from 2 to 7 and y from 3 to 10.
  r->drawLeft[c] = 2, r->drawTop[c] = 3, r->zoomCoronal = 2;
  Canvas canvas(20, 20, RGB(9, 9, 9));
  EXPECT_EQ(r->showStructImag2DPlane(&canvas.dc, CRect(), kPlaneCoronal), 3);
  EXPECT_EQ(canvas.dc.GetPixel(2, 3), RGB(0, 0, 0));
  EXPECT_EQ(canvas.dc.GetPixel(4, 3), RGB(255, 255, 255));  // column x = 1
  EXPECT_EQ(canvas.dc.GetPixel(5, 10), RGB(255, 255, 255));
  EXPECT_EQ(canvas.dc.GetPixel(6, 3), RGB(0, 0, 0));
  EXPECT_EQ(canvas.dc.GetPixel(8, 3), RGB(9, 9, 9));
  EXPECT_EQ(canvas.dc.GetPixel(2, 11), RGB(9, 9, 9));
  // The stored right and bottom edges are exclusive: 2 + 3 * 2 = 8 and 3 + 4 * 2 = 11, the first
  // column and row left untouched.
  EXPECT_EQ(r->drawRight[c], 8);
  EXPECT_EQ(r->drawBottom[c], 11);
}

TEST(BioAnaDataRnd2DPlane, CrossHairReadout) {
  // Each voxel holds x + 10 * y, so the value read back tells which column and row were hit.
  auto image = makeImage(10, 8, 1, [](int x, int y, int) { return UINT32(x + 10 * y); });
  auto r = makeRenderer(image.get());
  Canvas canvas(60, 60, RGB(0, 0, 0));
  EXPECT_EQ(r->drawMousePtrInf(&canvas.dc, CRect(0, 0, 60, 60), CPoint(30, 40), kPlaneCoronal), 1);
  // The vertical line runs through the window at x = 30 (dashed: some of its pixels).
  int onLine = 0;
  for (int y = 0; y < 60; ++y) onLine += canvas.dc.GetPixel(30, y) == RGB(255, 255, 255);
  EXPECT_GT(onLine, 10);
  int x, y, z;
  // Zoom 6 at (0, 6): column 5, row from the top (40 - 6) / 6 = 5, i.e. y = 8 - 1 - 5.
  EXPECT_EQ(r->getVoxel4PtPlane(x, y, z, CRect(0, 0, 60, 60), CPoint(30, 40), kPlaneCoronal), 5 + 20);
  r->bioImage = nullptr;
  EXPECT_EQ(r->drawMousePtrInf(&canvas.dc, CRect(0, 0, 60, 60), CPoint(30, 40), kPlaneCoronal), 0);
}

TEST(BioAnaDataRnd2DPlane, ShowPlaneDrawsItsOverlays) {
  auto image = makeImage(10, 8, 4, [](int, int, int) { return 0u; });
  image->planeX = 6;
  auto r = makeRenderer(image.get());
  r->orientationTextColor = RGB(255, 255, 0);
  // The note list is made for the current plane and its current slice, so both must be set before
  // it is asked for. Otherwise the note would belong to another slice and not be drawn.
  r->currentViewPlane = kPlaneSagittal;
  CDavaredarNoteFaceqv* notes = r->getDavaredarNoteFace();
  ASSERT_NE(notes, nullptr);
  // A solid blue rectangle from (1, 1) to (3, 3).
  auto* note = new CDavaredarNoteItemqv;
  note->add2Pts(CPoint(1, 1), CPoint(3, 3));
  // The pen already held by the note is deleted before the pointer is replaced, or it would leak.
  delete note->m_pPen;
  note->m_pPen = new CPen(PS_SOLID, 1, RGB(0, 0, 255));
  notes->m_arNoteItems.Add(note);
  Canvas canvas(200, 120, RGB(9, 9, 9));
  CRect window(0, 0, 200, 120);
  int left, top, width, height;
  float zoom;
  // Plane 11 is 4 x 8: zoom min(50, 15) = 15, drawn 60 x 120 at (70, 0).
  EXPECT_EQ(r->show2Plane(canvas.dc.GetSafeHdc(), &window, left, top, width, height, zoom, 1, 1, -1), 6);
  EXPECT_EQ(left, 70);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(width, 60);
  EXPECT_EQ(height, 120);
  // The notes of sagittal slice 6, at the plane's origin and zoom.
  // The notes of sagittal slice 6, at the plane's origin and zoom: from (85, 15) to (115, 45).
  EXPECT_EQ(canvas.dc.GetPixel(85, 30), RGB(0, 0, 255));
  EXPECT_EQ(canvas.dc.GetPixel(115, 30), RGB(0, 0, 255));
  EXPECT_EQ(canvas.dc.GetPixel(100, 45), RGB(0, 0, 255));
  EXPECT_NE(canvas.dc.GetPixel(84, 30), RGB(0, 0, 255));
  // Drawn again without the note, for the letters below.
  ASSERT_TRUE(notes->removeNoteAt(0));
  r->show2Plane(canvas.dc.GetSafeHdc(), &window, left, top, width, height, zoom, 1, 1, -1);
  // The letters of the Direct3D arrangement: "A" at the left edge, "P" at the right edge.
  Canvas reference(200, 120, RGB(9, 9, 9));
  int l2, t2, w2, h2;
  float z2;
  // The reference is painted without letters, which are then added by a direct call using the
  // geometry of the first paint. Equal pictures show that show2Plane passes the same position,
  // size and plane.
  r->showOrientation = false;
  r->show2Plane(reference.dc.GetSafeHdc(), &window, l2, t2, w2, h2, z2, 1, 1, -1);
  r->drawImgOrientationDirect3D(reference.dc.GetSafeHdc(), 0, 0, 0, 0, false, 10);  // off: draws nothing
  r->showOrientation = true;
  r->drawImgOrientationDirect3D(reference.dc.GetSafeHdc(), left, top, width, height, false, kPlaneSagittal);
  int differ = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) differ += canvas.dc.GetPixel(x, y) != reference.dc.GetPixel(x, y);
  EXPECT_EQ(differ, 0);
  // Two pictures that both lacked letters would also be equal, so this makes sure that some pixels
  // have the letter colour.
  EXPECT_GT(rendtest::countColour(canvas, 200, 120, RGB(255, 255, 0)), 0);
  // The information text only when it is switched on.
  EXPECT_EQ(r->infoLayoutDlg, nullptr);
  // The layout dialog is created by the first paint after the subject information is switched on;
  // the earlier paints left it null.
  r->setShowSubjectInfo(1);
  r->show2Plane(canvas.dc.GetSafeHdc(), &window, left, top, width, height, zoom, 1, 1, -1);
  EXPECT_NE(r->infoLayoutDlg, nullptr);
}
