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

TEST(AnaDatProcessSmooth, CrossLineAlongZStopsShortAndMarksGo) {
  CAnaDataqv v;
  CAnaDatProcessqv processor;
  EXPECT_EQ(processor.lowpassNeighborAverage(1), 0);
  EXPECT_EQ(processor.lowpassNeighborAverageS(1, 50), 0);
  processor.anaData = &v;
  EXPECT_EQ(processor.lowpassNeighborAverage(1), 0);
  EXPECT_EQ(processor.pad3DMarkedData(), 0);

  // One marked voxel of grey 900 in zeros, away from the borders: the z line runs z - 1 ... z,
  // so the centre counts four times among nine (1 + 3 + 3 + 2): 3600 / 9 = 400. Its x and y
  // neighbours see it once among nine; the voxel at z + 1 reaches back to it, the one at
  // z - 1 does not.
  v.setVoxels(new WORD[125](), 5, 5, 5);
  v.voxels[(2 * 5 + 2) * 5 + 2] = 0x3000 | 900;
  ASSERT_EQ(processor.lowpassNeighborAverage(1), 1);
  EXPECT_EQ(wordAt(v, 2, 2, 2), 400);
  for (int d : {-1, 1}) {
    EXPECT_EQ(wordAt(v, 2 + d, 2, 2), 100) << d;
    EXPECT_EQ(wordAt(v, 2, 2 + d, 2), 100) << d;
  }
  EXPECT_EQ(wordAt(v, 2, 2, 3), 100);
  EXPECT_EQ(wordAt(v, 2, 2, 1), 0);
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

TEST(AnaDatProcessSmooth, PaddingMatchesNumpyAndKeepsLandmarksOnTheirAnatomy) {
  CAnaDataqv v;
  CAnaDatProcessqv processor;
  processor.anaData = &v;
  LOAD_GOLDEN(v, kVolume);
  v.spaceX = 0.8;
  v.spaceY = 1.25;
  v.spaceZ = 2.0;
  // Nasion and the two ears: the origin comes from the ears, before and after.
  CFiducialqv& fid = v.fiducialsVoxel;
  fid.fidPt[CFiducial::kNasion].setFidPtPosition(1, 4, 6);
  fid.fidPt[CFiducial::kLeft].setFidPtPosition(4, 2, 3);
  fid.fidPt[CFiducial::kRight].setFidPtPosition(0, 2, 3);
  for (int i : {CFiducial::kNasion, CFiducial::kLeft, CFiducial::kRight}) fid.fidPt[i].isSet = 1;
  ASSERT_EQ(v.setXYZoMm2Best(), 1);
  v.planeX = 3;
  v.planeY = 1;
  v.planeZ = 4;
  double before[3];
  v.mriVxl2FidCntMm(1, 4, 6, &before[0], &before[1], &before[2], false);
  const WORD word = wordAt(v, 1, 4, 6);

  ASSERT_EQ(processor.pad3DMarkedData(), 1);
  EXPECT_TRUE(SAME_AS_GOLDEN(v, kPad));
  const double* p = fid.fidPt[CFiducial::kNasion].posXYZ;
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(p[1], 6);
  EXPECT_EQ(p[2], 8);
  EXPECT_EQ(wordAt(v, 3, 6, 8), word);
  // The head frame is taken again from the moved ears: the nasion keeps its millimetres.
  double after[3];
  v.mriVxl2FidCntMm(3, 6, 8, &after[0], &after[1], &after[2], false);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[k], before[k], 1e-9) << k;
  EXPECT_EQ(v.spaceY, 1.25);
  // The current slices are not touched.
  EXPECT_EQ(v.planeX, 3);
  EXPECT_EQ(v.planeY, 1);
  EXPECT_EQ(v.planeZ, 4);

  // Without landmarks the origin becomes the middle of the padded grid.
  CAnaDataqv bare;
  LOAD_GOLDEN(bare, kVolume);
  bare.lftPstBtmMm.centreX = -1.5;
  processor.anaData = &bare;
  ASSERT_EQ(processor.pad3DMarkedData(), 1);
  CAnaDataqv centred;
  LOAD_GOLDEN(centred, kPad);
  centred.setXYZoMm2SizeCenter();
  EXPECT_EQ(bare.lftPstBtmMm.centreX, centred.lftPstBtmMm.centreX);
  EXPECT_EQ(bare.lftPstBtmMm.centreY, centred.lftPstBtmMm.centreY);
  EXPECT_EQ(bare.lftPstBtmMm.centreZ, centred.lftPstBtmMm.centreZ);
  processor.anaData = &v;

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
