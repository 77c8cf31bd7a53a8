// The volume processor's neighbour smoothing: borders, the doubled centre and the dropped marks.
#include "anatomy/analysis_data_process/AnaDatProcess.h"

#include "anatomy/analysis_data/AnaData9File.h"

#include <gtest/gtest.h>

namespace {

TEST(AnaDatProcess, NeighbourAverageWithDoubledCentre) {
  CAnaDatProcessqv processor;
  EXPECT_EQ(processor.lowpassNeighborAverageX(1), 0);  // nothing bound
  CAnaDataqv volume;
  processor.anaData = &volume;
  EXPECT_EQ(processor.lowpassNeighborAverageX(1), 0);  // no voxels

  // Constant grey stays, corners included (eight voxels in the cube, count nine).
  volume.setVoxels(new WORD[27], 3, 3, 3);
  for (int i = 0; i < 27; ++i) volume.voxels[i] = 1000;
  volume.voxels[13] = 0x1000 | 1000;  // a marked centre loses its mark
  ASSERT_EQ(processor.lowpassNeighborAverageX(1), 1);
  for (int i = 0; i < 27; ++i) EXPECT_EQ(volume.voxels[i], 1000) << i;

  // One bright voxel in a zero line of five: its cube holds three voxels, the centre twice.
  volume.setVoxels(new WORD[5](), 1, 1, 5);
  volume.voxels[2] = 900;
  ASSERT_EQ(processor.lowpassNeighborAverageX(1), 1);
  EXPECT_EQ(volume.voxels[2], 1800 / 4);
  EXPECT_EQ(volume.voxels[1], 900 / 4);
  EXPECT_EQ(volume.voxels[0], 0);  // the end: itself twice and one neighbour
  EXPECT_EQ(volume.dimZ, 5);
}

}  // namespace
