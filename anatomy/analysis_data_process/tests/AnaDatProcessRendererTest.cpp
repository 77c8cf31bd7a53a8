// Edits of a volume that a slice renderer shows: the renderer is refreshed and can draw the
// changed grid.
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/analysis_data_process/tests/ProcessTestVolumes.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <gtest/gtest.h>

namespace {

TEST(AnaDatProcessRenderer, EditsOfAShownVolumeKeepTheRendererUsable) {
  CAnaDataqv volume;
  LOAD_GOLDEN(volume, kVolume);
  CAtmDta2DRndqv renderer;
  ASSERT_EQ(renderer.attachAnaData(&volume), 1);
  CAnaDatProcessqv processor;
  processor.anaData = &volume;
  processor.renderer = &renderer;
  // The -1 in the next call stands for the current slice, so this cuts z slice 6, the last of
  // seven, and the current index has to move back inside the grid.
  volume.planeZ = 6;
  EXPECT_EQ(processor.cutSlice(-1, 10), 1);
  EXPECT_EQ(processor.exchangeSlices(0, 2, 11), 1);
  EXPECT_EQ(processor.relocateSlices(0, 5, 12), 1);
  EXPECT_EQ(processor.cleanSlice(1, 12), 1);
  EXPECT_EQ(processor.flipX2Z(), 1);
  EXPECT_EQ(processor.reverseY(), 1);
  EXPECT_EQ(processor.lowpassNeighborAverageX(1), 1);
  EXPECT_EQ(processor.pad3DMarkedData(), 1);
  EXPECT_EQ(processor.updateAnaData2DShow(), 1);
  // The 5 x 6 x 7 volume loses one z slice (5 x 6 x 6), flipX2Z swaps x with z (6 x 6 x 5), and
  // the padding adds two voxels at both ends of each axis: 10 x 10 x 9.
  EXPECT_EQ(volume.dimX, 10);
  EXPECT_EQ(volume.dimY, 10);
  EXPECT_EQ(volume.dimZ, 9);
  EXPECT_LT(volume.planeX, volume.dimX);
  EXPECT_LT(volume.planeY, volume.dimY);
  EXPECT_LT(volume.planeZ, volume.dimZ);
  EXPECT_EQ(renderer.updateVisibleDisplay(), 1);
}

}  // namespace
