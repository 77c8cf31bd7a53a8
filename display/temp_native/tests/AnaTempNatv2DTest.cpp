// The template and native renderer: plane drawing of both volumes against the NumPy reference
// (one zoom in pixels per mm, the native slice chosen by mm), fits, conversions, fiducial
// markers, window lookups, the merged image and the buffers' lifetime.
#include "display/temp_native/AnaTempNatv2D.h"

#include "afxui/DC.h"
#include "anatomy/analysis_temp_native_data/FaceAnaTempNatvData.h"
#include "anatomy/analysis_temp_native_data/tests/TempNativeFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace golden {
#include "display/temp_native/tests/data/TempNativeGoldens.inc"
}  // namespace golden

using testsupport::MessageBoxRecorder;

namespace {

// A memory DC on a bitmap of one colour, read as 0xRRGGBB.
struct Canvas : rendtest::Canvas {
  using rendtest::Canvas::Canvas;
  unsigned rgb(int x, int y) const {
    const COLORREF c = dc.GetPixel(x, y);
    return (unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) | GetBValue(c);
  }
};

CAnaDataqv* goldenVolume(const int* dim, const double* space, const double* origin, const long long* show,
                         long long brightness, double contrast, const unsigned short* words) {
  CAnaDataqv* v = tntest::makeVolume(
      dim[0], dim[1], dim[2], [&](int x, int y, int z) { return words[(x * dim[1] + y) * dim[2] + z]; }, space[0],
      space[1], space[2]);
  v->lftPstBtmMm.centreX = origin[0], v->lftPstBtmMm.centreY = origin[1], v->lftPstBtmMm.centreZ = origin[2];
  v->showMin2D = show[0], v->showMax2D = show[1];
  v->brightness2D = brightness, v->contrast2D = contrast;
  return v;
}

// The golden pair: a 1 mm template and a 0.5 mm native.
struct GoldenPair {
  GoldenPair() {
    using namespace golden;
    pair.templ = tntest::listOf(goldenVolume(kTemplateDim, kTemplateSpace, kTemplateOrigin, kTemplateShow,
                                             kTemplateBrightness, kTemplateContrast, kTemplateWords));
    pair.native = tntest::listOf(goldenVolume(kNativeDim, kNativeSpace, kNativeOrigin, kNativeShow,
                                              kNativeBrightness, kNativeContrast, kNativeWords));
    renderer.pair = &pair;
  }
  CAnaDataqv* templ() { return pair.templ->getAnaData(-1); }
  CAnaDataqv* native() { return pair.native->getAnaData(-1); }
  // Zoom and the screen point of mm 0 of the goldens in every plane.
  void place() {
    renderer.set3PlaneZoom(golden::kZoom);
    for (int k = 0; k < 3; ++k) renderer.originX[k] = golden::kOriginX, renderer.originY[k] = golden::kOriginY;
  }
  CAnaTempNativeDataqv pair;
  CAnaTempNatv2D09File renderer;
};

INT64& sliceOf(CAnaDataqv* v, int plane) { return plane == 10 ? v->planeZ : plane == 11 ? v->planeX : v->planeY; }

COLORREF bgr(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

TEST(AnaTempNatv2D, BothVolumesAreDrawnInSharedMillimetresAsTheReference) {
  for (int highQuality : {1, 0}) {
    for (const golden::DrawCase& c : golden::kDrawCases) {
      SCOPED_TRACE(::testing::Message() << "plane " << c.plane << " template slice " << c.templateSlice
                                        << " high quality " << highQuality);
      GoldenPair g;
      g.place();
      g.renderer.highQuality = highQuality;
      sliceOf(g.templ(), c.plane) = c.templateSlice;
      const INT64 nativeBefore = sliceOf(g.native(), c.plane);
      EXPECT_EQ(g.renderer.shownSlice(g.native(), c.plane), c.nativeSlice);
      Canvas canvas(golden::kWidth, golden::kHeight, bgr(golden::kBackground));
      ASSERT_EQ(g.renderer.showAnaTmpNtv(&canvas.dc, c.plane), 1);
      EXPECT_EQ(g.renderer.getCurrentViewPlane(), c.plane);
      // The smooth drawer enlarges bilinearly; the plain copy repeats every pixel.
      const unsigned* want = highQuality ? c.smoothCanvas : c.canvas;
      int wrong = 0;
      for (int y = 0; y < golden::kHeight; ++y)
        for (int x = 0; x < golden::kWidth; ++x)
          if (canvas.rgb(x, y) != want[y * golden::kWidth + x] && wrong++ < 5)
            ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << canvas.rgb(x, y) << " want "
                          << want[y * golden::kWidth + x];
      EXPECT_EQ(wrong, 0);
      // Each volume remembers the slice drawn: the native the one at the template's millimetres
      // (its own stays when it has none there).
      EXPECT_EQ(sliceOf(g.native(), c.plane), c.nativeSlice >= 0 ? c.nativeSlice : nativeBefore);
      EXPECT_EQ(sliceOf(g.templ(), c.plane), c.templateSlice);
    }
  }
}

TEST(AnaTempNatv2D, ASmoothPictureFollowsColoursRewrittenAtTheSameAddress) {
  // The smooth drawer keys its picture by the address of the slice's colours; a window change
  // rewrites them in place, and the next paint must show what a fresh renderer shows.
  const auto draw = [](GoldenPair& g, Canvas& canvas) {
    g.place();
    g.renderer.highQuality = 1;
    g.templ()->planeZ = 2;
    return g.renderer.showStrImg2FidCnt(0, &canvas.dc, 10);
  };
  GoldenPair g;
  Canvas before(golden::kWidth, golden::kHeight, 0), after(golden::kWidth, golden::kHeight, 0);
  ASSERT_EQ(draw(g, before), 2);
  const RGBQUAD* pixels = g.renderer.planePixels(10, 0);
  g.templ()->showMin2D = 1000, g.templ()->showMax2D = 1500;
  ASSERT_EQ(draw(g, after), 2);
  ASSERT_EQ(g.renderer.planePixels(10, 0), pixels);

  GoldenPair fresh;
  fresh.templ()->showMin2D = 1000, fresh.templ()->showMax2D = 1500;
  Canvas want(golden::kWidth, golden::kHeight, 0);
  ASSERT_EQ(draw(fresh, want), 2);
  int changed = 0, wrong = 0;
  for (int y = 0; y < golden::kHeight; ++y)
    for (int x = 0; x < golden::kWidth; ++x) {
      changed += after.rgb(x, y) != before.rgb(x, y);
      if (after.rgb(x, y) != want.rgb(x, y) && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(changed, golden::kWidth * golden::kHeight / 10);
}

TEST(AnaTempNatv2D, DrawResultsAndRefusals) {
  MessageBoxRecorder boxes;
  GoldenPair g;
  g.place();
  Canvas canvas(8, 8, 0);
  g.templ()->planeZ = 2;
  EXPECT_EQ(g.renderer.showStrImg2FidCnt(0, &canvas.dc, 10), 2);
  EXPECT_EQ(g.renderer.showStrImg2FidCnt(1, &canvas.dc, 10), 2);  // the native slice at the template's mm
  EXPECT_EQ(g.renderer.showStrImg2FidCnt(3, &canvas.dc, 10), 0);  // no third volume
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(g.renderer.showStrImg2FidCnt(0, &canvas.dc, 13), -1);
  EXPECT_EQ(boxes.last(), CString("Wrong paint plane"));
  EXPECT_EQ(g.renderer.getCurrentViewPlane(), 10);
  g.templ()->showSwitchPts();
  EXPECT_EQ(g.renderer.showStrImg2FidCnt(0, &canvas.dc, 11), 0);
  EXPECT_EQ(g.renderer.getCurrentViewPlane(), 11);
  g.templ()->planeZ = 0;  // the native has no slice at mm -2
  EXPECT_EQ(g.renderer.showStrImg2FidCnt(1, &canvas.dc, 10), 0);
  EXPECT_EQ(g.renderer.drawFidCntMriCoronal(0, nullptr), -1);

  EXPECT_EQ(g.renderer.setCurrentViewPlane(13), 0);
  EXPECT_EQ(g.renderer.getCurrentViewPlane(), 10);
  EXPECT_EQ(g.renderer.set3PlaneZoom(0), 0);
  EXPECT_EQ(g.renderer.planeZoom(12), golden::kZoom);

  CAnaTempNatv2D09File empty;
  EXPECT_EQ(empty.showAnaTmpNtv(&canvas.dc, 10), 0);
  EXPECT_EQ(empty.getActData(-1), nullptr);
  EXPECT_EQ(empty.getPixel4Pt(0, 0, 0, -1, 10), -1);
}

TEST(AnaTempNatv2D, SlicesAreClampedAndStoredBackInTheVolume) {
  GoldenPair g;
  struct Case {
    int plane, slice;
    INT64 current, stored;
  };
  // The template is 6 x 5 x 4: slices run to 3 (coronal), 5 (sagittal) and 4 (axial).
  const Case cases[] = {{10, 300, 1, 3}, {10, -7, 1, 0}, {11, 9, 2, 5}, {12, 1, 3, 1}, {12, -1, 2, 2}};
  for (const Case& c : cases) {
    sliceOf(g.templ(), c.plane) = c.current;
    ASSERT_EQ(g.renderer.prepare2Display(g.templ(), c.plane, c.slice), 1);
    EXPECT_EQ(sliceOf(g.templ(), c.plane), c.stored) << c.plane << " " << c.slice;
  }
  // The clamped slice is the one composed: slice 300 of the coronal plane is the last one.
  ASSERT_EQ(g.renderer.prepare2DisplayCoronal(g.templ(), 0, 300), 1);
  const RGBQUAD last = g.renderer.planePixels(10, 0)[0];
  ASSERT_EQ(g.renderer.prepare2DisplayCoronal(g.templ(), 0, 3), 1);
  EXPECT_EQ(std::memcmp(&last, g.renderer.planePixels(10, 0), sizeof last), 0);
  EXPECT_EQ(g.renderer.planeHeader(10, 0)->bmiHeader.biWidth, 6);
  EXPECT_EQ(g.renderer.planeHeader(10, 0)->bmiHeader.biHeight, 5);
  EXPECT_EQ(g.renderer.planeHeader(10, 0)->bmiHeader.biBitCount, 32);
}

TEST(AnaTempNatv2D, AnotherImageSizeFreesEveryBufferBeforeRebuilding) {
  GoldenPair g;
  ASSERT_EQ(g.renderer.prepare2DisplayAxial(g.native(), 0, -1), 1);  // kind 0 holds a 10 x 6 image
  ASSERT_EQ(g.renderer.prepare2DisplaySagittal(g.native(), 1, -1), 1);
  ASSERT_NE(g.renderer.planePixels(11, 1), nullptr);
  ASSERT_EQ(g.renderer.prepare2DisplayAxial(g.templ(), 0, -1), 1);  // 6 x 4 now
  EXPECT_EQ(g.renderer.planePixels(11, 1), nullptr);
  EXPECT_EQ(g.renderer.planeHeader(11, 1), nullptr);
  EXPECT_EQ(g.renderer.planeHeader(12, 0)->bmiHeader.biWidth, 6);
  EXPECT_EQ(g.renderer.planeHeader(12, 0)->bmiHeader.biHeight, 4);
}

TEST(AnaTempNatv2D, WindowLookupsStayInsideTheTable) {
  // A window of no width and extreme contrast map every grey to the table's ends, never past.
  GoldenPair g;
  CAnaDataqv* t = g.templ();
  struct Case {
    long long lo, hi, brightness;
    double contrast;
  };
  const Case cases[] = {{500, 500, 0, 3.0}, {0, 4095, -5000, 1.0}, {0, 10, 4000, 100.0}};
  for (const Case& c : cases) {
    t->showMin2D = c.lo, t->showMax2D = c.hi, t->brightness2D = c.brightness, t->contrast2D = c.contrast;
    ASSERT_EQ(g.renderer.prepare2DisplayCoronal(t, 0, 0), 1);
    const RGBQUAD* px = g.renderer.planePixels(10, 0);
    double scale, offset;
    t->get2DGrayScale256(scale, offset);
    for (int i = 0; i < 30; ++i) {
      const int x = i / 5, y = i % 5;
      const double v = (t->get3DPtData()[(x * 5 + y) * 4] & 0xFFF) * scale + offset;
      const int want = v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v);
      ASSERT_EQ(px[y * 6 + x].rgbRed, want) << c.lo << " " << c.contrast << " voxel " << x << "," << y;
      ASSERT_EQ(px[y * 6 + x].rgbBlue, want);
    }
  }
}

TEST(AnaTempNatv2D, FitsIntoRectangles) {
  GoldenPair g;
  CAnaDataqv* big = tntest::makeVolume(256, 256, 4, [](int, int, int) { return WORD(0); });
  CAnaTempNatv2D09File& r = g.renderer;
  ASSERT_EQ(r.autoFit2Dshow(CRect(0, 0, 200, 100), 1, 1, 10, big), 1);
  EXPECT_DOUBLE_EQ(r.planeZoom(10), 1.0);
  EXPECT_EQ(r.originX[0], 0);
  EXPECT_EQ(r.originY[0], 0);
  EXPECT_EQ(r.endX[0], 256);
  EXPECT_EQ(r.centredInRect, 0);

  ASSERT_EQ(r.autoFit2DShowRectCnt(CRect(0, 0, 400, 300), 1, 12, nullptr), 1);  // the template, 6 x 4 mm
  EXPECT_EQ(r.originX[2], 200);
  EXPECT_EQ(r.originY[2], 150);
  EXPECT_DOUBLE_EQ(r.planeZoom(12), 66.0 + 2.0 / 3.0);
  EXPECT_EQ(r.centredInRect, 1);
  EXPECT_EQ(r.getCurrentViewPlane(), 12);
  // The native fits by its millimetres, 5 x 4 mm: at least one pixel per 0.5 mm voxel.
  ASSERT_EQ(r.autoFit2DShowRectCnt(CRect(0, 0, 400, 300), 1, 10, g.native()), 1);
  EXPECT_DOUBLE_EQ(r.planeZoom(10), 75.0);
  ASSERT_EQ(r.autoFit2DShowRectCnt(CRect(0, 0, 4, 3), 1, 10, g.native()), 1);
  EXPECT_DOUBLE_EQ(r.planeZoom(10), 2.0);
  EXPECT_EQ(r.endX[0], 10);
  // Without zooming the stored zoom stays; an empty plane is refused.
  r.zoom[1] = 3.0;
  ASSERT_EQ(r.autoFit2DShowRectCnt(CRect(0, 0, 400, 300), 0, 11, nullptr), 1);
  EXPECT_DOUBLE_EQ(r.planeZoom(11), 3.0);
  CAnaDataqv empty;
  EXPECT_EQ(r.autoFit2DShowRectCnt(CRect(0, 0, 400, 300), 1, 11, &empty), 0);
  EXPECT_EQ(r.autoFit2DShowRectCnt(CRect(0, 0, 400, 300), 1, 9, nullptr), 0);

  // An extent fit leaves the volume's sizes alone.
  ASSERT_EQ(r.autofit2DShowX(CRect(0, 0, 100, 100), 20, 10, 5, 0, 0, 0, 10, g.templ()), 1);
  EXPECT_DOUBLE_EQ(r.planeZoom(10), 5.0);
  EXPECT_EQ(g.templ()->dimX, 6);
  EXPECT_EQ(r.autofit2DShowX(CRect(0, 0, 100, 100), 0, 10, 5, 0, 0, 0, 10, g.templ()), 0);
  // The offsets (4 and 3 mm of 1 mm voxels) move the origin by 4 and 3 pixels, not zoomed.
  ASSERT_EQ(r.autofit2DShowX(CRect(0, 0, 100, 100), 20, 10, 5, 4, 3, 0, 10, g.templ()), 1);
  EXPECT_EQ(r.originX[0], 4);
  EXPECT_EQ(r.originY[0], 28);
  EXPECT_EQ(r.endX[0], 104);
  EXPECT_EQ(r.endY[0], 78);
  delete big;
}

TEST(AnaTempNatv2D, ConversionsBetweenScreenMillimetresAndVoxels) {
  GoldenPair g;
  g.place();
  CAnaTempNatv2D09File& r = g.renderer;
  int px, py, slice;
  ASSERT_EQ(r.fidCntPtMm2ImgPixelZoom(10, -2.0, -0.5, 1.0, px, py, slice), 1);
  EXPECT_EQ(px, 16);
  EXPECT_EQ(py, 22);
  EXPECT_EQ(slice, 3);
  ASSERT_EQ(r.fidCntPtMm2ImgPixel_NoZoom(12, -2.0, 1.0, -0.5, px, py, slice), 1);
  EXPECT_EQ(px, 22);
  EXPECT_EQ(py, 20);
  EXPECT_EQ(slice, 3);  // (1 - -2.5) / 1, truncated
  MessageBoxRecorder boxes;
  EXPECT_EQ(r.fidCntPtMm2ImgPixelZoom(9, 1, 1, 1, px, py, slice), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong paint plane"));
  EXPECT_EQ(px, 0);

  INT64 vx, vy, vz;
  ASSERT_EQ(r.fidCntPtMm2ImgVoxel(-1.6, 0.7, -2.0, vx, vy, vz), 1);
  double x, y, z;
  ASSERT_EQ(r.imgVoxel2fidCntPtMm(vx, vy, vz, x, y, z), 1);
  EXPECT_DOUBLE_EQ(x, -2.0);
  EXPECT_DOUBLE_EQ(y, 0.5);
  EXPECT_DOUBLE_EQ(z, -2.0);

  // A screen point to the voxel under it; the image of the coronal plane starts at (12, 30).
  g.templ()->planeZ = 2;
  ASSERT_EQ(r.mousePt2ImgVxlFidCnt(CPoint(12 + 4 * 5 + 3, 30 - 1), 10, vx, vy, vz), 1);
  EXPECT_EQ(vx, 5);
  EXPECT_EQ(vy, 0);
  EXPECT_EQ(vz, 2);
  EXPECT_EQ(r.mousePt2ImgVxlFidCnt(CPoint(11, 29), 10, vx, vy, vz), 0);  // one pixel left of the image
  EXPECT_EQ(r.mousePt2ImgVxlFidCnt(CPoint(12 + 24, 29), 10, vx, vy, vz), 0);
  r.activeKind = 1;  // the native: 2 pixels per voxel, its image from (16, 26)
  ASSERT_EQ(r.mousePt2ImgVxlFidCnt(CPoint(16 + 7, 26 - 3), 10, vx, vy, vz), 1);
  EXPECT_EQ(vx, 3);
  EXPECT_EQ(vy, 1);
  EXPECT_EQ(vz, 2);  // the native slice at the template's mm

  r.activeKind = 0;
  EXPECT_EQ(r.getPixel4Pt(5, 4, 0, 3, 10), golden::kTemplateWords[(5 * 5 + 4) * 4 + 3] & 0xFFF);
  EXPECT_EQ(r.getPixel4Pt(3, 1, 0, 2, 11), golden::kTemplateWords[(2 * 5 + 1) * 4 + 3] & 0xFFF);
  EXPECT_EQ(r.getPixel4Pt(1, 3, 0, 4, 12), golden::kTemplateWords[(1 * 5 + 4) * 4 + 3] & 0xFFF);
  EXPECT_EQ(r.getPixel4Pt(6, 0, 0, 0, 10), 0);
  EXPECT_EQ(r.getPixel4Pt(0, 0, 0, 0, 13), -1);

  g.templ()->showMin2D = 100, g.templ()->showMax2D = 301;
  EXPECT_EQ(r.getViewPoint(1), 200);
  EXPECT_EQ(r.getViewRange(1), 201);
  CAnaTempNativeDataqv bare;
  CAnaTempNatv2D09File other;
  EXPECT_EQ(other.getViewPoint(1), -1);
  other.pair = &bare;
  EXPECT_EQ(other.getViewRange(0), -2);
  bare.native = new CFaceAnaDataqv;
  EXPECT_EQ(other.getViewRange(0), -3);
}

TEST(AnaTempNatv2D, FiducialsAreDrawnWhereTheirMillimetresAreAndNearTheShownSlice) {
  GoldenPair g;
  g.place();
  g.templ()->planeZ = 2;
  // Template voxel (1, 2, 2): mm (-2, -0.5) is screen (16, 22). Native voxel (4, 3, 2): mm (0, 0),
  // screen (24, 20); native voxel (6, 5, 4): mm (1, 1), screen (28, 16). The native shows slice 2
  // at the template's slice 2.
  const auto set = [](CFiducialqv& f, int which, double x, double y, double z, int size) {
    CFiduciaryPtqv& p = f.fidPt[which];
    p.setFidPtPosition(x, y, z);
    if (!p.isSet) p.isSet = 1, ++f.totalFidPts;
    p.size2D = size;
    p.ptShape = 0;  // a square
    p.overlap2D = 0;
  };
  CFiducialqv& tf = g.templ()->fiducialsVoxel;
  set(tf, CFiducial::kNasion, 1, 2, 2, 3);
  CFiducialqv& nf = g.native()->fiducialsVoxel;
  set(nf, CFiducial::kLeft, 4, 3, 2, 1);
  set(nf, CFiducial::kInion, 6, 5, 4, 1);  // two native slices away

  Canvas canvas(48, 40, 0);
  EXPECT_EQ(g.renderer.showAnaVoxelFids2FidCnt(&canvas.dc, g.templ(), 10), 1);
  EXPECT_EQ(g.renderer.showAnaVoxelFids2FidCnt(&canvas.dc, g.native(), 10), 1);
  for (int y = 21; y <= 23; ++y)
    for (int x = 15; x <= 17; ++x) EXPECT_EQ(canvas.dc.GetPixel(x, y), COLORREF(0xFF0000)) << x << "," << y;
  EXPECT_EQ(canvas.dc.GetPixel(18, 22), COLORREF(0));
  EXPECT_EQ(canvas.dc.GetPixel(24, 20), COLORREF(0x00FF00));
  EXPECT_EQ(canvas.dc.GetPixel(28, 16), COLORREF(0));  // the inion is not drawn

  // Marked to show on all slices, it is.
  nf.fidPt[CFiducial::kInion].overlap2D = 1;
  EXPECT_EQ(g.renderer.showAnaVoxelFids2FidCnt(&canvas.dc, g.native(), 10), 1);
  EXPECT_EQ(canvas.dc.GetPixel(28, 16), COLORREF(0xFFFF00));

  // Scrolling the template moves the native's slice with it: at template slice 3 (mm 1) the
  // native shows slice 4, so the left ear two slices away is gone and the inion is there.
  Canvas next(48, 40, 0);
  g.templ()->planeZ = 3;
  nf.fidPt[CFiducial::kInion].overlap2D = 0;
  EXPECT_EQ(g.renderer.showAnaVoxelFids2FidCnt(&next.dc, g.native(), 10), 1);
  EXPECT_EQ(next.dc.GetPixel(24, 20), COLORREF(0));
  EXPECT_EQ(next.dc.GetPixel(28, 16), COLORREF(0xFFFF00));

  // Shape 1 is a filled ellipse from (x - s / 2, y - s / 2) to (x + s, y + s): size 4 at the left
  // ear's screen point (24, 20) fills (22, 18) to (28, 24), edges excluded.
  nf.fidPt[CFiducial::kLeft].ptShape = 1;
  nf.fidPt[CFiducial::kLeft].size2D = 4;
  g.templ()->planeZ = 2;
  Canvas dot(48, 40, 0);
  g.renderer.activeKind = CAnaTempNatv2D::kNative;
  EXPECT_EQ(g.renderer.drawAnaVoxelFidPts2FidCnt(&dot.dc, &nf.fidPt[CFiducial::kLeft], 0x00FF00, 10), 1);
  g.renderer.activeKind = CAnaTempNatv2D::kTemplate;
  EXPECT_EQ(dot.dc.GetPixel(25, 21), COLORREF(0x00FF00));
  EXPECT_EQ(dot.dc.GetPixel(26, 22), COLORREF(0x00FF00));
  EXPECT_EQ(dot.dc.GetPixel(28, 21), COLORREF(0));
  EXPECT_EQ(dot.dc.GetPixel(21, 21), COLORREF(0));

  CAnaDataqv none;
  EXPECT_EQ(g.renderer.showAnaVoxelFids2FidCnt(&next.dc, &none, 10), 0);
  EXPECT_EQ(g.renderer.showAnaVoxelFids2FidCnt(nullptr, g.templ(), 10), 0);
}

TEST(AnaTempNatv2D, MergedImageAveragesTheNativeIntoTheTemplate) {
  const RGBQUAD red{0, 0, 255, 0}, blue{255, 0, 0, 0};
  const RGBQUAD mixed = CAnaTempNatv2D06MergTmpNtv::combineColorTmpNtv(red, blue, 1, 0);
  EXPECT_EQ(mixed.rgbRed, 128);
  EXPECT_EQ(mixed.rgbGreen, 0);
  EXPECT_EQ(mixed.rgbBlue, 128);
  EXPECT_EQ(mixed.rgbReserved, 0);

  // A 2 mm native of one bright voxel over a 1 mm template: the four template pixels it covers
  // are averaged, the others keep the template's grey.
  CAnaTempNativeDataqv pair;
  CAnaDataqv* t = tntest::makeVolume(4, 4, 1, [](int, int, int) { return WORD(0); });
  CAnaDataqv* n = tntest::makeVolume(1, 1, 1, [](int, int, int) { return WORD(4095); }, 2, 2, 2);
  t->showMin2D = n->showMin2D = 0;
  t->showMax2D = n->showMax2D = 256;
  t->brightness2D = n->brightness2D = 0;
  t->contrast2D = n->contrast2D = 1;
  n->lftPstBtmMm.centreX = 1, n->lftPstBtmMm.centreY = 2;
  pair.templ = tntest::listOf(t);
  pair.native = tntest::listOf(n);
  CAnaTempNatv2D09File r;
  r.pair = &pair;
  r.focusScale = 1;
  ASSERT_EQ(r.mergeAnaTmpNtv(t, n, 10), 1);
  EXPECT_EQ(r.focusScale, 0);
  const CMBitmapx& m = r.mergeBitmaps[0][CAnaTempNatv2D::kMerged];
  ASSERT_EQ(m.width, 4);
  ASSERT_EQ(m.height, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const DWORD want = x >= 1 && x <= 2 && y >= 2 ? 0x800000 : 0;  // red 255 over black: 128
      EXPECT_EQ(m.pixels[y * 4 + x] & 0xFFFFFF, want) << x << "," << y;
    }
  EXPECT_EQ(r.mergeAnaTmpNtv(t, nullptr, 10), 0);
}
