#include "acquisition/me_acquisition_control_mxg/QuSpinDriver.h"

#include <gtest/gtest.h>

TEST(QuSpinStatusText, Placeholder) {
  QZFM4DTParamV1 s;
  CStringA t("|11\r\n");
  EXPECT_EQ(CQuSpinDriver::parseString2SnsStatus(t, &s), 1);
}
