/*
 * Checks the Hilbert transform of CHiblbertTrnsformqv along its two routes, chosen by m_mode.
 * Modes 0 and 1 go through an FFT and use arrays counted from 0, while mode 2 runs an FIR filter
 * that must first be set with setFilter4Hilbert and uses arrays counted from 1. The meaning of the
 * two output arrays changes with the mode: Hilbert transform and zeros, analytic signal, or
 * amplitude and frequency. Reference values come from closed forms and from the golden tables.
 */
#include "dsp/transforms/HiblbertTrnsform.h"

#include "dsp/transforms/tests/FourierGoldens.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(HilbertFft, CosineGivesSineInBothModes) {
  const INT64 n = 16;
  std::vector<double> x(n), out1(n), out2(n);
  // Three whole cycles in 16 samples fall exactly on one bin, so nothing leaks and the sine holds
  // to rounding.
  for (INT64 t = 0; t < n; ++t) x[t] = std::cos(2 * M_PI * 3 * t / 16);
  CHiblbertTrnsformqv ht;
  ASSERT_EQ(ht.transform(x.data(), n, out1.data(), out2.data()), 1);
  for (INT64 t = 0; t < n; ++t) {
    EXPECT_NEAR(out1[t], std::sin(2 * M_PI * 3 * t / 16), 1e-15) << t;
    EXPECT_NEAR(out2[t], 0.0, 1e-15) << t;
  }
  // Mode 1 returns the analytic signal, with the input as real part and its Hilbert transform as
  // imaginary part. Mode 0 puts that transform in the first array, so callers must know the mode
  // to read the outputs.
  ht.m_mode = 1;
  ASSERT_EQ(ht.transform(x.data(), n, out1.data(), out2.data()), 1);
  for (INT64 t = 0; t < n; ++t) {
    EXPECT_NEAR(out1[t], x[t], 1e-15) << t;
    EXPECT_NEAR(out2[t], std::sin(2 * M_PI * 3 * t / 16), 1e-15) << t;
  }
  // Two samples: the analytic signal is the input itself.
  double two[2] = {0.5, -2}, a[2], b[2];
  // With n = 2 there are just the zero and the Nyquist bin, -1.5 and 2.5 here. Neither has a
  // negative partner to fold in, so the inverse gives back 0.5 and -2 with no imaginary part.
  ASSERT_EQ(ht.transform(two, 2, a, b), 1);
  EXPECT_NEAR(a[0], 0.5, 1e-16);
  EXPECT_NEAR(a[1], -2, 1e-16);
  EXPECT_NEAR(b[0], 0, 1e-16);
  EXPECT_NEAR(b[1], 0, 1e-16);
}

TEST(HilbertFft, BothModesAgreeWithScipy) {
  for (size_t c = 0; c < goldens::kHilbertGoldenCount; ++c) {
    const goldens::HilbertGolden& g = goldens::kHilbertGoldens[c];
    SCOPED_TRACE(g.n);
    std::vector<double> x = goldens::realInput(g.n), h0(g.n), z0(g.n), re1(g.n), h1(g.n);
    CHiblbertTrnsformqv ht;
    ASSERT_EQ(ht.transform(x.data(), g.n, h0.data(), z0.data()), 1);
    ht.m_mode = 1;
    ASSERT_EQ(ht.transform(x.data(), g.n, re1.data(), h1.data()), 1);
    // The tables hold selected sample positions rather than whole records, and idx maps each entry
    // to its sample.
    for (int i = 0; i < g.count; ++i) {
      const int k = g.idx[i];
      EXPECT_NEAR(h0[k], g.h[i], 1e-12) << k;
      EXPECT_NEAR(h1[k], g.h[i], 1e-12) << k;
      EXPECT_NEAR(re1[k], x[k], 1e-12) << k;
      EXPECT_NEAR(z0[k], 0.0, 1e-12) << k;
    }
  }
}

TEST(HilbertFft, OtherSizesFailWithOneMessageAndTouchNothing) {
  testsupport::MessageBoxRecorder boxes;
  CHiblbertTrnsformqv ht;
  // The outputs start at 7.0 so that any write by a refused call shows up.
  std::vector<double> x = goldens::realInput(12), out1(12, 7.0), out2(12, 7.0);
  for (int mode : {0, 1}) {
    ht.m_mode = mode;
    // Clearing per mode makes the count of 1 below mean one message for each call.
    boxes.clear();
    EXPECT_EQ(ht.transform(x.data(), 12, out1.data(), out2.data()), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Error in fft():  NumSamples=12 is not power of two\n"));
    EXPECT_EQ(out1, std::vector<double>(12, 7.0));
    EXPECT_EQ(out2, std::vector<double>(12, 7.0));
  }
  // Without an FFT to call nothing is computed, and that is a failure.
  ht.m_ft.m_fftVariant = 1;
  EXPECT_EQ(ht.transform(x.data(), 8, out1.data(), out2.data()), 0);
  EXPECT_EQ(out1[0], 7.0);
  ht.m_mode = 3;
  // The usable variant is restored first, so that the failure of the next call comes from the
  // unknown mode alone.
  ht.m_ft.m_fftVariant = 0;
  EXPECT_EQ(ht.transform(x.data(), 8, out1.data(), out2.data()), 0);
  EXPECT_EQ(ht.transform(x.data(), 1, out1.data(), out2.data()), 0);
}

TEST(HilbertFir, CoefficientsAndEvenLengthsOnly) {
  CHiblbertTrnsformqv ht;
  ASSERT_EQ(ht.setFilter4Hilbert(4), 1);
  EXPECT_EQ(ht.m_dornek.m_nFilt, 4);
  // The filter is stored from index 1, with slot 0 held at zero. For length 4 the middle lies at
  // 2.5, giving -0.212, -0.637, 0.637 and 0.212: antisymmetric, with no coefficient at the middle.
  EXPECT_EQ(ht.m_dornek.m_filt[0], 0.0);
  for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(ht.m_dornek.m_filt[i], 1 / ((i - 2.5) * M_PI)) << i;
  EXPECT_EQ(ht.setFilter4Hilbert(4), 1);
  // An odd length puts a zero in a denominator.
  EXPECT_EQ(ht.setFilter4Hilbert(5), 0);
  // A refused length also drops the filter that was set before, so the length of 4 does not
  // survive. For length 5 the middle is 3, and i = 3 would divide by zero.
  EXPECT_EQ(ht.m_dornek.m_nFilt, 0);
  EXPECT_EQ(ht.setFilter4Hilbert(0), 0);
  CHiblbertTrnsformqv copy;
  ht.setFilter4Hilbert(6);
  ht.m_mode = 2;
  copy = ht;
  EXPECT_EQ(copy.m_mode, 2);
  ASSERT_EQ(copy.m_dornek.m_nFilt, 6);
  // Assignment makes a deep copy: same coefficients in a separate array, so either object can be
  // reset or destroyed without harming the other.
  EXPECT_NE(copy.m_dornek.m_filt, ht.m_dornek.m_filt);
  EXPECT_EQ(copy.m_dornek.m_filt[6], ht.m_dornek.m_filt[6]);
}

// Instantaneous amplitude and frequency of the FIR filter: the filter by its definition in
// NumPy to rounding, scipy's analytic signal as far as a 128-tap filter reaches, every output
// in cycles per sample, and phase steps that run backwards counted as negative.
TEST(HilbertFir, AmplitudeAndFrequencyAgainstTheDefinitionAndScipy) {
  for (size_t c = 0; c < goldens::kFirHilbertGoldenCount; ++c) {
    const goldens::FirHilbertGolden& g = goldens::kFirHilbertGoldens[c];
    SCOPED_TRACE(g.kind);
    const std::vector<double> s = goldens::firSignal(g.kind, g.n);
    // One extra slot moves the samples to indexes 1 to n. The filler -9 cannot be a real result,
    // since amplitudes are not negative and frequencies stay within half a cycle per sample.
    std::vector<double> x(g.n + 1, 0.0), amp(g.n + 1, -9.0), freq(g.n + 1, -9.0);
    std::copy(s.begin(), s.end(), x.begin() + 1);
    CHiblbertTrnsformqv ht;
    ht.m_mode = 2;
    ASSERT_EQ(ht.setFilter4Hilbert(g.length), 1);
    ASSERT_EQ(ht.transform(x.data(), g.n, amp.data(), freq.data()), 1);
    const INT64 h = g.length / 2;
    for (INT64 i = 0; i <= g.n; ++i) {
      // Half a filter length is lost at each end. With length 128, h is 64 and the outputs run
      // from index 65 to n - 64; everything outside must keep its filler.
      const bool written = i >= h + 1 && i <= g.n - h;
      EXPECT_EQ(amp[i] == -9.0, !written) << i;
      EXPECT_EQ(freq[i] == -9.0, !written) << i;
      if (written) {
        EXPECT_LE(std::abs(freq[i]), 0.5) << i;
      }
    }
    // Frequency is a step between neighbouring phases, and the first output has no earlier
    // neighbour, so it repeats the second value.
    EXPECT_EQ(freq[h + 1], freq[h + 2]);
    double ampError = 0, stepError = 0, minStep = 1;
    for (int k = 0; k < g.count; ++k) {
      const INT64 i = g.idx[k] + 1;  // the filter's arrays count from 1
      // Two yardsticks apply: the filter's own definition must match to 1e-12, while scipy's
      // analytic signal is approached only loosely because the filter is finite.
      EXPECT_NEAR(amp[i], g.firAmp[k], 1e-12) << i;
      EXPECT_NEAR(freq[i], g.firStep[k], 1e-12) << i;
      ampError = std::max(ampError, std::abs(amp[i] - g.amp[k]));
      stepError = std::max(stepError, std::abs(freq[i] - g.step[k]));
      minStep = std::min(minStep, g.step[k]);
    }
    EXPECT_LT(ampError, g.kind == 0 ? 0.06 : 0.08);
    EXPECT_LT(stepError, g.kind == 0 ? 3e-3 : 1e-2);
    if (g.kind == 1) {
      // Without this check a golden signal whose phase always advances would leave the sign of
      // backward steps untested.
      EXPECT_LT(minStep, -0.05);  // this signal's phase does run backwards
    }
  }
}

TEST(HilbertFir, RefusesShortRecordsAndMissingFilters) {
  CHiblbertTrnsformqv ht;
  ht.m_mode = 2;
  std::vector<double> x(129, 1.0), a(129, 7.0), f(129, 7.0);
  // Mode 2 has no built-in filter, so transforming before setFilter4Hilbert fails.
  EXPECT_EQ(ht.transform(x.data(), 128, a.data(), f.data()), 0);
  ASSERT_EQ(ht.setFilter4Hilbert(128), 1);
  // A record must be at least as long as the filter: 127 samples are refused without a write, 128
  // are accepted.
  EXPECT_EQ(ht.transform(x.data(), 127, a.data(), f.data()), 0);
  EXPECT_EQ(a[64], 7.0);
  EXPECT_EQ(ht.transform(x.data(), 128, a.data(), f.data()), 1);
}

TEST(HilbertWindowBuffer, PowersOfTwoOnly) {
  testsupport::MessageBoxRecorder boxes;
  CHiblbertTrnsformqv ht;
  EXPECT_EQ(ht.checkInitWorkBuf(1000), 0);
  EXPECT_EQ(boxes.last(), CString("Window Size must be power of 2?!"));
  // A window of 1 is refused although it is 2^0, and it raises its own message.
  EXPECT_EQ(ht.checkInitWorkBuf(1), 0);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(ht.checkInitWorkBuf(1024), 1);
  EXPECT_EQ(ht.m_nWin, 1024);
  EXPECT_NE(ht.m_winBuf, nullptr);
  // The buffer follows the latest accepted size downwards as well as upwards.
  EXPECT_EQ(ht.checkInitWorkBuf(16), 1);
  EXPECT_EQ(ht.m_nWin, 16);
}

}  // namespace
