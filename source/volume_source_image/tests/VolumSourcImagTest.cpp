// The volume source image's samples, copies, grid box and the scans' processing steps.
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

TEST(VolumSourcImag, TakesOverSamplesAndCopiesThemDeep) {
  CVolumSourcImagqv image;
  EXPECT_EQ(image.getSizeWHD(), 0);
  EXPECT_EQ(image.getTimeSliceTotal(), 0);
  EXPECT_EQ(image.zeroVolume(), 0);
  double* samples = new double[2 * 2 * 3 * 1 * 4];
  for (int i = 0; i < 48; ++i) samples[i] = i - 20.0;
  EXPECT_EQ(image.setSamTimVxlData(2, 2, 3, 1, 0, samples), 0);
  ASSERT_EQ(image.setSamTimVxlData(2, 2, 3, 1, 4, samples), 1);
  EXPECT_EQ(image.getSizeWHD(), 6);
  EXPECT_EQ(image.getDataPts4Voxel(), 4);
  EXPECT_EQ(image.getTimeSliceTotal(), 2);
  image.setSAMstartPoint(-10, 20, -30);
  image.setSAMendPoint(10, 60, 30);
  image.setSAMstep(5.0);
  image.setSrcMoments(2);
  image.setFreqRange(4.0, 30.0);
  image.setSamName(CString("scan"));
  image.valueKind = 1;
  CVolumSourcImagqv copy(image);
  ASSERT_NE(copy.getTimeVoxelPt(), image.getTimeVoxelPt());
  image.getTimeVoxelPt()[47] = 99.0;
  EXPECT_EQ(copy.getTimeVoxelPt()[47], 27.0);
  double x, y, z;
  copy.getSAMstartPoint(x, y, z);
  EXPECT_EQ(y, 20.0);
  EXPECT_EQ(copy.rangeZ[1], 30.0);
  EXPECT_EQ(copy.getSAMstep(), 5.0);
  EXPECT_EQ(copy.stepZ, 5.0);
  EXPECT_EQ(copy.getSrcMoments(), 2);
  EXPECT_EQ(copy.actFreqHz[1], 30.0);
  EXPECT_EQ(copy.getSamName(), CString("scan"));
  EXPECT_EQ(copy.valueKind, 1);
  int64_t nx, ny, nz;
  copy.getSAMdimension(nx, ny, nz);
  EXPECT_EQ(ny, 3);
}

TEST(VolumSourcImag, ZeroingAndTrialNormalisation) {
  CVolumSourcImagqv image;
  double* samples = new double[3 * 2 * 1];
  const double v[6] = {1, 2, -9, 4, 5, 6};
  std::copy(v, v + 6, samples);
  ASSERT_EQ(image.setSamTimVxlData(3, 2, 1, 1, 1, samples), 1);
  EXPECT_EQ(image.multiTrlNml(0), 0);
  ASSERT_EQ(image.multiTrlNml(2), 1);
  EXPECT_EQ(image.getTimeVoxelPt()[5], 3.0);
  ASSERT_EQ(image.zeroVolume(), 1);
  EXPECT_EQ(image.getTimeVoxelPt()[2], 0.0);
  image.peakCount = 4;
  ASSERT_EQ(image.resetSamPeaks(), 1);
  EXPECT_EQ(image.peakCount, 0);
}
