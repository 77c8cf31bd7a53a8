// The EEG spectral weights: the same sizes and copies over electrode holders.
#include "source/solver_core/eeg_spectrum/EDataSrcSnsWtsRI.h"

#include <gtest/gtest.h>

TEST(EDataSrcSnsWtsRI, ElectrodeArraysOfBothParts) {
  CEDataSrcSnsWtsRIqv w;
  EXPECT_EQ(w.initSrcChbmLf(4, 2, 3), 0);
  ASSERT_EQ(w.initSrcChbmLf(4, 19, 3), 1);
  EXPECT_EQ(w.getVxlSnsLf4VxlID(3, 1)->numSns, 19);
  CEDataSrcSnsWtsRIqv copy(w);
  EXPECT_NE(copy.getVxlSnsLfPt(1), w.getVxlSnsLfPt(1));
  EXPECT_EQ(copy.getNumVxl(), 4);
  EXPECT_EQ(w.cleanSrcChnLf(), 1);
  EXPECT_EQ(w.getVxlSnsLfPt(0), nullptr);
  EXPECT_EQ(w.nextVoxID(1), -1);
}
