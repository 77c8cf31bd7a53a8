/*
 * Checks how CGaborTransformqv manages its buffers, derives its lattice parameters and judges its
 * settings, without running a transform. The buffer tests set the public size fields directly and
 * then call the checkInit methods, which make, keep or drop storage according to those fields. The
 * settings tests go the other way: they call setters and checkers, then read back sigma, border,
 * band and time-point fields. Results are 1 for accepted and 0 for refused, and user-visible
 * warnings are caught by a MessageBoxRecorder that must exist before the call that raises them.
 */
#include "dsp/transforms/GaborTransform.h"

#include "dsp/transforms/GaborTransform06Cmp.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GaborBuffers, ANewObjectHasDefaultsAndNoBuffers) {
  CGaborTransformqv g;
  EXPECT_EQ(g.m_name, CString("Gabor Standard"));
  EXPECT_EQ(g.m_knlNormalize, 1);
  EXPECT_EQ(g.m_outputKind, 1);
  EXPECT_EQ(g.m_tau, 1);
  EXPECT_EQ(g.m_spctmTimePtsReq, 4);
  // This is the sigma that tau = 1 and phi = 1 give, sqrt(tau / (2 pi phi)), about 0.399.
  EXPECT_DOUBLE_EQ(g.m_sigma, std::sqrt(1 / (2 * M_PI)));
  EXPECT_EQ(g.m_timeBuf, nullptr);
  EXPECT_EQ(g.m_spctmReal, nullptr);
  EXPECT_EQ(g.m_knlReal, nullptr);
  EXPECT_EQ(g.getTimeDataSize4SpctmTimePts(), 0);
  // Both dimensions must be positive before a spectrum buffer is made: it fails with neither set,
  // then with 5 time points but no bands, and succeeds once there are 5 by 3.
  EXPECT_EQ(g.checkInitGbSpctmBuffer(), 0);
  g.m_spctmTimePts = 5;
  EXPECT_EQ(g.checkInitGbSpctmBuffer(), 0);
  g.m_freqBands = 3;
  EXPECT_EQ(g.checkInitGbSpctmBuffer(), 1);
  EXPECT_EQ(g.m_spctmBufRows, 5);
  EXPECT_EQ(g.m_spctmValue[4][2], 0.0);
  g.m_border = 7;
  // Each spectrum point needs a border on both sides, so the padded record is 5 + 2 * 7 = 19
  // samples long.
  EXPECT_EQ(g.getTimeDataSize4SpctmTimePts(), 19);
}

TEST(GaborBuffers, CheckInitKeepsOrRemakesByShape) {
  CGaborTransformqv g;
  g.m_freqBands = 2;
  g.m_border = 4;
  ASSERT_EQ(g.checkInitGaborKernelBuff(), 1);
  // The row pointer and a marker value show whether the second call reused the storage. An
  // unchanged shape must keep both, so a repeated check does not wipe computed kernels.
  double** real = g.m_knlReal;
  g.m_knlReal[1][3] = 5;
  ASSERT_EQ(g.checkInitGaborKernelBuff(), 1);
  EXPECT_EQ(g.m_knlReal, real);
  EXPECT_EQ(g.m_knlReal[1][3], 5.0);
  // One more band changes the shape from 2 to 3 rows, which forces new, zeroed storage along with
  // the per-band mean and energy arrays.
  g.m_freqBands = 3;
  ASSERT_EQ(g.checkInitGaborKernelBuff(), 1);
  EXPECT_EQ(g.m_knlBufRows, 3);
  EXPECT_EQ(g.m_knlReal[2][3], 0.0);
  EXPECT_NE(g.m_knlMeanReal, nullptr);
  EXPECT_NE(g.m_knlEnergyImag, nullptr);
  // An impossible shape is a failure that also releases the old kernels, so no buffer of a
  // previous shape stays behind to be read by mistake.
  g.m_border = 0;
  EXPECT_EQ(g.checkInitGaborKernelBuff(), 0);
  EXPECT_EQ(g.m_knlReal, nullptr);
  EXPECT_EQ(g.m_knlMeanReal, nullptr);

  g.m_timeDataSize = 10;
  ASSERT_EQ(g.checkInitGbTimeData(), 1);
  g.m_timeBuf[9] = 3;
  ASSERT_EQ(g.checkInitGbTimeData(), 1);
  EXPECT_EQ(g.m_timeBuf[9], 3.0);
  // A different length discards the contents too: the 3 stored in slot 9 is gone although slot 9
  // exists in both the 10- and the 12-sample buffer.
  g.m_timeDataSize = 12;
  ASSERT_EQ(g.checkInitGbTimeData(), 1);
  EXPECT_EQ(g.m_timeBufSize, 12);
  EXPECT_EQ(g.m_timeBuf[9], 0.0);

  g.m_border = 6;
  ASSERT_EQ(g.checkInitWeightBuff(), 1);
  EXPECT_EQ(g.m_wndBufSize, 6);
  // Cleaning succeeds when there is nothing to free. The kernels were already released by the zero
  // border above, and this object never had a spectrum buffer.
  EXPECT_EQ(g.cleanGbKernelBuff(), 1);
  EXPECT_EQ(g.cleanGbKernelBuff(), 1);
  EXPECT_EQ(g.cleanGbSpctmBuffer(), 1);
  EXPECT_EQ(g.cleanTimePadData(), 1);
  EXPECT_EQ(g.cleanTimePadData(), 1);
  EXPECT_EQ(g.m_timeBuf, nullptr);
}

TEST(GaborBuffers, CopiesTakeTheParametersButNotTheBuffers) {
  CGaborTransformqv a;
  a.m_freqBands = 4;
  a.m_border = 9;
  a.m_sampleRate = 600;
  a.m_windowKind = 8;
  a.m_name = CString("Gabor Kaiser");
  ASSERT_EQ(a.checkInitGaborKernelBuff(), 1);
  // Copies own their storage separately. They start with null pointers and zero buffer rows
  // although the size fields are set, so checkInitGaborKernelBuff has to run on a copy before its
  // kernels are used.
  CGaborTransformqv b(a);
  EXPECT_EQ(b.m_freqBands, 4);
  EXPECT_EQ(b.m_border, 9);
  EXPECT_EQ(b.m_sampleRate, 600.0);
  EXPECT_EQ(b.m_windowKind, 8);
  EXPECT_EQ(b.m_name, CString("Gabor Kaiser"));
  EXPECT_EQ(b.m_knlReal, nullptr);
  EXPECT_EQ(b.m_knlBufRows, 0);
  CGaborTransformqv c;
  c = a;
  EXPECT_EQ(c.m_border, 9);
  EXPECT_EQ(c.m_knlReal, nullptr);
  // The assigned object builds kernels from the copied sizes, at its own address; a shared pointer
  // would be freed twice.
  ASSERT_EQ(c.checkInitGaborKernelBuff(), 1);
  EXPECT_NE(c.m_knlReal, a.m_knlReal);
}

TEST(GaborSettings, LatticeRelations) {
  CGaborTransformqv g;
  // With tau = 1, sigma = sqrt(1 / (2 pi * 0.025)) = 2.523. Then deltaT = sigma / sqrt(2) and
  // deltaF = 1 / (2 pi sqrt(2) sigma), so their product is 1 / (4 pi) whatever sigma is. The
  // border of 19 fits 7.5 * sigma = 18.92 rounded up.
  ASSERT_EQ(g.setPhi(0.025), 1);
  EXPECT_DOUBLE_EQ(g.m_sigma, 2.5231325220201604);
  EXPECT_EQ(g.m_border, 19);
  EXPECT_DOUBLE_EQ(g.m_deltaT, 1.7841241161527712);
  EXPECT_DOUBLE_EQ(g.m_deltaF, 0.044603102903819275);
  EXPECT_NEAR(g.m_deltaT * g.m_deltaF, 1 / (4 * M_PI), 1e-16);
  ASSERT_EQ(g.setTau(4), 1);
  // Phi stays at 0.025, and sigma grows with the square root of tau, so four times the tau doubles
  // it.
  EXPECT_DOUBLE_EQ(g.m_sigma, 2 * 2.5231325220201604);
  EXPECT_EQ(g.m_border, 19);  // tau leaves the border
  ASSERT_EQ(g.setSigma(2), 1);
  EXPECT_EQ(g.m_border, 15);
  EXPECT_DOUBLE_EQ(g.m_deltaT, 2 / std::sqrt(2.0));
  // Setting either lattice step solves its relation for sigma but leaves the border at the 15 that
  // setSigma(2) gave, just as setTau does.
  ASSERT_EQ(g.setDeltaT(1), 1);
  EXPECT_DOUBLE_EQ(g.m_sigma, std::sqrt(2.0));
  EXPECT_EQ(g.m_border, 15);
  ASSERT_EQ(g.setDeltaF(0.1), 1);
  EXPECT_DOUBLE_EQ(g.m_sigma, 1 / (2 * M_PI * std::sqrt(2.0) * 0.1));
  // NaN is in the list because every ordered comparison with it is false, so a plain "value <= 0"
  // check would let it through.
  for (double bad : {0.0, -1.0, std::nan("")}) {
    EXPECT_EQ(g.setPhi(bad), 0);
    EXPECT_EQ(g.setSigma(bad), 0);
    EXPECT_EQ(g.setDeltaT(bad), 0);
    EXPECT_EQ(g.setDeltaF(bad), 0);
  }
  EXPECT_EQ(g.setTau(0), 0);
  // Refused calls must not disturb the state: deltaF is still the 0.1 of the last accepted call.
  EXPECT_DOUBLE_EQ(g.m_deltaF, 0.1);
}

TEST(GaborSettings, CheckGaborWarnsButNeverRefuses) {
  testsupport::MessageBoxRecorder boxes;
  CGaborTransformqv g;
  // The low edge is phi times the sampling rate. A phi of 0.6 at 1000 would put it at 600, above
  // the upper limit of 1000 / 2.08 = 480.77, hence the warning and the single band. The next
  // call's 0.4 gives 400, which fits.
  EXPECT_EQ(g.checkGabor(1, 0.6, -1, -1, -1, 1000, 4, 1000, true), 1);
  EXPECT_EQ(g.m_freqBands, 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(),
            CString("Please change the center frequency (the Phi value or the STFT window size)\tfor Gabor transform"));
  boxes.clear();
  EXPECT_EQ(g.checkGabor(0, 0.4, -1, -1, -1, 1000, 4, 1000, true), 1);
  EXPECT_EQ(g.m_freqBands, 2);
  EXPECT_EQ(g.m_tau, 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_DOUBLE_EQ(g.m_freqLow, 400.0);
  EXPECT_DOUBLE_EQ(g.m_freqHigh, 1000 / 2.08);
  EXPECT_DOUBLE_EQ(g.m_gaussNorm, 1 / (std::pow(M_PI, 0.25) * std::sqrt(g.m_sigma)));
  // In mode 0 the count is every position where the kernel, 2 * border + 1 samples wide, fits into
  // the 1000 samples.
  EXPECT_EQ(g.m_spctmTimePts, (1000 - 2 * g.m_border - 1) + 1);
  // The first positive of sigma, deltaT, deltaF decides the width.
  g.checkGabor(1, 0.1, -1, 2, 0.5, 1000, 4, 1000, false);
  // Sigma is negative here and so passed over; deltaT = 2 is taken and deltaF = 0.5 is ignored. In
  // the next call the positive sigma wins over both.
  EXPECT_DOUBLE_EQ(g.m_sigma, 2 * std::sqrt(2.0));
  g.checkGabor(1, 0.1, 3, 2, 0.5, 1000, 4, 1000, false);
  EXPECT_DOUBLE_EQ(g.m_sigma, 3.0);
  EXPECT_EQ(g.m_border, 23);
  // Too few samples: warned, still 1.
  EXPECT_EQ(g.checkGabor(1, 0.1, 3, -1, -1, 40, 4, 1000, true), 1);
  // Sigma 3 gives a border of 23, so one position takes 47 samples and the 40 supplied cannot hold
  // it.
  EXPECT_EQ(boxes.last(), CString("Please select more data points and/or increase the spectral data points "
                                  "(accumulated mode) for Gabor transform!"));
  // No phi: no lattice width and no bands, and nothing infinite.
  boxes.clear();
  EXPECT_EQ(g.checkGabor(1, 0, -1, -1, -1, 1000, 4, 1000, false), 1);
  // Phi stands in the denominator of the sigma relation, so a zero must be caught before the
  // division or sigma would become infinite.
  EXPECT_TRUE(std::isfinite(g.m_sigma));
  EXPECT_EQ(g.m_freqBands, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(GaborSettings, CheckGabor4QvRefusals) {
  // Each row is a full set of arguments plus the exact text expected. The upper limit in the
  // messages is 1000 / 2.08 = 480.769, which is why 481 is refused. The largest border is (data
  // size - 1) / 2 in whole numbers, so 80 and 79 samples both report 39.
  struct Case {
    double fs, low, high;
    INT64 bands, border, data;
    const char* message;  // null: accepted
  } cases[] = {
      {1000, 0, 400, 10, 40, 1000, "Low Frequency must be > 0 and high frequency  must be < 480.769"},
      {1000, 10, 481, 10, 40, 1000, "Low Frequency must be > 0 and high frequency  must be < 480.769"},
      {1000, 400, 400, 10, 40, 1000, "High frequency edge must be larger than  low frequency edge"},
      {1000, 10, 400, 0, 40, 1000, "The frequency band must be larger than 1"},
      {1000, 10, 400, 1, 40, 1000, nullptr},
      {1000, 10, 400, 10, 10, 1000, "The border seems too small:10->11"},
      {1000, 100, 400, 10, 1, 1000, "The border seems too small:1->0"},
      {1000, 100, 120, 10, 7, 1000, "The kernel size seems too small:7->8"},
      // One position needs 2 border + 1 samples: 81 pass, 80 and 79 are refused.
      {1000, 10, 400, 10, 40, 81, nullptr},
      {1000, 10, 400, 10, 40, 80,
       "The border must be smaller than (data size - 1)/2 scale:40->39, Please increase data points or low-frequency "
       "edge!"},
      {1000, 10, 400, 10, 40, 79,
       "The border must be smaller than (data size - 1)/2 scale:40->39, Please increase data points or low-frequency "
       "edge!"},
      {1000, 10, 400, 10, 40, 144000001, "Size of input data may be too big144000001 ( <= 0)?"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    // A new object for each row keeps the fields set by one case from influencing the next.
    CGaborTransformqv g;
    const int result = g.checkGabor4QV(c.fs, c.low, c.high, c.bands, c.border, c.data, 0, 4, true);
    SCOPED_TRACE(c.message ? c.message : "accepted");
    if (c.message) {
      EXPECT_EQ(result, 0);
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(boxes.count(), 0u);
      // The tightest accepted row, 81 samples with a border of 40, leaves exactly one position.
      EXPECT_GE(g.m_spctmTimePts, 1);
    }
    // The refusal is the same without messages.
    CGaborTransformqv quiet;
    EXPECT_EQ(quiet.checkGabor4QV(c.fs, c.low, c.high, c.bands, c.border, c.data, 0, 4, false), result);
  }
}

TEST(GaborSettings, AccumulatedModeKeepsTheRequestedCount) {
  CGaborTransformqv g;
  ASSERT_EQ(g.checkGabor4QV(1000, 10, 400, 10, 40, 1000, 1, 50, false), 1);
  // Mode 1 keeps the 50 points asked for and reports the limit separately: 1000 - 81 + 1 = 920
  // positions for a border of 40. Mode 0 uses all 920 and also overwrites the requested count, so
  // the caller's 50 is lost.
  EXPECT_EQ(g.m_spctmTimePts, 50);
  EXPECT_EQ(g.m_spctmTimePtsMax, 1000 - 81 + 1);
  ASSERT_EQ(g.checkGabor4QV(1000, 10, 400, 10, 40, 1000, 0, 50, false), 1);
  EXPECT_EQ(g.m_spctmTimePts, 920);
  EXPECT_EQ(g.m_spctmTimePtsReq, 920);
}

TEST(GaborSettings, DefaultsAndFixedEdges) {
  testsupport::MessageBoxRecorder boxes;
  CGaborTransformqv g;
  EXPECT_EQ(g.defaultGaborParameter(0, 1000, 1000, 4, true), 0);
  EXPECT_EQ(boxes.last(), CString("Low-frequency age must be larger than 0"));
  EXPECT_EQ(g.defaultGaborParameter(10, 0, 1000, 4, true), 0);
  EXPECT_EQ(boxes.last(), CString("Sampling rate must be larger than 0"));
  // Exactly half the sampling rate is already refused; the low edge has to lie strictly below it.
  EXPECT_EQ(g.defaultGaborParameter(500, 1000, 1000, 4, true), 0);
  EXPECT_EQ(boxes.last(), CString("Low frequency edge  must be smaller than half of the sampling rate"));
  EXPECT_EQ(g.defaultGaborParameter(10, 1000, 1000, 4, true), 1);
  EXPECT_DOUBLE_EQ(g.m_sigma, std::sqrt(1000 / (2 * M_PI * 10)));
  EXPECT_EQ(g.m_freqBands, 51);
  EXPECT_EQ(g.m_tau, 1);

  boxes.clear();
  ASSERT_EQ(g.getFreq4SzSrFb(100, 1000.0, 10, false), 1);
  // The edges are one octave apart, 240.38 to 480.77. Ten bands span it in nine steps, so the step
  // ratio is 2^(1/9), about 1.08. The border of 5 leaves 100 - 2 * 5 = 90 positions.
  EXPECT_DOUBLE_EQ(g.m_freqLow, 1000 / 4.16);
  EXPECT_DOUBLE_EQ(g.m_freqHigh, 1000 / 2.08);
  EXPECT_EQ(g.m_border, 5);
  EXPECT_EQ(g.m_spctmTimePtsMax, 90);
  EXPECT_DOUBLE_EQ(g.m_freqStepRatio, std::pow(2.0, 1.0 / 9));
  // Too short a record is refused silently even with messages turned on, unlike the missing band
  // count below.
  EXPECT_EQ(g.getFreq4SzSrFb(6, 1000.0, 10, true), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(g.getFreq4SzSrFb(100, 1000.0, 0, true), 0);
  EXPECT_EQ(boxes.last(), CString("Kernel frequency range has not been set or range error!"));
  // One band has no steps between bands, so the divisor bands - 1 is zero; the neutral values 0
  // and 1 stand in for the linear step and the ratio.
  ASSERT_EQ(g.getFreq4SzSrFb(100, 1000.0, 1, false), 1);
  EXPECT_EQ(g.m_freqStepLinear, 0.0);
  EXPECT_EQ(g.m_freqStepRatio, 1.0);
}

}  // namespace
