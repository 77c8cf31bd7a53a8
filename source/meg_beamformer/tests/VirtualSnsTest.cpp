// Virtual-sensor values through weights: the options, both weight layouts, and that W stays as
// it was.
#include "source/meg_beamformer/VirtualSns.h"

#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"

#include <gtest/gtest.h>

TEST(VirtualSns08Filter, OptionsAndLayouts) {
  // Two sensors, weights per orientation o and sensor k: (1, -2), (0.5, 0), (0, 0).
  const double w[3][2] = {{1.0, -2.0}, {0.5, 0.0}, {0.0, 0.0}};
  CMMatrix2Dqv W3S(3, 2), WS3(2, 3);
  for (int o = 0; o < 3; ++o)
    for (int k = 0; k < 2; ++k) W3S[o][k] = WS3[k][o] = w[o][k];
  const double b[2] = {3.0, 1.0};
  struct Case {
    int mean, square, normalize;
    double expect;
  };
  // Terms b w: orientation 0: 3, -2; orientation 1: 1.5, 0. Normalised by the largest square
  // (4 and 0.25): 0.75, -0.5; 6, 0; orientation 2 stays 0.
  // Without "Mean" every term is divided by the two sensors; with it none is.
  const Case cases[] = {
      {1, 0, 0, 2.5},
      {0, 0, 0, 1.25},
      {1, 1, 0, 9.0 + 4.0 + 2.25},
      {0, 1, 0, (9.0 + 4.0 + 2.25) / 4.0},
      {1, 0, 1, 0.75 - 0.5 + 6.0},
      {1, 1, 1, 0.5625 + 0.25 + 36.0},
      {0, 0, 1, (0.75 - 0.5 + 6.0) / 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mean << c.square << c.normalize);
    CVirtualSns08Filter f;
    f.vsMean = c.mean;
    f.vsSquare = c.square;
    f.vsNormalize = c.normalize;
    EXPECT_DOUBLE_EQ(f.filterSensorData3S(&W3S, b, 2), c.expect);
    EXPECT_DOUBLE_EQ(f.filterSensorDataS3(&WS3, b, 2), c.expect);
    // A second call gives the same value: the weights are not normalised in place.
    EXPECT_DOUBLE_EQ(f.filterSensorData3S(&W3S, b, 2), c.expect);
    EXPECT_EQ(W3S[0][1], -2.0);
    EXPECT_EQ(f.filterSensorData3S(&W3S, b, 0), 0.0);
    EXPECT_EQ(f.filterSensorDataS3(&WS3, b, 3), 0.0);  // more sensors than W holds
  }
}

TEST(VirtualSns08Filter, LeadFieldBlendAndSourceSettings) {
  double lf0[2] = {1.0, 10.0}, lf1[2] = {2.0, 20.0};
  double* lf[2] = {lf0, lf1};
  double d0[2] = {3.0, 4.0};
  double* data[1] = {d0};
  double o0[2] = {};
  double* out[1] = {o0};
  EXPECT_EQ(CVirtualSns08Filter::filtData4LeadField(lf, data, out, 2, 1, 1), 1);
  EXPECT_DOUBLE_EQ(o0[0], 5.0 * 10.0 + 1.5);
  EXPECT_DOUBLE_EQ(o0[1], 5.0 * 20.0 + 2.0);

  CVirtualSns09Src src;
  EXPECT_EQ(src.initBeamformer(nullptr), 0);  // no host
  CMEGCxcSrcPrcsqv host;
  host.activeEnd = 9;
  src.host = &host;
  EXPECT_EQ(src.initBeamformer(nullptr), 1);
  EXPECT_EQ(src.initBeamformer4vc(), 1);
  ASSERT_NE(src.timeInverse, nullptr);
  EXPECT_EQ(src.cleanDatInvTim(), 1);  // owned, so freed
  EXPECT_EQ(src.timeInverse, nullptr);
  double value = 7.0;
  EXPECT_EQ(src.computeVc(CString("vs"), &value), 0);
  EXPECT_EQ(value, 7.0);
}
