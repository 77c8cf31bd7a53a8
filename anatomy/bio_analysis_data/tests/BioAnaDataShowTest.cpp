// The display state of a bio-image: data range and grey window, lookups, orientation letters,
// 3D window, brightness and contrast, render steps, mark components and the selector links.
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

namespace {
// Word i becomes first + step * i in an x by y by 1 image. ASSERT_EQ returns from the function it
// stands in, so the helper has to return void, and a refused allocation ends the helper but not
// the test that called it.
void picture(CBioAnaDataqv& image, INT64 x, INT64 y, UINT32 first, UINT32 step) {
  ASSERT_EQ(image.checkInitData(x, y, 1, 1), 1);
  for (INT64 i = 0; i < x * y; ++i) image.words[static_cast<size_t>(i)] = first + step * static_cast<UINT32>(i);
}
}  // namespace

// A word keeps its mark in the top hex digit and its grey value in the low 24 bits. The four words
// carry the values 0x10, 0x110, 0x20 and 0x40, so the range must be 16 .. 272; with the mark left
// in, 0x40000110 would read as more than a thousand million.
TEST(BioAnaDataShow, DataRangeReadsValuesWithoutMarks) {
  CBioAnaDataqv image;
  // Without words there is no range to find, and the answer is 0.
  EXPECT_EQ(image.checkDataRange(), 0);
  picture(image, 2, 2, 0x10, 0x10);
  image.words[1] = 0x40000110;  // mark 4 on the largest value: the mark does not count
  image.words[2] = 0x30000020;
  ASSERT_EQ(image.checkDataRange(), 1);
  EXPECT_EQ(image.dataMin, 16);
  EXPECT_EQ(image.dataMax, 272);
  EXPECT_EQ(image.displayMax, 271);
  EXPECT_EQ(image.displayMin, 18);
  image.autoFocusView();
  EXPECT_EQ(image.level, -30);
  EXPECT_DOUBLE_EQ(image.gain, 3.0);
  EXPECT_EQ(image.displayMin, 18);
}

// The expected pairs fit scale = gain * n / (displayMax - displayMin) and offset = (level -
// displayMin) * scale. For n = 256 that is 3 * 256 / 256 = 3 and (-30 - 18) * 3 = -144; n = 512
// doubles both.
TEST(BioAnaDataShow, GreyLookupsOfTheWindow) {
  CBioAnaDataqv image;
  image.gain = 3;
  image.displayMin = 18;
  image.displayMax = 274;
  image.level = -30;
  struct Case {
    int n;
    double scale, offset;
  } const cases[] = {{256, 3.0, -144.0}, {512, 6.0, -288.0}, {768, 9.0, -432.0}, {1024, 12.0, -576.0}};
  for (const Case& c : cases) {
    double scale = 0, offset = 0;
    switch (c.n) {
      case 256: image.get2DGrayScale256(scale, offset); break;
      case 512: image.get2DGrayScale512(scale, offset); break;
      case 768: image.get2DGrayScale768(scale, offset); break;
      default: image.get2DGrayScale1024(scale, offset); break;
    }
    EXPECT_DOUBLE_EQ(scale, c.scale) << c.n;
    EXPECT_DOUBLE_EQ(offset, c.offset) << c.n;
  }
  // A window of no width still gives a finite lookup.
  image.displayMax = image.displayMin;
  double scale = 0, offset = 0;
  image.get2DGrayScale256(scale, offset);
  // A plain division by the zero width would give infinity or NaN, and isfinite rejects both.
  EXPECT_TRUE(std::isfinite(scale));
  EXPECT_TRUE(std::isfinite(offset));
}

// Both setters share one rule, which is not symmetric: a value below dataMin goes to dataMin + 1
// (5 gives 11) while dataMin itself is kept, and a value at or above dataMax goes to dataMax - 1
// (100 and 500 give 99).
TEST(BioAnaDataShow, DisplayEndsStayInsideTheData) {
  CBioAnaDataqv image;
  image.dataMin = 10;
  image.dataMax = 100;
  struct Case {
    int v, expected;
  } const cases[] = {{5, 11}, {10, 10}, {50, 50}, {99, 99}, {100, 99}, {500, 99}};
  for (const Case& c : cases) {
    image.setDisplayMaximum(c.v);
    EXPECT_EQ(image.displayMax, c.expected) << c.v;
    image.setDisplayMinimum(c.v);
    EXPECT_EQ(image.displayMin, c.expected) << c.v;
  }
  image.setDisplayFullRange();
  EXPECT_EQ(image.displayMin, 11);
  EXPECT_EQ(image.displayMax, 99);
}

// Each axis gives one letter by its sign, and the letters run from the largest part to the
// smallest: (0.9, 0.3, 0.5) gives L for x, then P for z, then H for y. The row (-0.7, 0.7, 0.1),
// whose two largest parts are equal in size, expects no letters, and neither does a vector as
// short as 0.00005.
TEST(BioAnaDataShow, OrientationLetters) {
  struct Case {
    double u[3];
    const char* letters;
  } const cases[] = {
      {{1, 0, 0}, "L"},           {{-1, 0, 0}, "R"},          {{0, 0, -1}, "A"},   {{0, 1, 0}, "H"},
      {{0, -1, 0}, "F"},          {{0.9, 0.3, 0.5}, "LPH"},   {{-0.7, 0.7, 0.1}, ""}, {{0, 0, 0}, ""},
      {{0.00005, 0, 0}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CBioAnaData02Show2D::orientationLetters(c.u[0], c.u[1], c.u[2]), CString(c.letters)) << c.letters;
  CBioAnaDataqv image;
  image.orientation[0] = 1;
  // Entry 5 is the z part of the column direction, which follows the three entries of the row
  // direction. The column therefore reads as (0, 0, -1), which is A in the table above, but not
  // before the image has words; the row letter needs none.
  image.orientation[5] = -1;
  EXPECT_EQ(image.getRowOrientation4qv(), CString("L"));
  EXPECT_EQ(image.getColumnOrientation(), CString());  // no words yet
  // The array is both input and output: (0, 0, 1) turns into (0, 1, 0), and +y reads H. Without
  // the exchange +z would read P.
  double v[3] = {0, 0, 1};
  EXPECT_EQ(image.getOrientation(v), CString());
  EXPECT_EQ(v[1], 0);  // untouched without words
  picture(image, 1, 1, 0, 0);
  EXPECT_EQ(image.getColumnOrientation(), CString("A"));
  EXPECT_EQ(image.getOrientation(v), CString("H"));  // y and z exchanged in the caller's array
  EXPECT_EQ(v[1], 1);
  EXPECT_EQ(v[2], 0);
}

TEST(BioAnaDataShow, ValuesAtMillimetrePositions) {
  CBioAnaDataqv image;
  EXPECT_EQ(image.getGrayScaleFidCntMm(0, 0, 0, 0), 0u);
  // Word i holds 100 + 10 * i below its mark, so the expected 170 also shows that the mark is
  // taken off the result.
  picture(image, 4, 3, 0x20000000u + 100, 10);  // marked words
  image.spaceX = 2;
  image.originMm.setSphere(-4, 0, 0, 0);
  // x = 1 mm -> (1 + 4) / 2 = 2.5 -> 2; y = 1.9 -> 1; word (2*3 + 1) = 7 -> 170.
  EXPECT_EQ(image.getGrayScaleFidCntMm(1, 1.9, 0, 0), 170u);
  EXPECT_EQ(image.getGrayScaleFidCntMm(100, -5, 0, 0), image.words[9] & 0xFFFFFF);  // clamped to (3, 0)
  image.displayMin = 100;
  // With the last argument 1 the display window applies: 170 lies above 160 and gives 0, while
  // word 0 holds 100, exactly displayMin, and is kept, so the lower end belongs to the window.
  image.displayMax = 160;
  EXPECT_EQ(image.getGrayScaleFidCntMm(1, 1.9, 0, 1), 0u);
  EXPECT_EQ(image.getGrayScaleFidCntMm(-4, 0, 0, 1), 100u);
  image.spaceY = 0;  // no spacing: still a voxel of the image, never outside the array
  EXPECT_LE(image.getGrayScaleFidCntMm(1, 1, 0, 0), 0xFFFFFFu);
  // The x plane comes from (1 + 4) / 2 = 2.5, cut to 2. The y plane ends on the last row, 2,
  // although spaceY is still 0 from the step before, and -3 in z is raised to slice 0.
  image.setDisplayPlanes4centerPt(1.f, 50.f, -3.f);
  EXPECT_EQ(image.planeX, 2);
  EXPECT_EQ(image.planeY, 2);
  EXPECT_EQ(image.planeZ, 0);
  image.set2DPlanes4voxel(9, -1, 4);
  EXPECT_EQ(image.planeX, 3);
  EXPECT_EQ(image.planeY, 0);
}

// The step after 0x3FFFFFFE returns to 0 instead of going on to 0x3FFFFFFF. As the count can fall,
// two ids can be compared for being different but not for which is newer.
TEST(BioAnaDataShow, ChangeCountersWrap) {
  CBioAnaDataqv image;
  EXPECT_EQ(image.change2DShowDataID(), 1);
  image.change2D = 0x3FFFFFFE;
  EXPECT_EQ(image.change2DShowDataID(), 0);
  EXPECT_EQ(image.change2D, 0);
  image.change3D = 0x3FFFFFFE;
  EXPECT_EQ(image.change3DShowDataID(), 0);
  image.showSwitchPts();
  EXPECT_EQ(image.shown, 0);
  image.showSwitchPts();
  EXPECT_EQ(image.shown, 1);
}

TEST(BioAnaDataShow, VisibleRange3D) {
  CBioAnaDataqv image;
  image.dataMin = 10;
  image.dataMax = 100;
  image.setVisibleRange3D(5, 500);
  EXPECT_EQ(image.visibleLow, 10);
  EXPECT_EQ(image.visibleHigh, 99);
  // Each end is clamped by itself and the two are not put in order: 200 becomes 99 as the low end,
  // 5 becomes 11 as the high end, and the range stays turned over.
  image.setVisibleRange3D(200, 5);
  EXPECT_EQ(image.visibleLow, 99);
  EXPECT_EQ(image.visibleHigh, 11);
  INT64 low = 0;
  image.setVisibleRange3D(20, 60);
  // The width, 60 - 20, is the result; either output pointer may be null.
  EXPECT_EQ(image.getVisibleRange3D(&low, nullptr), 40);
  EXPECT_EQ(low, 20);
  EXPECT_EQ(image.increaseDisplayPointer3D(50), 85);  // 70..110 -> high lowered to 100: (70 + 100) / 2
  EXPECT_EQ(image.visibleHigh, 100);
  image.setVisibleRange3D(40, 60);
  // Widening by 11 gives 5 to the low end and the other 6 to the high end. The result is half of
  // the new width: (66 - 35) / 2 = 15.
  EXPECT_EQ(image.increaseDisplayRange3D(11), 15);  // 35..66
  EXPECT_EQ(image.visibleLow, 35);
  EXPECT_EQ(image.visibleHigh, 66);
  EXPECT_EQ(image.increaseDisplayRange3D(-100), 0);  // high below low: low = high
  EXPECT_EQ(image.visibleLow, image.visibleHigh);
  // Narrowed or moved past an end of the data range, the window closes at that end instead of
  // turning over (one end clamped across the other).
  image.setVisibleRange3D(10, 20);
  // The ends would become 60 and -30. They meet, and the data minimum 10 holds both.
  EXPECT_EQ(image.increaseDisplayRange3D(-100), 0);
  EXPECT_EQ(image.visibleLow, 10);
  EXPECT_EQ(image.visibleHigh, 10);
  image.setVisibleRange3D(80, 90);
  // The ends would become 380 and 390; both stop at dataMax itself, 100, and not at the 99 where
  // setVisibleRange3D stops.
  EXPECT_EQ(image.increaseDisplayPointer3D(300), 100);
  EXPECT_EQ(image.visibleLow, 100);
  EXPECT_EQ(image.visibleHigh, 100);

  image.displayMin = 20;
  image.displayMax = 80;
  image.autfit3DVisibleRange();
  EXPECT_EQ(image.visibleLow, 29);
  EXPECT_EQ(image.visibleHigh, 80);
  // The contrast spreads the visible range over 255 steps: 255 / (80 - 29) = 5.
  EXPECT_DOUBLE_EQ(image.contrast3D, 5.0);
  EXPECT_EQ(image.brightness3D, 0);
  // displayMax now lies below displayMin. The range is held at a width of 1, which keeps the
  // divisor from reaching zero or below and gives 255 / 1.
  image.displayMax = 10;
  image.autfit3DVisibleRange();
  EXPECT_EQ(image.visibleHigh, image.visibleLow + 1);
  EXPECT_DOUBLE_EQ(image.contrast3D, 255.0);
}

// The flag chooses between setting (false) and adding to the present values (true): 2047 - 10 =
// 2037 and 0.01 + 2.0 = 2.01. Brightness is held within -2047 .. 2047 and contrast within 0.01 ..
// 100.
TEST(BioAnaDataShow, BrightnessAndContrast) {
  CBioAnaDataqv image;
  image.set3DRendBrightnessContrast(5000, 0.001, false);
  EXPECT_EQ(image.brightness3D, 2047);
  EXPECT_DOUBLE_EQ(image.contrast3D, 0.01);
  image.set3DRendBrightnessContrast(-10, 2.0, true);
  EXPECT_EQ(image.brightness3D, 2037);
  EXPECT_DOUBLE_EQ(image.contrast3D, 2.01);
  image.set3DRendBrightnessContrast(-9000, 500, false);
  EXPECT_EQ(image.brightness3D, -2047);
  EXPECT_DOUBLE_EQ(image.contrast3D, 100.0);

  image.visibleLow = 10;
  image.visibleHigh = 10;
  // A range of no width cannot be fitted: the answer is 0, and the neutral pair 0 and 1.0 replaces
  // what was set before.
  EXPECT_EQ(image.autoFit3DrendBrightContrst(), 0);
  EXPECT_EQ(image.brightness3D, 0);
  EXPECT_DOUBLE_EQ(image.contrast3D, 1.0);
  image.visibleHigh = 61;
  ASSERT_EQ(image.autoFit3DrendBrightContrst(), 1);
  // The range is 61 - 10 = 51 wide and 51 * 20 = 1020. Taken as value * contrast + brightness, the
  // high end gives 61 * 20 - 965 = 255.
  EXPECT_DOUBLE_EQ(image.contrast3D, 20.0);
  EXPECT_EQ(image.brightness3D, -965);
}

// Step 0 lets the image choose, and the rows fit size / 32: 640 gives 20 and 64 gives 2, while 10
// would give 0 and is raised to 1. A given step of 5 holds for 30 voxels but comes down to 3 for 9
// voxels and to 1 for 2. A step of 0 would keep a loop from moving on.
TEST(BioAnaDataShow, RenderStepsAreAtLeastOneVoxel) {
  struct Case {
    INT64 x, y, z;
    int step;
    INT64 ex, ey, ez;
  } const cases[] = {
      {640, 480, 1, 0, 20, 15, 1},  // a picture: its single slice still steps by 1
      {64, 64, 64, 0, 2, 2, 2},
      {10, 10, 10, 0, 1, 1, 1},
      {30, 9, 2, 5, 5, 3, 1},
      {2, 1, 1, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    CBioAnaDataqv image;
    image.dimX = c.x;
    image.dimY = c.y;
    image.dimZ = c.z;
    image.set3DRenderStep(7, c.step);
    EXPECT_EQ(image.stepMode, 7);
    INT64 x = 0, y = 0, z = 0;
    image.get3DRendSteps(x, y, z);
    EXPECT_EQ(x, c.ex) << c.x;
    EXPECT_EQ(y, c.ey) << c.x;
    EXPECT_EQ(z, c.ez) << c.x;
  }
}

TEST(BioAnaDataShow, MarkComponentsAndMergeModality) {
  CBioAnaDataqv image;
  EXPECT_EQ(image.set3DRendMkCompnents(112), 0);
  EXPECT_EQ(image.markComponents, 100);
  EXPECT_EQ(image.set3DRendMkCompnents(104), 104);
  EXPECT_EQ(image.markComponents, 104);
  struct Case {
    unsigned component, mark, single;
    int result;
  } const cases[] = {{103, 0x10000000, 1, 1}, {106, 0x40000000, 1, 1}, {107, 0x10000000, 0, 1},
                     {109, 0x30000000, 0, 1}, {102, 0, 0, 0},          {110, 0, 0, 0}};
  for (const Case& c : cases) {
    // Both outputs start at 9, so the rows for 102 and 110 show that a refused component still
    // sets them to 0.
    unsigned mark = 9, single = 9;
    EXPECT_EQ(image.getMks4MergeMkComponent(c.component, mark, single), c.result) << c.component;
    EXPECT_EQ(mark, c.mark) << c.component;
    EXPECT_EQ(single, c.single) << c.component;
  }
  // A refused modality answers 0, an accepted one answers itself.
  EXPECT_EQ(image.set3DRendMergeModality(3), 0);
  EXPECT_EQ(image.set3DRendMergeModality(2), 2);
  EXPECT_EQ(image.get3DRendMergeModality(), 2);
  // The setting is kept as a flag, so 5 reads back as 1.
  image.setSurfaceRender(5);
  EXPECT_EQ(image.getSurfaceRender(), 1);
}

TEST(BioAnaDataShow, SelectorAndPickFollowTheImage) {
  CBioAnaDataqv image;
  EXPECT_EQ(image.synchronizePickSlic(), 0);
  EXPECT_EQ(image.set3DPtCutShow(1, 1, 1), 0);
  INT64 x0, x1, y0, y1, z0, z1;
  EXPECT_EQ(image.get3DSelectRect(x0, x1, y0, y1, z0, z1, false), 0);
  picture(image, 8, 6, 1, 1);
  image.spaceX = 0.5;
  image.planeX = 5;
  image.planeY = 1;
  C3DPickqv pick;
  image.set3DPick(&pick);
  // The pick starts at 4, half of the 8 columns, and not at planeX, which is 5.
  EXPECT_EQ(pick.sliceX, 4);
  EXPECT_EQ(pick.sizeY, 6);
  EXPECT_DOUBLE_EQ(pick.spaceX, 0.5);
  C3DSelectqv box;
  ASSERT_EQ(image.synchronize3DSelect(&box), 1);
  EXPECT_EQ(image.get3DSelectqv(), &box);
  EXPECT_EQ(box.m_nSizeX, 8);
  // The selector's location is counted from the middle of the image: 5 - 8 / 2 = 1 in x and 1 - 6
  // / 2 = -2 in y.
  EXPECT_EQ(box.m_nLocX, 1);
  EXPECT_EQ(box.m_nLocY, -2);
  EXPECT_DOUBLE_EQ(box.m_dResX, 0.5);
  // Centre 1, half size 4, scale 0.5, origin 0, spacing 0.5: (-3 .. 5) clamped to [0, 8].
  ASSERT_EQ(image.get3DSelectRect(x0, x1, y0, y1, z0, z1, false), 1);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, 5);
  // In y the centre is -2 and the half size 3, so (-5 .. 1) is cut at 0.
  EXPECT_EQ(y0, 0);
  EXPECT_EQ(y1, 1);
  // Here the arguments are offsets from the middle voxel: 4 + 2 = 6 and 3 + 3 = 6.
  image.setVoxelCut3DShow(2, 3, 0);
  EXPECT_EQ(box.m_nLocX, 6);
  EXPECT_EQ(box.m_nLocY, 6);
  image.set3DPtCutShow(1.0, 2.0, 0);
  EXPECT_EQ(box.m_nLocX, 6);  // 4 + 1 / 0.5
  EXPECT_EQ(box.m_nLocY, 5);  // 3 + 2 / 1
  image.setFiducialDrawSize(4.5);
  EXPECT_DOUBLE_EQ(image.getFiducialDrawSize(), 4.5);
  // The default does not follow the 4.5 just set. The 6 matches the longest side in millimetres: 8
  // * 0.5 = 4 against 6 * 1 = 6.
  EXPECT_DOUBLE_EQ(image.defaultFiducialDrawSize(), 6 * 0.0625);
}

// The scripted answers are used up in call order, so the setters below must run in the order
// basic, mark 1, mark 2, mark 3, marks. The cancelled second dialog answers 0 and leaves mark 1 at
// its default.
TEST(BioAnaDataShow, ColourChoosersSetTheirColourOnlyWhenConfirmed) {
  CBioAnaDataqv image;
  testsupport::ColorDialogScript colours;
  colours.choose(0x123456);
  colours.cancel();
  colours.choose(0x0000AA);
  colours.choose(0x00BB00);
  colours.choose(0xCC0000);
  EXPECT_EQ(image.setDrawBasicColor(), 1);
  EXPECT_EQ(image.colorBasic, 0x123456);
  EXPECT_EQ(image.setDrawMark1Color(), 0);
  EXPECT_EQ(image.colorMark1, 0x0000FF);
  image.setDrawMark2Color();
  image.setDrawMark3Color();
  image.setDrawColorMks();
  EXPECT_EQ(image.colorMark2, 0x0000AA);
  EXPECT_EQ(image.colorMark3, 0x00BB00);
  EXPECT_EQ(image.colorMarks, 0xCC0000);
  // The cancelled dialog was opened too, which makes five entries for four chosen colours.
  EXPECT_EQ(colours.initialColors(), std::vector<COLORREF>(5, 0));  // each opens on black
  DWORD m1, m2, m3, mk, basic;
  image.getMkColors(m1, m2, m3, mk, basic);
  EXPECT_EQ(basic, 0x123456u);
  EXPECT_EQ(mk, 0xCC0000u);
  image.setDefaultMarkColor();
  EXPECT_EQ(image.colorBasic, 0);
  EXPECT_EQ(image.colorMarks, 0x00FFFF);
}
