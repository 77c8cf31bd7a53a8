// The three neighbour means against ndimage.correlate(mode='constant') divided by the count
// and floored, and the two-voxel border against np.pad.
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/analysis_data_process/tests/ProcessTestVolumes.h"

#include <gtest/gtest.h>

namespace {

using processtest::wordAt;

TEST(AnaDatProcessSmooth, MeansMatchTheReference) {
  using namespace processtest;
  struct Case {
    const char* name;
    int (*run)(CAnaDatProcessqv&);
    const WORD* expected;
  } const cases[] = {
      {"cross 1", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverage(1); }, kCross1},
      {"cross 2", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverage(2); }, kCross2},
      {"cube 1", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverageX(1); }, kCube1},
      {"cube 2", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverageX(2); }, kCube2},
      {"below 2000", [](CAnaDatProcessqv& p) { return p.lowpassNeighborAverageS(1, 2000); }, kCubeBelow2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAnaDataqv v;
    CAnaDatProcessqv processor;
    processor.anaData = &v;
    LOAD_GOLDEN(v, kVolume);
    ASSERT_EQ(c.run(processor), 1);
    EXPECT_TRUE(sameVolume(v, c.expected, kVolumeDims));
  }
}

TEST(AnaDatProcessSmooth, CrossLinesAreSymmetricAndMarksGo) {
  CAnaDataqv v;
  CAnaDatProcessqv processor;
  EXPECT_EQ(processor.lowpassNeighborAverage(1), 0);
  EXPECT_EQ(processor.lowpassNeighborAverageS(1, 50), 0);
  processor.anaData = &v;
  EXPECT_EQ(processor.lowpassNeighborAverage(1), 0);
  EXPECT_EQ(processor.pad3DMarkedData(), 0);

  // One marked voxel of grey 900 in zeros, away from the borders: the centre counts four
  // times among ten, each line neighbour once among ten, on both sides of every axis.
  v.setVoxels(new WORD[125](), 5, 5, 5);
  v.voxels[(2 * 5 + 2) * 5 + 2] = 0x3000 | 900;
  ASSERT_EQ(processor.lowpassNeighborAverage(1), 1);
  EXPECT_EQ(wordAt(v, 2, 2, 2), 360);
  for (int d : {-1, 1}) {
    EXPECT_EQ(wordAt(v, 2 + d, 2, 2), 90) << d;
    EXPECT_EQ(wordAt(v, 2, 2 + d, 2), 90) << d;
    EXPECT_EQ(wordAt(v, 2, 2, 2 + d), 90) << d;
  }
  EXPECT_EQ(wordAt(v, 3, 3, 2), 0);

  // n = 0 keeps each grey and drops the marks.
  v.voxels[7] = 0x1000 | 800;
  ASSERT_EQ(processor.lowpassNeighborAverage(0), 1);
  EXPECT_EQ(v.voxels[7], 800);

  // Voxels at or above the threshold keep their whole word.
  v.setVoxels(new WORD[27](), 3, 3, 3);
  v.voxels[0] = 0x2000 | 50;
  v.voxels[13] = 0x4000 | 49;
  v.voxels[26] = 270;
  ASSERT_EQ(processor.lowpassNeighborAverageS(1, 50), 1);
  EXPECT_EQ(v.voxels[0], 0x2000 | 50);
  EXPECT_EQ(v.voxels[26], 270);
  EXPECT_EQ(v.voxels[13], (50 + 49 + 270) / 27);
  EXPECT_EQ(v.voxels[1], (50 + 49) / 12);
}

TEST(AnaDatProcessSmooth, PaddingMatchesNumpyAndKeepsLandmarksInPlace) {
  CAnaDataqv v;
  CAnaDatProcessqv processor;
  processor.anaData = &v;
  LOAD_GOLDEN(v, kVolume);
  v.spaceX = 0.8;
  v.spaceY = 1.25;
  v.spaceZ = 2.0;
  v.lftPstBtmMm.centreX = -1.5;
  v.lftPstBtmMm.centreY = 2.0;
  v.lftPstBtmMm.centreZ = -7.0;
  v.fiducialsVoxel.fidPt[0].setFidPtPosition(1, 4, 6);
  v.planeX = 3;
  double before[3];
  v.mriVxl2FidCntMm(1, 4, 6, &before[0], &before[1], &before[2], false);
  const WORD word = wordAt(v, 1, 4, 6);

  ASSERT_EQ(processor.pad3DMarkedData(), 1);
  EXPECT_TRUE(SAME_AS_GOLDEN(v, kPad));
  const double* p = v.fiducialsVoxel.fidPt[0].posXYZ;
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(p[2], 8);
  EXPECT_EQ(wordAt(v, 3, 6, 8), word);
  EXPECT_EQ(v.planeX, 5);
  double after[3];
  v.mriVxl2FidCntMm(3, 6, 8, &after[0], &after[1], &after[2], false);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[k], before[k], 1e-9) << k;
  EXPECT_EQ(v.spaceY, 1.25);

  // 2 x 2 x 2 becomes 6 x 6 x 6 with the old words at 2 and 3 of every axis.
  v.setVoxels(new WORD[8]{1, 2, 3, 4, 5, 6, 7, 0x1008}, 2, 2, 2);
  ASSERT_EQ(processor.pad3DRawData(), 1);
  EXPECT_EQ(v.dimX, 6);
  EXPECT_EQ(wordAt(v, 3, 3, 3), 0x1008);
  EXPECT_EQ(wordAt(v, 2, 2, 2), 1);
  EXPECT_EQ(wordAt(v, 1, 2, 2), 0);
  EXPECT_EQ(wordAt(v, 4, 3, 3), 0);
}

}  // namespace
