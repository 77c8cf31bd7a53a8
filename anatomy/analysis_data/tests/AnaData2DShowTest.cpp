// The 2D display layer: window ends, grey lookups, planes and the orientation letters.
#include "anatomy/analysis_data/AnaData9File.h"

#include <gtest/gtest.h>

namespace {

// Checks the 2D layer on small volumes whose greys count up from 10 in storage order, so that each
// expected value can be worked out by hand. The tests set fields of the volume directly, call one
// method and compare, and later checks often rely on fields set by earlier ones, so their order
// matters. Volumes without voxels are tried as well.
void cube(CAnaDataqv& v, INT64 x, INT64 y, INT64 z) {
  const INT64 n = x * y * z;
  WORD* block = new WORD[static_cast<size_t>(n)];
  for (INT64 i = 0; i < n; ++i) block[i] = static_cast<WORD>(10 + i);
  v.setVoxels(block, x, y, z);
}

TEST(AnaData2DShow, WindowEndsAndGreyScales) {
  CAnaDataqv v;
  cube(v, 10, 10, 10);  // grey 10 .. 1009
  v.voxels[5] = 0x1000 | 1010;  // mark bits do not count
  ASSERT_EQ(v.checkDataRange(), 1);
  EXPECT_EQ(v.grayMin, 10);
  EXPECT_EQ(v.grayMax, 1010);
  EXPECT_EQ(v.showMax2D, 1009);
  EXPECT_EQ(v.showMin2D, 14);  // trunc(1000 / 256 + 11)

  // A value below the lowest grey gives 11, yet 10 itself is kept. In the third case the minimum
  // becomes 500 while the maximum is still 10 from the case before, so neither setter may limit
  // its value by the other end.
  struct Case {
    int v;
    INT64 want;
  } cases[] = {{5, 11}, {10, 10}, {500, 500}, {1009, 1009}, {1010, 1009}, {5000, 1009}};
  for (const Case& c : cases) {
    v.setDisplayMinimum(c.v);
    EXPECT_EQ(v.showMin2D, c.want) << c.v;
    v.setDisplayMaximum(c.v);
    EXPECT_EQ(v.showMax2D, c.want) << c.v;
  }
  v.setDisplayFullRange();
  int lo = 0, hi = 0;
  v.getVisibleRange(&lo, &hi);
  EXPECT_EQ(lo, 11);
  EXPECT_EQ(hi, 1009);

  // The window is 256 wide, so 256 levels at contrast 3 give scale 3, and the offset is 3 x (-30 -
  // 100) = -390. With 1024 levels the scale is four times as large.
  v.showMin2D = 100;
  v.showMax2D = 356;
  v.contrast2D = 3.0;
  v.brightness2D = -30;
  double scale = 0, offset = 0;
  ASSERT_EQ(v.get2DGrayScale256(scale, offset), 1);
  EXPECT_DOUBLE_EQ(scale, 3.0);
  EXPECT_DOUBLE_EQ(offset, -390.0);
  v.get2DGrayScale1024(scale, offset);
  EXPECT_DOUBLE_EQ(scale, 12.0);
  v.showMax2D = 100;  // no width: finite, as for a window one level wide
  v.get2DGrayScale512(scale, offset);
  EXPECT_DOUBLE_EQ(scale, 3.0 * 512);

  CAnaDataqv empty;
  EXPECT_EQ(empty.checkDataRange(), 0);
}

TEST(AnaData2DShow, GreyLookupsClampAndCut) {
  CAnaDataqv v;
  cube(v, 2, 3, 4);  // word of (x, y, z) = 10 + 12x + 4y + z
  // Sets only the top three bits; the grey in the low 12 bits stays 10.
  v.voxels[0] |= 0xE000;
  v.showMin2D = 12;
  v.showMax2D = 30;
  // low and high switch on the cut at each end separately: 33 lies above 30, so it gives 0 with
  // high set but passes with low alone.
  struct Case {
    INT64 x, y, z;
    int low, high;
    WORD want;
  } cases[] = {
      {-5, 0, 0, 0, 0, 10},  // clamped to voxel 0, marks masked
      {1, 2, 3, 0, 0, 33},   {9, 9, 9, 0, 0, 33},  {0, 0, 1, 1, 0, 0},  // 11 below the window
      {0, 0, 1, 0, 1, 11},   {1, 2, 3, 0, 1, 0},   {1, 2, 3, 1, 0, 33}, {0, 2, 2, 1, 1, 20},
  };
  for (const Case& c : cases)
    EXPECT_EQ(v.getGrayScaleXyzIDCutLowHigh(c.x, c.y, c.z, c.low, c.high), c.want) << c.x << c.y << c.z;
  EXPECT_EQ(v.getGrayScaleXyzID(0, 0, 1, 1), 0);
  EXPECT_EQ(v.getGrayScaleXyzID(0, 0, 1, 0), 11);

  // Head millimetres: corner (-10, -20, -30), spacing 2.
  v.lftPstBtmMm.centreX = -10;
  v.lftPstBtmMm.centreY = -20;
  v.lftPstBtmMm.centreZ = -30;
  v.spaceX = v.spaceY = v.spaceZ = 2;
  // Positions are cut down to a voxel, not rounded: y is (-16.1 + 20) / 2 = 1.95 and gives 1, z is
  // 2.75 and gives 2.
  EXPECT_EQ(v.getGrayScaleFidCntMm(-7.9, -16.1, -24.5, 0), 10 + 12 + 4 * 1 + 2);
  // Huge values clamp to the ends, x to 1 and y to 0, and NAN counts as index 0.
  EXPECT_EQ(v.getGrayScaleFidCntMm(1e300, -1e300, NAN, 0), 10 + 12);
  EXPECT_EQ(v.getGrayScaleFidCntMmCutLowHigh(-7.9, -16.1, -24.5, 0, 1), 28);

  ASSERT_EQ(v.set2DPlanes4voxel(-1, 7, 2), 1);
  EXPECT_EQ(v.planeX, 0);
  EXPECT_EQ(v.planeY, 2);
  EXPECT_EQ(v.planeZ, 2);
  v.setDisplayPlanes4centerPt(-7.0f, -1e30f, 100.0f);
  EXPECT_EQ(v.planeX, 1);
  EXPECT_EQ(v.planeY, 0);
  EXPECT_EQ(v.planeZ, 3);

  CAnaDataqv empty;
  EXPECT_EQ(empty.getGrayScaleXyzID(0, 0, 0, 0), 0);
  empty.set2DPlanes4voxel(3, 3, 3);
  EXPECT_EQ(empty.planeX, 0);
}

TEST(AnaData2DShow, OrientationLettersAndCounters) {
  CAnaDataqv v;
  // Letters come in order of size: 0.71, 0.7 and 0.1 give P, R, H. Two equal largest parts give no
  // letters, and neither does a part as small as 0.00005.
  struct Case {
    double a, b, c;
    const char* want;
  } cases[] = {
      {1, 0, 0, "L"},      {-1, 0, 0, "R"},     {-0.7, 0.1, 0.71, "PRH"}, {0.5, 0.5, 0, ""},
      {0, -1, 0, "F"},     {0, 0, -1, "A"},     {0.3, 0.9, -0.2, "HLA"},  {0.00005, 0, 0, ""},
  };
  for (const Case& c : cases) {
    v.orientation[0] = c.a;
    v.orientation[1] = c.b;
    v.orientation[2] = c.c;
    EXPECT_EQ(v.getRowOrientation4qv().toUtf8(), c.want) << c.a << " " << c.b << " " << c.c;
  }
  v.orientation[3] = 0;
  v.orientation[4] = 0;
  v.orientation[5] = 1;
  EXPECT_TRUE(v.getColumnOrientation().IsEmpty());  // no voxels
  double dir[3] = {0, 0.2, -0.9};
  // This call must leave dir alone: if it also exchanged the two parts, the call after cube would
  // change them back and the checks on dir would fail.
  EXPECT_TRUE(v.getOrientation(dir).IsEmpty());
  cube(v, 1, 1, 1);
  EXPECT_EQ(v.getColumnOrientation().toUtf8(), "P");
  EXPECT_EQ(v.getOrientation(dir).toUtf8(), "AH");
  EXPECT_EQ(dir[1], -0.9);  // the caller's foot-head and anterior-posterior change places
  EXPECT_EQ(dir[2], 0.2);

  // The counter goes back to 0 after 0x3FFFFFFE.
  v.show2DDataID = 0x3FFFFFFD;
  EXPECT_EQ(v.change2DShowDataID(), 0x3FFFFFFE);
  EXPECT_EQ(v.change2DShowDataID(), 0);
  v.showSwitchPts();
  EXPECT_EQ(v.switchPts, 0);
  v.showSwitchPts();
  EXPECT_EQ(v.switchPts, 1);
  v.colorMark3 = 7;
  v.colorBasic = 9;
  v.setDefaultMarkColor();
  EXPECT_EQ(v.colorMark3, 0x00FF00u);
  EXPECT_EQ(v.colorBasic, 0u);
  double a[3] = {1, 1, 1}, b[3] = {2, 2, 2};
  EXPECT_EQ(v.getDrawSize(a, b), 1);
  EXPECT_EQ(a[2] + b[0], 0);
  EXPECT_EQ(v.getPt2VxlRatio(), nullptr);
}

}  // namespace
