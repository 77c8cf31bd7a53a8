/*
 * Checks the tapering windows that CMFtKestruneFft::WindowData multiplies into a record, along
 * with the Bessel and Sinc helpers. The weights helper applies a window to a record of ones, so
 * the result is the window itself and can be compared with scipy, with formulas and with its own
 * mirror image. Alpha sets the flat share in the middle, beta shapes the Kaiser window, and the
 * last flag asks for a mean weight of one.
 */
#include "dsp/transforms/MFtKestrune.h"

#include "dsp/transforms/tests/FourierGoldens.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace {

std::vector<double> weights(INT64 n, int type, double alpha, double beta, bool unity = false) {
  std::vector<double> w(static_cast<size_t>(n), 1.0);
  CMFtKestruneFft fft;
  fft.WindowData(w.data(), n, static_cast<TWindowType>(type), alpha, beta, unity);
  return w;
}

// scipy.signal.windows.X(M + 2)[1:-1] for M tapered samples, with the flat centre between the
// two halves.
TEST(KestruneWindows, AgreeWithScipy) {
  for (size_t c = 0; c < goldens::kWindowGoldenCount; ++c) {
    const goldens::WindowGolden& g = goldens::kWindowGoldens[c];
    SCOPED_TRACE(testing::Message() << "kind " << g.kind << " n " << g.n << " alpha " << g.alpha << " beta " << g.beta);
    const std::vector<double> w = weights(g.n, g.kind, g.alpha, g.beta);
    for (INT64 i = 0; i < g.n; ++i) EXPECT_NEAR(w[i], g.w[i], 1e-14) << i;
  }
}

TEST(KestruneWindows, BlackmanNuttallIsPositiveAndReachesOne) {
  // With a0 = 0.3535819 the ends went negative and the centre stopped at 0.99.
  const std::vector<double> w = weights(33, wndBlackmanNuttall, 0, 0);
  for (double v : w) EXPECT_GT(v, 0.0);
  // Sample 16 of 33 lies at 17 / 34, the middle, where the cosine terms all add up: 0.3635819 +
  // 0.4891775 + 0.1365995 + 0.0106411 = 1.
  EXPECT_NEAR(w[16], 1.0, 1e-15);
  EXPECT_NEAR(w[0], 0.3635819 - 0.4891775 * std::cos(2 * M_PI / 34) + 0.1365995 * std::cos(4 * M_PI / 34) -
                        0.0106411 * std::cos(6 * M_PI / 34),
              1e-15);
}

TEST(KestruneWindows, FlatCentreAndTheWindowsWithoutOne) {
  // Hann, 10 samples, alpha 0.5: 6 flat, 4 tapered over 5 intervals.
  std::vector<double> w = weights(10, wndHann, 0.5, 0);
  // The taper positions are 1 / 5 and 2 / 5 of a full Hann period, giving 0.345 and 0.905 before
  // the flat part; the end mirrors them.
  EXPECT_NEAR(w[0], 0.5 - 0.5 * std::cos(2 * M_PI / 5), 1e-15);
  EXPECT_NEAR(w[1], 0.5 - 0.5 * std::cos(4 * M_PI / 5), 1e-15);
  for (int i = 2; i < 8; ++i) EXPECT_EQ(w[i], 1.0);
  EXPECT_EQ(w[8], w[1]);
  EXPECT_EQ(w[9], w[0]);
  // Hann, 8 samples: no sample is zero.
  w = weights(8, wndHann, 0, 0);
  for (int i = 0; i < 4; ++i) {
    // Eight samples span nine intervals, because the zero end points lie just outside the record.
    // The first weight is therefore 0.117.
    EXPECT_NEAR(w[i], 0.5 - 0.5 * std::cos(2 * M_PI * (i + 1) / 9), 1e-15);
    EXPECT_EQ(w[7 - i], w[i]);
  }
  // Kaiser ignores alpha; beta is held to 0 ... 10.
  EXPECT_EQ(weights(16, wndKaiser, 0.5, 4), weights(16, wndKaiser, 0, 4));
  EXPECT_EQ(weights(16, wndKaiser, 0, 15), weights(16, wndKaiser, 0, 10));
  // A beta of -3 is raised to 0, where the window is I0(0) / I0(0) = 1 throughout.
  for (double v : weights(16, wndKaiser, 0, -3)) EXPECT_EQ(v, 1.0);
  // Flat top computes its centre sample.
  w = weights(9, wndFlatTop, 0.6, 0);
  // With alpha 0.6 another window would have a flat middle of exact ones, so a value other than 1
  // shows that the formula was used.
  EXPECT_NE(w[4], 1.0);
  EXPECT_EQ(w[3], w[5]);
}

TEST(KestruneWindows, UnityGainAndRefusedTypes) {
  const std::vector<double> w = weights(50, wndHamming, 0.2, 0, true);
  // Unity gain divides by the mean weight, so the 50 weights average 1.
  EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0) / 50, 1.0, 1e-14);

  testsupport::MessageBoxRecorder boxes;
  std::vector<double> data = goldens::realInput(12);
  const std::vector<double> kept = data;
  CMFtKestruneFft fft;
  // The no-window type returns before anything else: neither alpha nor the unity flag changes the
  // data, and no message appears.
  fft.WindowData(data.data(), 12, wndNone, 0.3, 2, true);
  EXPECT_EQ(data, kept);
  EXPECT_EQ(boxes.count(), 0u);
  for (int bad : {0, 15, -2}) {
    fft.WindowData(data.data(), 12, static_cast<TWindowType>(bad), 0, 0, false);
    EXPECT_EQ(data, kept);
    EXPECT_EQ(boxes.last(), CString("Incorrect window type in WindowFFTData"));
  }
  EXPECT_EQ(boxes.count(), 3u);
}

TEST(KestruneWindows, BesselIsI0AndSincIsOneAtZero) {
  for (size_t c = 0; c < goldens::kBesselGoldenCount; ++c) {
    const goldens::BesselGolden& g = goldens::kBesselGoldens[c];
    // I0 grows roughly exponentially, so the tolerance is relative to the expected value.
    EXPECT_NEAR(CMFtKestruneFft::Bessel(g.x), g.i0, 1e-14 * g.i0) << g.x;
    EXPECT_EQ(CMFtKestruneFft::Bessel(-g.x), CMFtKestruneFft::Bessel(g.x));
  }
  EXPECT_EQ(CMFtKestruneFft::Bessel(0), 1.0);
  EXPECT_EQ(CMFtKestruneFft::Sinc(0), 1.0);
  // sin(x) / x at 5e-6 is 1 - 4.2e-12, which a double can tell from 1. The exact 1 shows that
  // small arguments are treated as zero, which avoids dividing by them.
  EXPECT_EQ(CMFtKestruneFft::Sinc(5e-6), 1.0);
  EXPECT_DOUBLE_EQ(CMFtKestruneFft::Sinc(M_PI / 2), 2 / M_PI);
}

}  // namespace
