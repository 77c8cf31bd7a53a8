// The sensor beam buffers of the correlation scans: set-up, filling in reverse order with the
// window's samples, the beam measures and the guards.
#include "source/scanning_solvers/meg_multi_core_loret/MEGVolumLocal02CorrelSpatioTemp.h"

#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Beams {
  CMEGDataqv data;
  std::vector<std::vector<double>> lf;
  std::vector<double*> beams;
  std::vector<CMDChannelqv*> channels;
  explicit Beams(int n) {
    scantest::makeData(data, 1, n, 8, [](int, int j, int64_t t) { return 10.0 * j + static_cast<double>(t); });
    for (int i = 0; i < n; ++i) lf.push_back({1.0 + i, -2.0 * i, 0.5 + 0.25 * i});
    for (int i = 0; i < n; ++i) {
      beams.push_back(lf[static_cast<size_t>(i)].data());
      channels.push_back(data.getTrialqv(0)->getChannel(i));
    }
  }
};

TEST(CorrelBeams, BuffersAreSizedOnlyForPositiveCounts) {
  struct Case {
    int64_t sensors, time;
    int64_t result;
  } cases[] = {{4, 3, 1}, {0, 3, 0}, {4, 0, 0}, {-1, 2, 0}, {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sensors << " x " << c.time);
    CMEGVolumLocal02CorrelSpatioTemp02 scan;
    ASSERT_EQ(scan.initBeam(7, 7), 1);
    EXPECT_EQ(scan.initBeam(c.sensors, c.time), c.result);
    EXPECT_EQ(scan.sortRecords[0] != nullptr, c.result == 1);
    EXPECT_EQ(scan.beamValues[2].size(), c.result == 1 ? static_cast<size_t>(c.sensors) : 0u);
  }
}

TEST(CorrelBeams, FillingRunsBackwardsWithTheWindowsSamples) {
  Beams b(4);
  CMEGVolumLocal02CorrelSpatioTemp02 scan;
  ASSERT_EQ(scan.initBeam(4, 3), 1);
  ASSERT_EQ(scan.snsrBeamX(b.beams.data(), b.channels.data(), nullptr, 4, 2, 4), 1);
  for (int64_t p = 0; p < 4; ++p) {
    const int64_t i = 3 - p;
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(scan.beamValues[c][static_cast<size_t>(p)], b.lf[static_cast<size_t>(i)][static_cast<size_t>(c)]);
      for (int64_t s = 0; s < 3; ++s) {
        EXPECT_EQ(scan.samplesByTime[c][static_cast<size_t>(s * 4 + p)], 10.0 * i + 2 + s);
        EXPECT_EQ(scan.samplesBySensor[c][static_cast<size_t>(p * 3 + s)], 10.0 * i + 2 + s);
      }
    }
    EXPECT_EQ(scan.beamChannels[static_cast<size_t>(p)], b.channels[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(scan.sortRecords[1][2].m_dValue, 16.0);  // (-2 x 2)^2
  // A window that ends before it starts fills only the beam values.
  ASSERT_EQ(scan.snsrBeamX(b.beams.data(), b.channels.data(), nullptr, 2, 5, 4), 1);
  EXPECT_EQ(scan.filledSamples, 0);
  EXPECT_EQ(scan.beamValues[0][0], 2.0);
}

TEST(CorrelBeams, FillsThatDoNotFitAreRefused) {
  Beams b(4);
  struct Case {
    const char* name;
    int64_t n, t0, t1;
  } cases[] = {
      {"more sensors than the buffers", 5, 0, 1},
      {"more samples than the buffers", 4, 0, 3},
      {"samples past the channel's end", 4, 6, 8},
      {"a negative start", 4, -1, 1},
      {"no sensors", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGVolumLocal02CorrelSpatioTemp02 scan;
    ASSERT_EQ(scan.initBeam(4, 3), 1);
    EXPECT_EQ(scan.snsrBeamX(b.beams.data(), b.channels.data(), nullptr, c.n, c.t0, c.t1), 0);
    EXPECT_EQ(scan.filledSensors, 0);
  }
  CMEGVolumLocal02CorrelSpatioTemp02 none;
  EXPECT_EQ(none.snsrBeamX(b.beams.data(), b.channels.data(), nullptr, 2, 0, 1), 0);
}

TEST(CorrelBeams, BeamCorrelationAndMagnitudes) {
  Beams b(3);
  CMEGVolumLocal02CorrelSpatioTemp02 scan;
  ASSERT_EQ(scan.initBeam(3, 2), 1);
  ASSERT_EQ(scan.snsrBeamX(b.beams.data(), b.channels.data(), nullptr, 3, 0, 1), 1);
  // By hand: positions 0, 1, 2 hold sensors 2, 1, 0 with samples 20 + t, 10 + t, t.
  const double t = 1.0;
  double expected = 0.0;
  for (int c = 0; c < 3; ++c) {
    const double x[3] = {20 + t, 10 + t, t};
    const double y[3] = {b.lf[2][c], b.lf[1][c], b.lf[0][c]};
    expected += std::max(0.0, x[0] * y[0]);
    for (int k = 1; k < 3; ++k) {
      const double den = std::abs(std::abs(x[0] * y[k]) - std::abs(x[k] * y[0]));
      if (x[k] * y[k] > 0.0 && den > 0.0) expected += x[k] * y[k] / den;
    }
  }
  EXPECT_DOUBLE_EQ(scan.snsBeamLdf(1, 3), expected);
  EXPECT_TRUE(std::isfinite(scan.snsBeamLdf(0, 3)));  // sample 0 of sensor 0 is 0: no term is infinite
  EXPECT_EQ(scan.snsBeamLdf(2, 3), 0.0);
  EXPECT_EQ(scan.snsBeamLdf(1, 4), 0.0);
  const double v[3] = {1.0, -2.0, 3.5};
  const double w[3] = {-1.0, 0.5, 2.0};
  EXPECT_EQ(CMEGVolumLocal02CorrelSpatioTemp02::getBeamDataMag(v, 3), 6.5);
  EXPECT_EQ(CMEGVolumLocal02CorrelSpatioTemp02::getBeamDataMag(nullptr, 3), 0.0);
  EXPECT_EQ(CMEGVolumLocal02CorrelSpatioTemp02::getBeamDataMag(v, 0), 0.0);
  EXPECT_EQ(CMEGVolumLocal02CorrelSpatioTemp02::getBeamDataMagLF(v, w, 3), 9.0);
  EXPECT_EQ(CMEGVolumLocal02CorrelSpatioTemp02::getBeamDataMagLF(v, nullptr, 3), 0.0);
}

TEST(CorrelBeams, ADenominatorOfZeroLeavesItsTermOut) {
  // Two sensors whose products |x0 y1| and |x1 y0| are equal.
  CMEGVolumLocal02CorrelSpatioTemp02 scan;
  ASSERT_EQ(scan.initBeam(2, 1), 1);
  CMEGDataqv data;
  scantest::makeData(data, 1, 2, 1, [](int, int j, int64_t) { return j == 0 ? 2.0 : 1.0; });
  double lf0[3] = {1.0, 1.0, 1.0}, lf1[3] = {2.0, 2.0, 2.0};
  double* beams[2] = {lf0, lf1};
  CMDChannelqv* channels[2] = {data.getTrialqv(0)->getChannel(0), data.getTrialqv(0)->getChannel(1)};
  ASSERT_EQ(scan.snsrBeamX(beams, channels, nullptr, 2, 0, 0), 1);
  // Position 0 is sensor 1 (x 1, y 2), position 1 sensor 0 (x 2, y 1): per component
  // x0 y0 = 2 plus x1 y1 / | |x0 y1| - |x1 y0| | = 2 / |1 - 4|.
  EXPECT_DOUBLE_EQ(scan.snsBeamLdf(0, 2), 3 * (2.0 + 2.0 / 3.0));
  lf0[0] = lf0[1] = lf0[2] = 4.0;  // now |x0 y1| = 1 x 4 equals |x1 y0| = 2 x 2
  ASSERT_EQ(scan.snsrBeamX(beams, channels, nullptr, 2, 0, 0), 1);
  EXPECT_DOUBLE_EQ(scan.snsBeamLdf(0, 2), 3 * 2.0);
}

TEST(CorrelBeams, TheVolumeScansAreNotAvailable) {
  CMEGVolumLocal02CorrelSpatioTemp02 scan;
  EXPECT_EQ(scan.scanSpatialCorrelat2volume(), 0);
  EXPECT_EQ(scan.scanTemporalCorrelat2volume(), 0);
  EXPECT_EQ(scan.scanSpatialTemporalCorrelat2volume(), 0);
  EXPECT_EQ(scan.scanTemporalCovariance2volume(), 0);
  // The undefined measures give no correlation.
  EXPECT_EQ(scan.snsBeamLdfCorr(0, 1) + scan.beamSnsTimDataCorrelat(0, 1, 2) + scan.beamSnsTimDataCorrelat_LfWt(0, 1, 2) +
                scan.beamSnsTimDataCorrelat_Pure(0, 1),
            0.0);
}

}  // namespace
