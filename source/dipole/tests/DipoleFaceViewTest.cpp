/*
 * Checks how a dipole set is shown: its flags, the count of shown dipoles, display positions, the
 * colour given to a point near a dipole, and drawing on slices. Each test builds its own set,
 * fills it through addDipole or addDipoleF, and writes public fields directly where it needs a
 * particular state. Return values are checked beside the fields, since the two often differ in
 * meaning. The slice test draws into a memory bitmap and asks just whether something was painted,
 * not where.
 */
#include "source/dipole/DipoleFace.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts pixels with a nonzero colour byte, so the bitmap must have been filled with black first,
// and a dipole drawn in black would not be counted.
int paintedPixels(CDC& dc, int size) {
  int n = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if ((dc.GetPixel(x, y) & 0xFFFFFF) != 0) ++n;
  return n;
}

}  // namespace

TEST(DipoleView, FlagsAndToggles) {
  CDipoleFaceqv s;
  s.showDipoleArray = 5;
  // Any nonzero value counts as on: 5 toggles to 0, and the next toggle gives 1 rather than the
  // old 5.
  EXPECT_EQ(s.toggleShowDipoleArray(), 0);
  EXPECT_EQ(s.toggleShowDipoleArray(), 1);
  // The 1 returned here is not the value stored; the getter reports the stored 0.
  EXPECT_EQ(s.setShowDipole2DOverlap(0), 1);
  EXPECT_EQ(s.getShowDipole2DOverlap(), 0);
  EXPECT_EQ(s.toggleShowDipole2DOverlap(), 1);
  EXPECT_EQ(s.toggleShowDipoleLatencySelected(), 1);
  s.setDimensionXYZ(10, 20, 30);
  // Storage order is y, x, z: the arguments 10, 20, 30 end up as 20, 10, 30. Code that indexes
  // volumeDimensions must allow for this swap.
  EXPECT_EQ(s.volumeDimensions[0], 20);
  EXPECT_EQ(s.volumeDimensions[1], 10);
  EXPECT_EQ(s.volumeDimensions[2], 30);
  s.setShowFiducialPt(0);
  EXPECT_EQ(s.getShowFiducialPt(), 0);
}

TEST(DipoleView, ShownCountAndShowingOne) {
  CDipoleFaceqv s;
  EXPECT_EQ(s.getTotalDipolesShowed(), 0);
  for (int i = 0; i < 3; ++i) s.addDipole();
  EXPECT_EQ(s.getTotalDipolesShowed(), 3);
  s.setShowAllDipole(0);
  EXPECT_EQ(s.getTotalDipolesShowed(), 0);
  s.setShowCurrentDipoleOnly(1);
  EXPECT_EQ(s.getTotalDipolesShowed(), 1);  // whatever the dipoles' own flags
  s.setShowCurrentDipoleOnly(0);
  s.setShowAllDipole(1);
  // The array switch wins over the dipoles' own flags: all three were just shown again, yet the
  // count is 0.
  s.showDipoleArray = 0;
  EXPECT_EQ(s.getTotalDipolesShowed(), 0);
  s.showDipoleArray = 1;

  s.currentDipole = 1;
  EXPECT_EQ(s.setShowDipole(1, 0), 1);
  EXPECT_EQ(s.currentDipole, 2);  // the last shown dipole
  s.setShowAllDipole(0);
  s.currentDipole = 1;
  s.setShowDipole(1, 0);
  EXPECT_EQ(s.currentDipole, 1);  // no other is shown
  // Showing a dipole also makes it current, and the value 3 is stored as given, not reduced to 1.
  EXPECT_EQ(s.setShowDipole(0, 3), 1);
  EXPECT_EQ(s.currentDipole, 0);
  EXPECT_EQ(s.dipoles[0]->shown, 3);
  // Index 3 is one past the last of the three dipoles and is refused with 0.
  EXPECT_EQ(s.setShowDipole(3, 1), 0);
  s.setShowDipoleOrientationAll(0);
  EXPECT_EQ(s.showOrientationAll, 0);
  EXPECT_EQ(s.dipoles[2]->showOrientation, 0);
}

TEST(DipoleView, DisplayPositionsByLatencyAndExtent) {
  CDipoleFaceqv s;
  double x = 5, y = 5, z = 5;
  // On an empty set both queries return 0, and the latency query also clears x, so the 5 set above
  // does not survive.
  EXPECT_EQ(s.getRightPosteriorInferiorDipole(x, y, z), 0);
  EXPECT_EQ(s.getDipoleXYZ4Latency(0, 100, x, y, z), 0);
  EXPECT_EQ(x, 0.0);
  s.addDipoleF(1, 20, 3);
  s.dipoles[0]->latency = 10;
  s.addDipoleF(-4, 5, 6);
  s.dipoles[1]->latency = 20;
  // Both ends of the latency range are inclusive: 20 to 20 still finds the dipole at 20.
  EXPECT_EQ(s.getDipoleXYZ4Latency(20, 20, x, y, z), 1);
  EXPECT_EQ(x, -4.0);
  // The minimum is taken for each axis by itself. From (1, 20, 3) and (-4, 5, 6) comes (-4, 5, 3),
  // a corner that is no dipole's position.
  EXPECT_EQ(s.getRightPosteriorInferiorDipole(x, y, z), 1);
  EXPECT_EQ(x, -4.0);
  EXPECT_EQ(y, 5.0);
  EXPECT_EQ(z, 3.0);
  s.setAllDipoleLocational(100, 0, 0);
  s.getCurrentDipoleXYZ(x, y, z);
  // The dipole added last is current, so the offset of 100 is added to its x of -4.
  EXPECT_EQ(x, 96.0);
}

TEST(DipoleView, ColourOfTheNearestDipole) {
  // The point (10, 10, 10) is about 17.3 from the dipole, farther than (16, 0, 0), yet it is the
  // one coloured in normal mode: the cube limits each axis separately. With the current dipole
  // only, the cube does not apply, and 16 is near enough while 31 is not.
  struct Case {
    const char* name;
    double point[3];
    int currentOnly;
    int result;
    float red;
  } cases[] = {
      {"inside the cube and the radius", {10, 10, 10}, 0, 1, 1.0f},
      {"outside the cube", {16, 0, 0}, 0, 0, 0.0f},
      {"current dipole only: distance alone", {16, 0, 0}, 1, 1, 1.0f},
      {"current dipole only, too far", {31, 0, 0}, 1, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDipoleFaceqv s;
    s.addDipoleF(0, 0, 0);
    s.setDipoleColor(0, RGB(255, 0, 0));
    s.dipoles[0]->shown = 0;  // a hidden dipole still colours
    s.showCurrentDipoleOnly = c.currentOnly;
    float colour[3] = {9, 9, 9};
    EXPECT_EQ(s.getDipolePtColorF(c.point, colour), c.result);
    // Starting from 9 shows that a miss writes black to the colour instead of leaving it
    // untouched.
    EXPECT_EQ(colour[0], c.red);
    EXPECT_EQ(colour[1], 0.0f);
  }
  CDipoleFaceqv two;
  two.addDipoleF(-5, 0, 0);
  two.setDipoleColor(0, RGB(0, 0, 255));
  two.addDipoleF(5, 0, 0);
  two.setDipoleColor(1, RGB(0, 255, 0));
  const double point[3] = {0, 0, 0};
  float colour[3];
  EXPECT_EQ(two.getDipolePtColorF(point, colour), 1);
  EXPECT_EQ(colour[2], 1.0f);  // equally near: the first in the list
  CDipoleFaceqv empty;
  EXPECT_EQ(empty.getDipolePtColorF(point, colour), 0);
}

// Volume 128 voxels of 1 mm: each view draws the dipoles within half a voxel of its slice.
TEST(DipoleView, SlicesDrawTheDipolesOfTheirPlane) {
  struct Case {
    const char* view;
    int slice;
    int painted;
  } cases[] = {
      {"axial", 64 + 10, 1},   // y = 10 lies on axial slice 74
      {"axial", 64 + 11, 0},
      {"axial", 63, 0},        // below the dipole: no longer everything from 0 up
      {"coronal", 64 - 3, 1},  // z = -3
      {"coronal", 64, 0},
      {"sagittal", 64 + 2, 1},  // x = 2
      {"sagittal", 64 + 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view << " " << c.slice);
    CDipoleFaceqv s;
    s.setSpaceXYZ(1, 1, 1);
    s.addDipoleF(2, 10, -3);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 140, 140);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 140, 140, RGB(0, 0, 0));
    const std::string view = c.view;
    const int r = view == "axial" ? s.drawDipoleAxial(&dc, c.slice, 1)
                  : view == "coronal" ? s.drawDipoleCoronal(&dc, c.slice, 1) : s.drawDipoleSagittal(&dc, c.slice, 1);
    // The result is 1 even for slices on which nothing is painted, so it cannot tell whether the
    // dipole was drawn.
    EXPECT_EQ(r, 1);
    EXPECT_EQ(paintedPixels(dc, 140) > 0 ? 1 : 0, c.painted);
    EXPECT_EQ(s.dipoles[0]->dimensions[1], 128);
  }
}
