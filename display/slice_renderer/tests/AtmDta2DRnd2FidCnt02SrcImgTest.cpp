// Tests of the source-image overlay: the cells over each plane against the golden pictures,
// the merge-window overlay, placement and size of cells, results, and the colour combiners.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt02SrcImg.h"

#include "display/slice_renderer/tests/SourceFixture.h"

using rendtest::Canvas;
using srctest::expectWithinOnePixel;
using srctest::goldenImage;
using srctest::goldenVolume;

namespace {

constexpr COLORREF kBackground = RGB(1, 2, 3);

// Bounding box of the pixels of one colour; false when there are none.
bool boxOf(CDC& dc, int w, int h, COLORREF colour, CRect& box) {
  bool any = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (dc.GetPixel(x, y) != colour) continue;
      if (!any) box = CRect(x, y, x + 1, y + 1);
      box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
      any = true;
    }
  return any;
}

// A volume of 1 mm voxels with its corner at 0 mm, and a one-value image of cells of `step` mm.
struct SmallScene {
  SmallScene(int gx, int gy, int gz, double step, double value = 1.0) {
    volume = rendtest::makeVolume(40, 40, 40, [](int, int, int) { return WORD(100); });
    volume->showMin2D = 0, volume->showMax2D = 256, volume->brightness2D = 0, volume->contrast2D = 1.0;
    image = std::make_unique<CVolumSourcImagqv>();
    double* data = new double[gx * gy * gz];
    for (int i = 0; i < gx * gy * gz; ++i) data[i] = value;
    image->setSamTimVxlData(1, gx, gy, gz, 1, data);
    image->stepX = image->stepY = image->stepZ = step;
    image->colorMode = 1, image->cutPos[0] = 0.5, image->cutNeg[0] = -0.5;
    image->colorActive = RGB(250, 0, 0);
    r.attachAnaData(volume.get());
    for (int k = 0; k < 3; ++k) r.imgLeft[k] = 10, r.imgTop[k] = 150;
  }
  std::unique_ptr<CAnaDataqv> volume;
  std::unique_ptr<CVolumSourcImagqv> image;
  CAtmDta2DRnd2FidCnt02SrcImg r;
};

}  // namespace

TEST(AtmDta2DRnd2FidCnt02SrcImg, CellsOverEachPlaneMatchTheGoldenPictureWithinOnePixel) {
  for (const golden::SourceCase& c : golden::kSourceCases) {
    auto v = goldenVolume();
    auto image = goldenImage();
    CAtmDta2DRnd2FidCnt02SrcImg r;
    r.attachAnaData(v.get());
    srctest::place(r);
    Canvas canvas(golden::kCanvasW, golden::kCanvasH, kBackground);
    ASSERT_EQ(r.showSam_OverMri(&canvas.dc, image.get(), c.plane), 1);
    EXPECT_EQ(r.getCurrentViewPlane(), c.plane);
    expectWithinOnePixel(canvas.dc, c.over, kBackground, c.plane == 10 ? "coronal" : c.plane == 11 ? "sagittal" : "axial");
  }
}

TEST(AtmDta2DRnd2FidCnt02SrcImg, MergeWindowOverlayDrawsOnlyCellsHoldingAVoxelInsideTheWindow) {
  for (const golden::SourceCase& c : golden::kSourceCases) {
    auto v = goldenVolume();
    v->showMin2D = golden::kMergeMin, v->showMax2D = golden::kMergeMax;
    auto image = goldenImage();
    CAtmDta2DRnd2FidCnt02SrcImg r;
    r.attachAnaData(v.get());
    srctest::place(r);
    Canvas canvas(golden::kCanvasW, golden::kCanvasH, kBackground);
    ASSERT_EQ(r.showSam_MergMri(&canvas.dc, image.get(), c.plane), 1);
    expectWithinOnePixel(canvas.dc, c.mergOver, kBackground, c.plane == 10 ? "coronal" : c.plane == 11 ? "sagittal" : "axial");
  }
}

TEST(AtmDta2DRnd2FidCnt02SrcImg, CellsAreStepOverSpacingTimesZoomApartAndOnePixelLarger) {
  // Zoom 2, 1 mm voxels, 5 mm cells: 2 x 2 coloured cells make one square of 10 + 11 pixels,
  // standing on the grid origin and reaching up and to the right.
  SmallScene s(2, 2, 1, 5.0);
  s.r.zoomCoronal = 2;
  Canvas canvas(200, 200, kBackground);
  ASSERT_EQ(s.r.showSam_OverMri(&canvas.dc, s.image.get(), kPlaneCoronal), 1);
  CRect box;
  ASSERT_TRUE(boxOf(canvas.dc, 200, 200, RGB(250, 0, 0), box));
  // Grid origin at 0 mm: window point (10, 150).
  EXPECT_EQ(box, CRect(10, 130, 31, 151));
}

TEST(AtmDta2DRnd2FidCnt02SrcImg, FixedIndexIsTruncatedTowardZero) {
  struct Case {
    double originZ;  // the slice lies at 0 mm
    bool drawn;
  };
  // Half a step (2 of 4 mm) below the grid origin gives index 0; a full step gives -1.
  const Case cases[] = {{2.0, true}, {4.0, false}, {-3.9, true}, {-4.0, false}};
  for (const Case& c : cases) {
    SmallScene s(2, 2, 1, 4.0);
    s.image->originSphere.centreZ = c.originZ;
    s.volume->planeZ = 0;
    Canvas canvas(200, 200, kBackground);
    ASSERT_EQ(s.r.showSam_OverMri(&canvas.dc, s.image.get(), kPlaneCoronal), 1);
    CRect box;
    EXPECT_EQ(boxOf(canvas.dc, 200, 200, RGB(250, 0, 0), box), c.drawn) << c.originZ;
  }
}

TEST(AtmDta2DRnd2FidCnt02SrcImg, ResultsForMissingDataPlanesAndWindows) {
  SmallScene s(2, 2, 2, 5.0);
  Canvas canvas(200, 200, kBackground);
  CAtmDta2DRnd2FidCnt02SrcImg bare;
  EXPECT_EQ(s.r.showSam_OverMri(&canvas.dc, nullptr, 10), 0);
  EXPECT_EQ(s.r.showSam_MergMri(&canvas.dc, nullptr, 10), 0);
  EXPECT_EQ(bare.showSam_OverMri(&canvas.dc, s.image.get(), 10), 0);
  EXPECT_EQ(bare.showSam_MergMri(&canvas.dc, s.image.get(), 10), 0);
  // Another plane code is refused and not stored.
  s.r.setCurrentViewPlane(kPlaneAxial);
  for (int bad : {0, 9, 13, -2}) {
    EXPECT_EQ(s.r.showSam_OverMri(&canvas.dc, s.image.get(), bad), 0) << bad;
    EXPECT_EQ(s.r.showSam_MergMri(&canvas.dc, s.image.get(), bad), 0) << bad;
    EXPECT_EQ(s.r.getCurrentViewPlane(), kPlaneAxial) << bad;
  }
  // -1 is the current plane; a valid code becomes current.
  EXPECT_EQ(s.r.showSam_OverMri(&canvas.dc, s.image.get(), -1), 1);
  EXPECT_EQ(s.r.getCurrentViewPlane(), kPlaneAxial);
  EXPECT_EQ(s.r.showSam_OverMri(&canvas.dc, s.image.get(), kPlaneSagittal), 1);
  EXPECT_EQ(s.r.getCurrentViewPlane(), kPlaneSagittal);
  // A slice past the grid draws nothing and succeeds.
  Canvas clean(200, 200, kBackground);
  s.volume->planeZ = 30;
  CRect box;
  EXPECT_EQ(s.r.showSam_OverMri(&clean.dc, s.image.get(), kPlaneCoronal), 1);
  EXPECT_EQ(s.r.showSam_MergMri(&clean.dc, s.image.get(), kPlaneCoronal), 1);
  EXPECT_FALSE(boxOf(clean.dc, 200, 200, RGB(250, 0, 0), box));
  // A window of 0 to 0 holds no grey strictly inside it.
  s.volume->planeZ = 2;
  s.volume->showMin2D = s.volume->showMax2D = 0;
  EXPECT_EQ(s.r.showSam_MergMri(&clean.dc, s.image.get(), kPlaneCoronal), 1);
  EXPECT_FALSE(boxOf(clean.dc, 200, 200, RGB(250, 0, 0), box));
  // The same slice with a window around the voxels' grey draws.
  s.volume->showMin2D = 99, s.volume->showMax2D = 101;
  EXPECT_EQ(s.r.showSam_MergMri(&clean.dc, s.image.get(), kPlaneCoronal), 1);
  EXPECT_TRUE(boxOf(clean.dc, 200, 200, RGB(250, 0, 0), box));
}

TEST(AtmDta2DRnd2FidCnt02SrcImg, AbsurdStepsAndZoomsDrawNothingWrongAndSucceed) {
  struct Case {
    double step, zoom;
  };
  const Case cases[] = {{1e300, 1}, {1e-300, 1}, {5, 1e300}, {0, 1}, {-5, 1}};
  for (const Case& c : cases) {
    SmallScene s(2, 2, 2, c.step);
    s.r.zoomCoronal = c.zoom;
    Canvas canvas(50, 50, kBackground);
    EXPECT_EQ(s.r.showSam_OverMri(&canvas.dc, s.image.get(), kPlaneCoronal), 1) << c.step << " " << c.zoom;
    EXPECT_EQ(s.r.showSam_MergMri(&canvas.dc, s.image.get(), kPlaneCoronal), 1) << c.step << " " << c.zoom;
  }
}

TEST(AtmDta2DRnd2FidCnt02SrcImg, ColourCombinersTakeTheSourceInsideTheColouringWindow) {
  CAtmDta2DRnd2FidCnt02SrcImg r;
  const COLORREF source = RGB(0x11, 0x22, 0x33);
  struct Case {
    int grey;
    bool source;
  };
  const Case cases[] = {{8, false}, {9, true}, {100, true}, {253, true}, {254, false}};
  for (const Case& c : cases) {
    const COLORREF mri = RGB(c.grey, 0x44, 0x55);
    EXPECT_EQ(r.combineColorrf(source, mri, 0, 0), c.source ? 0x00112233u : mri) << c.grey;
    RGBQUAD q{0x55, 0x44, static_cast<BYTE>(c.grey), 0xFF};
    const RGBQUAD got = r.combineRGBQ(source, q, 0, 0);
    if (c.source) {
      EXPECT_EQ(got.rgbRed, 0x11) << c.grey;
      EXPECT_EQ(got.rgbGreen, 0x22) << c.grey;
      EXPECT_EQ(got.rgbBlue, 0x33) << c.grey;
      EXPECT_EQ(got.rgbReserved, 0) << c.grey;
    } else {
      EXPECT_EQ(std::memcmp(&got, &q, sizeof q), 0) << c.grey;
    }
  }
}

TEST(AtmDta2DRnd2FidCnt02SrcImg, SettingsStartAsTheRecordExpects) {
  CAtmDta2DRnd2FidCnt02SrcImg r;
  EXPECT_EQ(r.getShowSam2D(), 1);
  EXPECT_EQ(r.samSetting, 0.9);
  EXPECT_EQ(r.colourGreyLow, 9);
  EXPECT_EQ(r.colourGreyHigh, 253);
  EXPECT_EQ(r.getSamFile(), nullptr);
  EXPECT_EQ(r.mergeMriSam, 1);
  EXPECT_EQ(r.setShowSam2D(false), 0);
  EXPECT_EQ(r.getShowSam2D(), 0);
}
