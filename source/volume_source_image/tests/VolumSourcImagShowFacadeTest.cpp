/*
 * Checks how several volume images are coloured, overlaid, placed and drawn through one facade,
 * and how the colour windows and the name editor behave around it. Small helpers build images with
 * one constant value and hand them to the facade, after which the tests change the images directly
 * through samFiles. Adding an image makes it the current one, so a test that needs another must
 * set crntSamFileID after its last add. Drawing is checked by reading single pixels from a canvas
 * or a rendered window, where RGB(1, 2, 3) marks canvas that was not painted.
 */
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/DlgSrcImagColorScaleBar.h"
#include "source/volume_source_image/DlgSrcImagEditor.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_image/tests/ShowFixture.h"

#include "testsupport/TestSupport.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/MouseInput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An image of 2 x 2 x 2 voxels, one value each, step 1, shown in the one-colour scheme with
// colorOne red at voxel value 1 and nothing elsewhere (two-colour scheme).
CVolumSourcImagqv* image(COLORREF active, double value = 1.0, const char* name = "img") {
  // The image is created with a raw new and passed on to the facade by the tests; no test deletes
  // it.
  auto* m = new CVolumSourcImagqv;
  double* data = new double[8];
  std::fill(data, data + 8, value);
  m->setSamTimVxlData(1, 2, 2, 2, 1, data);
  m->stepX = m->stepY = m->stepZ = 1;
  m->colorMode = 1;
  // The default value 1 lies above the cut of 0.5, so the image shows its colour at all 8 voxels
  // without further settings.
  m->cutPos[0] = 0.5;
  m->cutNeg[0] = -0.5;
  // Both colour fields get the same colour, so a test does not depend on which of the two a
  // drawing path reads.
  m->colorActive = static_cast<int>(active);
  m->colorOne = static_cast<int>(active);
  m->samName = name;
  return m;
}

// The ASSERT is why this helper returns void, and on failure it leaves only the helper: the
// calling test goes on and would then index samFiles without the image.
void add(CFaceVolumSourceImageqv& face, CVolumSourcImagqv* m) { ASSERT_GT(face.addSam3Dqv(m, false), 0); }

}  // namespace

// The expected reds follow from 200 in the first image: averaged with an outside image (200 + 0) /
// 2 = 100, averaged with 100 it is 150, and the sums 200 + 200 and 200 + 128 stop at 255.
TEST(VolumSourcImagShowFacade, PointColourFromSeveralImages) {
  const double inside[3] = {0.5, 0.5, 0.5};
  const double onlyFirst[3] = {-1.0, 0.5, 0.5};
  struct Case {
    int source;
    int average;
    COLORREF second;
    const double* point;
    float red;
  } cases[] = {
      // The point lies outside the second image: that image still counts, with 0.
      {1, 1, RGB(200, 0, 0), onlyFirst, 100.0f},
      {1, 0, RGB(200, 0, 0), onlyFirst, 200.0f},
      // Added colours are limited to 255 in every form.
      {1, 0, RGB(200, 0, 0), inside, 255.0f},
      {1, 0, RGB(128, 0, 0), inside, 255.0f},
      {1, 1, RGB(100, 0, 0), inside, 150.0f},
  };
  for (const Case& c : cases) {
    CFaceVolumSourceImageqv face;
    add(face, image(RGB(200, 0, 0)));
    add(face, image(c.second));
    // The second image covers x 0 .. 2, so the point at x -1 lies in the first image alone, and
    // the point at 0.5 lies in both.
    face.samFiles[1]->originSphere.centreX = 0;
    face.samFiles[0]->originSphere.centreX = -1;  // the first image reaches x -1 .. 1
    face.colorSource = c.source;
    face.averageColors = c.average;
    float f[3] = {9, 9, 9};
    ASSERT_EQ(face.getSamPtColorF(c.point, f), 1);
    EXPECT_EQ(f[0], c.red) << "source " << c.source << " average " << c.average;
    // The float, integer and reference forms must agree, so a change in the rule for one of them
    // has to be made in the others too.
    uint32_t dw[3];
    ASSERT_EQ(face.getSamPtColorDW(c.point, dw), 1);
    EXPECT_EQ(dw[0], static_cast<uint32_t>(c.red));
    float r = 0, g = 0, b = 0;
    ASSERT_EQ(face.getSamPtColorFX(c.point, r, g, b), 1);
    EXPECT_EQ(r, c.red);
  }
}

TEST(VolumSourcImagShowFacade, ColourSourcesChooseTheImagesThatCount) {
  const double p[3] = {0.5, 0.5, 0.5};
  CFaceVolumSourceImageqv face;
  add(face, image(RGB(100, 0, 0)));
  add(face, image(RGB(0, 100, 0)));
  face.samFiles[1]->shown = 0;
  face.averageColors = 1;
  float f[3];
  // Two images count and the hidden one adds black, so red is 100 / 2 = 50 and green stays 0. With
  // source 1 the hidden image leaves the divisor as well, and red is 100 again.
  face.colorSource = 2;  // a hidden image counts as well, with no colour of its own
  ASSERT_EQ(face.getSamPtColorF(p, f), 1);
  EXPECT_EQ(f[0], 50.0f);
  EXPECT_EQ(f[1], 0.0f);
  face.colorSource = 1;
  ASSERT_EQ(face.getSamPtColorF(p, f), 1);
  EXPECT_EQ(f[0], 100.0f);
  face.colorSource = 0;  // the current image only, whether shown or not
  // Image 1 is hidden and green, so a red of 0 shows that the current image was used and not the
  // visible one.
  face.crntSamFileID = 1;
  face.getSamPtColorF(p, f);
  EXPECT_EQ(f[0], 0.0f);
  face.colorSource = 7;
  EXPECT_EQ(face.getSamPtColorF(p, f), 0);
  CFaceVolumSourceImageqv empty;
  EXPECT_EQ(empty.getSamPtColorF(p, f), 0);
  double range[3];
  EXPECT_EQ(empty.getSamColorRange(range), 0);
  EXPECT_EQ(face.getSamColorRange(range), 1);
  EXPECT_EQ(range[1], 255);
}

TEST(VolumSourcImagShowFacade, OriginAndRotation) {
  CFaceVolumSourceImageqv face;
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(face.getSamOrigin(x, y, z, -1, true), 0);
  add(face, image(RGB(1, 0, 0)));
  face.samFiles[0]->originSphere.centreX = 4;
  // An index beyond the list is brought back to the last image, here 0, and the corrected index is
  // stored in the facade.
  face.crntSamFileID = 5;
  // With one image the common origin follows it.
  EXPECT_EQ(face.getSamOrigin(x, y, z, -1, true), 1);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(face.crntSamFileID, 0);
  add(face, image(RGB(2, 0, 0)));
  x = y = z = 77;
  // The answer is 1 even though there is no image 3, so the return value does not tell whether x,
  // y and z were written. The 77 makes that visible.
  EXPECT_EQ(face.getSamOrigin(x, y, z, 3, false), 1);
  EXPECT_EQ(x, 77) << "another index leaves the outputs";
  // Index -1 stands for the current image, which is image 1 since it was added last. With the last
  // argument true the origin goes to both images and to the common origin.
  EXPECT_EQ(face.setSamOrigin(1, 2, 3, -1, false), 1);
  EXPECT_EQ(face.samFiles[1]->originSphere.centreY, 2);
  EXPECT_EQ(face.samFiles[0]->originSphere.centreY, 0);
  EXPECT_EQ(face.setSamOrigin(5, 6, 7, -1, true), 1);
  EXPECT_EQ(face.samFiles[0]->originSphere.centreZ, 7);
  EXPECT_EQ(face.commonOrigin.centreX, 5);
  // Rotation answers 0 even when it changed something.
  EXPECT_EQ(face.setSamRotation(0.1, 0.2, 0.3, 0, false), 0);
  EXPECT_EQ(face.samFiles[0]->rotationSphere.centreY, 0.2);
  // There is no image 50, yet the answer is the same 0 as for a successful call. The 0.2 read back
  // below shows that the 9s went nowhere.
  EXPECT_EQ(face.setSamRotation(9, 9, 9, 50, false), 0);
  EXPECT_EQ(face.getSamRotation(x, y, z, 0, false), 0);
  EXPECT_EQ(y, 0.2);
  face.setSamRotation(1, 1, 1, -1, true);
  EXPECT_EQ(face.samFiles[1]->rotationSphere.centreX, 1);
  EXPECT_EQ(face.commonRotation.centreZ, 1);
}

TEST(VolumSourcImagShowFacade, SettingsToOneOrAllImages) {
  CFaceVolumSourceImageqv face;
  // Without images the setters answer 0, while the facade's own switch for showing images is
  // already on.
  EXPECT_EQ(face.getShowSamFace3D(), 1);
  EXPECT_EQ(face.setShowMaxLimits(1, -1, 1), 0);
  EXPECT_EQ(face.setShowAllSam(0), 0);
  EXPECT_EQ(face.getShowFiducialPt(), 0);
  EXPECT_EQ(face.getSamDimensionRange(), 0.0);
  for (int i = 0; i < 2; ++i) {
    add(face, image(RGB(1, 0, 0)));
    face.samFiles[i]->compMax[0] = 10;
    face.samFiles[i]->compMin[0] = -10;
    face.samFiles[i]->cutPos[0] = 2;
    face.samFiles[i]->cutNeg[0] = -2;
  }
  // The wanted limits of 100 and -100 are cut to the data range of 10 and -10. The last argument 1
  // applies them to both images.
  EXPECT_EQ(face.setShowMaxLimits(100, -100, 1), 1);
  EXPECT_EQ(face.samFiles[0]->showHigh[0], 10);
  EXPECT_EQ(face.samFiles[1]->showLow[0], -10);
  // Limits of 0 are too small: they are raised to the cuts, 2 and -2. A display limit thus stays
  // between the cut and the extreme of the data.
  EXPECT_EQ(face.setShowMaxLimits(0, 0, 0), 1);
  EXPECT_EQ(face.samFiles[1]->showHigh[0], 2) << "the current image only";
  EXPECT_EQ(face.samFiles[1]->showLow[0], -2);
  EXPECT_EQ(face.samFiles[0]->showHigh[0], 10);
  // The answer follows the flag that was set and is no sign of success: setting 0 answers 0,
  // setting 1 answers 1.
  EXPECT_EQ(face.setShowFiducialPt(0, true), 0);
  EXPECT_EQ(face.samFiles[0]->showFiducialPt, 0);
  EXPECT_EQ(face.setShowFiducialPt(1, false), 1);
  EXPECT_EQ(face.getShowFiducialPt(), 1);
  EXPECT_EQ(face.samFiles[0]->showFiducialPt, 0);
  EXPECT_EQ(face.getTotalSamFilesShowed(), 2);
  face.samFiles[0]->shown = 0;
  EXPECT_EQ(face.getTotalSamFilesShowed(), 1);
  // The facade's switch overrules the images' own flags: image 1 is still marked as shown, but the
  // count drops to 0.
  face.setShowSamFace3D(0);
  EXPECT_EQ(face.getTotalSamFilesShowed(), 0);
  EXPECT_EQ(face.setShowAllSam(1), 1);
  EXPECT_EQ(face.samFiles[0]->shown, 1);
  EXPECT_EQ(face.setSamColorOutput(0), 1);
  EXPECT_EQ(face.averageColors, 0);
  EXPECT_EQ(face.setSelectRegionHide(true, false), 1);
  EXPECT_EQ(face.samFiles[0]->hideSelectRegion, 0);
  EXPECT_EQ(face.samFiles[1]->hideSelectRegion, 1);
  // The dimension range is a full extent, twice the half extent: 2 * 20 = 40.
  face.samFiles[1]->meanHalfExtent = 20;
  EXPECT_EQ(face.getSamDimensionRange(), 40.0);
  EXPECT_EQ(face.autofocusAllImgCrntSlice(), 1);
  for (int i = 0; i < 2; ++i) {
    // Autofocus puts the positive cut at half of the maximum it has found and the upper display
    // limit at the maximum itself.
    EXPECT_EQ(face.samFiles[i]->cutPos[0], 0.5 * face.samFiles[i]->compMax[0]);
    EXPECT_EQ(face.samFiles[i]->showHigh[0], face.samFiles[i]->compMax[0]);
  }
  EXPECT_EQ(face.autofocusAllImgAllSlices(), 1);
}

TEST(VolumSourcImagShowFacade, CutWithABox) {
  CFaceVolumSourceImageqv face;
  C3DSelectqv box;
  EXPECT_EQ(face.cutSamShow(0, 0, 0, &box), 0);
  auto* m = new CVolumSourcImagqv;
  // The empty parentheses set the 24000 values to 0; without them the array would hold undefined
  // numbers.
  double* data = new double[20 * 30 * 40]();
  m->setSamTimVxlData(1, 20, 30, 40, 1, data);
  m->stepX = 2;
  m->stepY = 3;
  m->stepZ = 4;
  add(face, m);
  add(face, image(RGB(1, 0, 0)));
  // The second image became current when it was added, so the large one has to be selected again
  // before the cut.
  face.crntSamFileID = 0;
  EXPECT_EQ(face.cutSamShow(0, 0, 0, nullptr), 0);
  // The box takes its size in voxels from the current image, and position 0 falls on the middle
  // voxel, 20 / 2 = 10 along X. The other image has its selected region hidden.
  ASSERT_EQ(face.cutSamShow(0, 0, 0, &box), 1);
  EXPECT_EQ(box.m_nSizeX, 20);
  EXPECT_EQ(box.m_nSizeZ, 40);
  EXPECT_EQ(box.m_nLocX, 10);
  EXPECT_EQ(box.m_nLocY, 15);
  EXPECT_EQ(box.m_nLocZ, 20);
  EXPECT_EQ(face.samFiles[1]->hideSelectRegion, 1);
  // Positions are divided by the step and counted from the middle voxel: 6 / 3 + 15 = 17 and 9 / 4
  // + 20 = 22.25, cut to 22.
  ASSERT_EQ(face.cutSamShow(-5, 6, 9, &box), 1);
  EXPECT_EQ(box.m_nLocX, 7);  // trunc(-2.5 + 10)
  EXPECT_EQ(box.m_nLocY, 17);
  EXPECT_EQ(box.m_nLocZ, 22);
}

using showtest::Canvas;

TEST(VolumSourcImagShowFacade, LegendLeavesGapsForHiddenImages) {
  CFaceVolumSourceImageqv face;
  Canvas canvas(400, 400);
  // No images is answered with 0, while a missing device context or a rectangle only 4 wide is
  // refused with -1.
  EXPECT_EQ(face.showSamColorScaleMltVlm(&canvas.dc, CRect(0, 0, 20, 300)), 0);
  EXPECT_EQ(face.showSamColorScaleMltVlm(nullptr, CRect(0, 0, 20, 300)), -1);
  EXPECT_EQ(face.showSamColorScaleMltVlm(&canvas.dc, CRect(0, 0, 4, 300)), -1);
  add(face, image(RGB(200, 0, 0), 1, "a"));
  add(face, image(RGB(0, 200, 0), 1, "b"));
  add(face, image(RGB(0, 0, 200), 1, "c"));
  face.samFiles[1]->shown = 0;
  // Vertical: s = 3, d = 300 / 3 = 100; slot j at y 50 + 100 j.
  ASSERT_EQ(face.showSamColorScaleMltVlm(&canvas.dc, CRect(10, 0, 30, 300)), 1);
  EXPECT_EQ(canvas.dc.GetPixel(20, 60), RGB(200, 0, 0));
  EXPECT_EQ(canvas.dc.GetPixel(20, 160), RGB(1, 2, 3)) << "the hidden image's place stays empty";
  EXPECT_EQ(canvas.dc.GetPixel(20, 260), RGB(0, 0, 200));
  // Each shown image's name on white, 7 pixels right of the legend at y (j + 1) d.
  EXPECT_EQ(canvas.dc.GetPixel(38, 101), RGB(255, 255, 255));
  EXPECT_EQ(canvas.dc.GetPixel(38, 201), RGB(1, 2, 3)) << "no name for the hidden image";
  EXPECT_EQ(canvas.dc.GetPixel(38, 301), RGB(255, 255, 255));
  EXPECT_EQ(canvas.dc.GetPixel(36, 101), RGB(1, 2, 3)) << "the name starts at R.right + 7";
  // Horizontal: c = 300 / 3 = 100; slot j at x 50 + 100 j, along y R.top .. R.bottom.
  Canvas wide(400, 100);
  ASSERT_EQ(face.showSamColorScaleMltVlm(&wide.dc, CRect(0, 10, 300, 30)), 1);
  EXPECT_EQ(wide.dc.GetPixel(60, 20), RGB(200, 0, 0));
  EXPECT_EQ(wide.dc.GetPixel(160, 20), RGB(1, 2, 3));
  EXPECT_EQ(wide.dc.GetPixel(260, 20), RGB(0, 0, 200));
  // The names under the bands, from each band's left edge, 7 pixels below R.bottom.
  EXPECT_EQ(wide.dc.GetPixel(51, 38), RGB(255, 255, 255));
  EXPECT_EQ(wide.dc.GetPixel(151, 38), RGB(1, 2, 3));
  EXPECT_EQ(wide.dc.GetPixel(251, 38), RGB(255, 255, 255));
  EXPECT_EQ(wide.dc.GetPixel(51, 36), RGB(1, 2, 3));
}

TEST(VolumSourcImagShowFacade, ColourBarOfTheCurrentImage) {
  CFaceVolumSourceImageqv face;
  Canvas canvas(300, 300);
  EXPECT_EQ(face.showSamColorScale(&canvas.dc, CRect(0, 0, 20, 200), 10), 0);
  add(face, image(RGB(200, 0, 0)));
  face.samFiles[0]->colorSuppressive = RGB(0, 0, 200);
  EXPECT_EQ(face.showSamColorScale(&canvas.dc, CRect(0, 0, 20, 200), 10), 1);
  // The active colour lies in the upper half of a vertical bar and in the right half of a
  // horizontal one, so y 60 of 200 and x 120 of 200 both hit it.
  EXPECT_EQ(canvas.dc.GetPixel(10, 60), RGB(200, 0, 0)) << "vertical when narrower than high";
  Canvas wide(300, 100);
  EXPECT_EQ(face.showSamColorScale(&wide.dc, CRect(0, 10, 200, 30), 10), 1);
  EXPECT_EQ(wide.dc.GetPixel(120, 20), RGB(200, 0, 0));
}

// ---- overlaid images ----

namespace {

// Two shown images with the given values everywhere, colours red and blue.
void twoImages(CFaceVolumSourceImageqv& face, double a, double b, COLORREF ca = RGB(255, 0, 0),
               COLORREF cb = RGB(0, 0, 255)) {
  add(face, image(ca, a));
  face.samFiles[0]->colorOne = static_cast<int>(ca);
  add(face, image(cb, b));
  face.samFiles[1]->colorOne = static_cast<int>(cb);
}

}  // namespace

// In method 0 the signed maximum decides, so -5 loses to 1 and nothing is drawn. In method 1 equal
// strengths count in full: 200 + 100 stops at 255. In method 2 the mean must lie beyond a cut: (4
// + 2) / 2 = 3 passes 2, (3 + 1) / 2 = 2 does not, and the colours are halved to 127.
TEST(VolumSourcImagShowFacade, OverlayRules) {
  struct Case {
    const char* what;
    double a, b;
    double cutPos, cutNeg;
    COLORREF ca, cb;
    int method;
    unsigned int colour;
  } cases[] = {
      {"strongest above the cut", 2, 5, 3, -3, RGB(255, 0, 0), RGB(0, 0, 255), 0, RGB(0, 0, 255)},
      {"strongest below the cut", 2, 5, 6, -3, RGB(255, 0, 0), RGB(0, 0, 255), 0, 0},
      {"signed maximum between the cuts", -5, 1, 3, -1, RGB(255, 0, 0), RGB(0, 0, 255), 0, 0},
      {"weighted, one strong image", 4, 0, 1, -1, RGB(255, 0, 0), RGB(0, 0, 255), 1, RGB(255, 0, 0)},
      {"weighted below the cut", 0.5, 0.5, 1, -1, RGB(255, 0, 0), RGB(0, 0, 255), 1, 0},
      {"weighted, equal strengths add", 2, -2, 1, -1, RGB(200, 0, 0), RGB(100, 0, 50), 1, RGB(255, 0, 50)},
      {"average above the cut", 4, 2, 2, -2, RGB(255, 0, 0), RGB(0, 255, 0), 2, RGB(127, 127, 0)},
      {"average at the cut", 3, 1, 2, -2, RGB(255, 0, 0), RGB(0, 255, 0), 2, 0},
      {"negative average", -4, -2, 2, -2, RGB(255, 0, 0), RGB(0, 255, 0), 2, RGB(127, 127, 0)},
  };
  for (const Case& c : cases) {
    CFaceVolumSourceImageqv face;
    twoImages(face, c.a, c.b, c.ca, c.cb);
    // Only the current image's cuts are set per case. Image 1 keeps its cut of 0.5, so the 5 that
    // vanishes under a cut of 6 shows that the current image's cuts decide.
    face.crntSamFileID = 0;
    face.samFiles[0]->cutPos[0] = c.cutPos;
    face.samFiles[0]->cutNeg[0] = c.cutNeg;
    EXPECT_EQ(face.getRGB4VoxelMltVlmItm(1, 1, 1, c.method), c.colour) << c.what;
  }
}

TEST(VolumSourcImagShowFacade, OverlayOnlyCountsShownImagesInsideTheirGrid) {
  CFaceVolumSourceImageqv face;
  EXPECT_EQ(face.getRGB4VoxelMltVlmItm(0, 0, 0, 0), 0u);
  twoImages(face, 5, 9);
  face.samFiles[0]->cutPos[0] = 1;
  face.samFiles[1]->cutPos[0] = 1;
  // Image 1 holds the stronger value 9, so red can appear only if the hidden image is left out. It
  // is still the current image, so its cuts go on being used.
  face.samFiles[1]->shown = 0;
  EXPECT_EQ(face.getRGB4VoxelMltVlmItm(0, 0, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(face.getRGB4VoxelMltVlmItm(2, 0, 0, 0), 0u) << "outside every grid";
  // INT64_MIN covers more than a plain negative index: multiplied by a grid size before the range
  // check it would overflow, so the check has to come first.
  const int64_t below[][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {INT64_MIN, 1, 1}, {1, 1, INT64_MIN}};
  for (const auto& at : below)
    for (int method = 0; method < 3; ++method)
      EXPECT_EQ(face.getRGB4VoxelMltVlmItm(at[0], at[1], at[2], method), 0u)
          << "below the grid at " << at[0] << ", " << at[1] << ", " << at[2] << ", method " << method;
  // A shown component beyond the voxel is brought back to it.
  face.samFiles[0]->showComp[0] = 4;
  EXPECT_EQ(face.getRGB4VoxelMltVlmItm(0, 0, 0, 2), RGB(255, 0, 0));
  // The current index is brought into range and kept.
  face.crntSamFileID = 40;
  EXPECT_EQ(face.getRGB4VoxelMltVlmItm(0, 0, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(face.crntSamFileID, 1);
  // Sizes that cannot be (negative, as a damaged record may hold) make an image contribute
  // nothing, whatever the index.
  face.samFiles[1]->shown = 1;
  EXPECT_EQ(face.getRGB4VoxelMltVlmItm(0, 0, 0, 0), RGB(0, 0, 255));
  // The sizes are made negative one at a time, X being restored before Z is tried, so that each
  // check stands alone. The weaker image 0 then gives the colour.
  face.samFiles[1]->dimX = -2;
  EXPECT_EQ(face.getRGB4VoxelMltVlmItm(0, 0, 0, 0), RGB(255, 0, 0));
  face.samFiles[1]->dimX = 2;
  face.samFiles[1]->dimZ = -2;
  EXPECT_EQ(face.getRGB4VoxelMltVlmItm(1, 1, 1, 0), RGB(255, 0, 0));
}

TEST(VolumSourcImagShowFacade, DistinctColoursForTheShownImages) {
  CFaceVolumSourceImageqv face;
  for (int i = 0; i < 3; ++i) add(face, image(RGB(9, 9, 9)));
  face.samFiles[1]->shown = 0;
  // The answer is the number of shown images, and colours are given out in that order: image 2 is
  // the second one shown and gets the second colour, while the hidden image keeps its own.
  EXPECT_EQ(face.setColor4MltVlmShow(), 2);
  EXPECT_EQ(face.samFiles[0]->colorOne, static_cast<int>(RGB(255, 0, 0)));
  EXPECT_EQ(face.samFiles[1]->colorOne, static_cast<int>(RGB(9, 9, 9)));
  EXPECT_EQ(face.samFiles[2]->colorOne, static_cast<int>(RGB(0, 255, 0)));
}

// ---- the colour windows and the name editor ----

namespace {

// Renders the window into a bitmap and reads it through a memory device context. The context is
// declared after the bitmap and is therefore destroyed before it. EXPECT is used because ASSERT
// does not compile in a function that returns a value.
COLORREF pixel(CWnd& window, int x, int y) {
  CBitmap bitmap;
  EXPECT_TRUE(afxui::renderWindow(&window, bitmap));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  return dc.GetPixel(x, y);
}

}  // namespace

TEST(VolumSourcImagShowDialogs, BarRectangleIsTheSecondQuarterAcross) {
  // The shape of the client area decides the direction: the bar runs along the longer side and
  // takes 25 .. 50 of the 100 pixels on the shorter one.
  EXPECT_EQ(CDlgSrcImagColorScaleBar::barRect(CRect(0, 0, 100, 300)), CRect(25, 0, 50, 300));
  EXPECT_EQ(CDlgSrcImagColorScaleBar::barRect(CRect(0, 0, 300, 100)), CRect(0, 25, 300, 50));
}

TEST(VolumSourcImagShowDialogs, ColourBarWindowPaintsTheCurrentImagesBar) {
  CDlgSrcImagColorScaleBar dlg;
  ASSERT_TRUE(dlg.Create(CDlgSrcImagColorScaleBar::IDD));
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), 18114u);
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("CB"));
  dlg.ShowWindow(SW_SHOW);
  testsupport::resizeClient(dlg, 100, 300);
  EXPECT_EQ(pixel(dlg, 50, 150), RGB(0, 0, 0)) << "black without a facade";
  CFaceVolumSourceImageqv face;
  add(face, image(RGB(200, 0, 0)));
  face.samFiles[0]->colorSuppressive = RGB(0, 0, 200);
  // The index 9 is out of range on purpose: by the end of painting it must have become 0, the only
  // image there is.
  face.crntSamFileID = 9;
  dlg.m_pFaceVolSrcImg = &face;
  dlg.SendMessage(WM_LBUTTONDBLCLK, 0, makePointLParam(5, 5));
  // The bar takes x 25 .. 50: the active band is in the upper middle.
  EXPECT_EQ(pixel(dlg, 30, 100), RGB(200, 0, 0));
  EXPECT_EQ(pixel(dlg, 30, 200), RGB(0, 0, 200));
  EXPECT_EQ(face.crntSamFileID, 0);
  testsupport::resizeClient(dlg, 300, 100);
  EXPECT_EQ(pixel(dlg, 200, 30), RGB(200, 0, 0)) << "horizontal when wider than high";
  // The facade is declared after the dialog and so dies first. Destroying the window here keeps it
  // from painting through a pointer to a facade that is gone.
  dlg.DestroyWindow();
}

TEST(VolumSourcImagShowDialogs, LegendWindowPaintsTheShownImages) {
  CDlgSrcImagColorScaleBarMltVlm dlg;
  ASSERT_TRUE(dlg.Create(CDlgSrcImagColorScaleBarMltVlm::IDD));
  dlg.ShowWindow(SW_SHOW);
  testsupport::resizeClient(dlg, 100, 300);
  EXPECT_EQ(pixel(dlg, 5, 5), RGB(0, 0, 0));
  CFaceVolumSourceImageqv face;
  dlg.m_pFaceVolSrcImg = &face;
  // Setting the pointer or adding an image does not repaint the window by itself, so the test asks
  // for it each time.
  dlg.Invalidate(TRUE);
  EXPECT_EQ(pixel(dlg, 5, 5), RGB(255, 255, 255)) << "white with a facade without images";
  add(face, image(RGB(0, 200, 0)));
  dlg.Invalidate(TRUE);
  // One shown image: s = 2, d = 150, its band at y 75 .. 224 in x 25 .. 50.
  EXPECT_EQ(pixel(dlg, 30, 100), RGB(0, 200, 0));
  EXPECT_EQ(pixel(dlg, 10, 100), RGB(255, 255, 255));
  dlg.DestroyWindow();
}

TEST(VolumSourcImagShowDialogs, NameEditorKeepsTheTextOnOkOnly) {
  {
    CDlgSrcImagEditor dlg;
    dlg.m_szText = "old name";
    testsupport::DialogScript script;
    // The steps are queued before DoModal, since that call returns only when the dialog closes.
    // They run while the dialog is open, which lets the text be checked before OK is clicked.
    script.then([](CDialog& d) {
      EXPECT_EQ(testsupport::textOf(d, CDlgSrcImagEditor::IDC_EDIT_NAME), CString("old name"));
      EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), 18114u);
      testsupport::typeInto(d, CDlgSrcImagEditor::IDC_EDIT_NAME, "new name");
      EXPECT_EQ(static_cast<CDlgSrcImagEditor&>(d).m_szText, CString("new name")) << "copied at every change";
      testsupport::clickButton(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_szText, CString("new name"));
  }
  {
    CDlgSrcImagEditor dlg;
    dlg.m_szText = "kept";
    testsupport::DialogScript script;
    script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}
