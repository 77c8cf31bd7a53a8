// The electrode holder is the same holder with the EEG dipole.
#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"

#include <gtest/gtest.h>

TEST(FISrcElectrodeLf, SizesAndCopiesLikeTheSensorHolder) {
  CFISrcElectrodeLf a, b;
  ASSERT_EQ(a.initSnsLfx(6, 3), 1);
  a.snsLf[5].setLf(2, 4.0);
  a.srcDipole.mom[2] = 1.0;
  b = a;
  a.snsLf[5].setLf(2, 0.0);
  EXPECT_EQ(b.snsLf[5].getLf(2), 4.0);
  EXPECT_EQ(b.srcDipole.mom[2], 1.0);
  EXPECT_EQ(b.checkSnsLf(6, 3), 1);
}
