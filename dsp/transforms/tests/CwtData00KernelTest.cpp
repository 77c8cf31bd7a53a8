/*
 * Pins down how the Morlet kernel object sizes, checks and stores its half kernels before any
 * transform runs. A default call derives a frequency range from the data size, rate and band
 * count; a parameter check then recomputes half sizes, border and steps, and a data size check
 * turns the border into a number of output positions. Results are left in public fields that later
 * calls read, so most tests run the default call first. The buffer tests set band count and half
 * size by hand and follow the arrays from allocation through centring and normalisation to
 * release.
 */
#include "dsp/transforms/CwtData00Kernel.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The standard deviation in samples of the standard Morlet's Gaussian at freq.
double envelopeSd(double sigma, double rate, double freq) { return sigma * rate / (2 * M_PI * freq); }

TEST(CwtKernelSetUp, DefaultsCoverTheOctaveBelowTheTopFrequency) {
  CCwtData00Kernel k;
  EXPECT_EQ(k.m_name, CString("Morlet 3P02"));
  ASSERT_EQ(k.defaultFreqScal4DataSzSrFb(1000, 1000.0, 30), 1);
  EXPECT_NEAR(k.m_freqLow, 240.3846153846, 1e-9);
  EXPECT_NEAR(k.m_freqHigh, 480.7692307692, 1e-9);
  EXPECT_EQ(k.m_sclMin, 3.0);
  EXPECT_EQ(k.m_sclMax, 5.0);
  // Each half size holds its frequency's kernel to five standard deviations: 3.97 samples at
  // 240 Hz with sigma 6 (20 taps, made odd), more than sigma times the half scale (12).
  EXPECT_EQ(k.m_knlSzLow, 21);
  EXPECT_EQ(k.m_knlSzLowX, 41);
  EXPECT_EQ(k.m_knlSzHigh, 11);
  EXPECT_EQ(k.m_knlSzHighX, 21);
  // The border is the half size at the high frequency here, not the low one.
  EXPECT_EQ(k.m_border, 11);
  // Positions keep border - 1 samples free at each end: 1000 - 2 * 11 + 2 = 980.
  EXPECT_EQ(k.m_spctmTimePts, 980);
  EXPECT_EQ(k.m_spctmFreqPts, 30);
  // Thirty bands have 29 intervals between them, and together these span one octave.
  EXPECT_NEAR(k.m_freqStepRatio, std::pow(2.0, 1.0 / 29), 1e-15);

  testsupport::MessageBoxRecorder boxes;
  CCwtData00Kernel small;
  // Too few samples and a zero rate are refused silently, while zero bands below do raise a
  // message.
  EXPECT_EQ(small.defaultFreqScal4DataSzSrFb(6, 1000.0, 30), 0);
  EXPECT_EQ(small.defaultFreqScal4DataSzSrFb(100, 0, 30), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(small.defaultFreqScal4DataSzSrFb(100, 1000, 0), 0);
  EXPECT_EQ(boxes.last(), CString("Kernel frequency range has not been set or range error!"));
}

TEST(CwtKernelSetUp, ChecksStopAtTheFirstFailureWithItsMessage) {
  testsupport::MessageBoxRecorder boxes;
  struct Case {
    const char* name;
    double rate, low, high, sigma;
    INT64 bands;
    // False skips the default call, so the scale range is still unset when the check reaches it.
    bool scalesFirst;
    const char* message;
  } const cases[] = {
      {"no range", 1000, 0, 0, 6, 10, true, "Frequency ranges have not been set or  range error!"},
      {"inverted range", 1000, 50, 20, 6, 10, true, "Frequency ranges have not been set or  range error!"},
      {"top above half the rate", 1000, 10, 501, 6, 10, true, "Top frequency range error or sampling rate  error!"},
      {"scales never computed", 1000, 10, 100, 6, 10, false,
       "Frequency-scale ranges have not been set or  range error!"},
      {"sigma below one", 1000, 10, 100, 0.9, 10, true, "Sigma must be larger than 1"},
      {"too many bands", 1000, 10, 100, 6, 9000, true,
       "Please decrease the sampling rate or increase the low-frequency or use smaller Sigma value!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCwtData00Kernel k;
    if (c.scalesFirst) {
      ASSERT_EQ(k.defaultFreqScal4DataSzSrFb(1000, 1000, 10), 1);
    }
    // The default call left a usable range behind. Clearing it leaves the arguments as the only
    // source, so the "no range" case cannot succeed on stored values.
    k.m_freqLow = k.m_freqHigh = 0;
    k.m_sigma = c.sigma;
    boxes.clear();
    EXPECT_EQ(k.checkKernelParam(c.rate, c.low, c.high, c.bands, 0, 0, true), 0);
    // Exactly one message shows that the checks after the failing one did not report as well.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    boxes.clear();
    // The last argument only switches the message off; the refusal stays the same.
    EXPECT_EQ(k.checkKernelParam(c.rate, c.low, c.high, c.bands, 0, 0, false), 0);
    EXPECT_EQ(boxes.count(), 0u);
  }
  CCwtData00Kernel k;
  ASSERT_EQ(k.defaultFreqScal4DataSzSrFb(1000, 1000, 10), 1);
  EXPECT_EQ(k.checkKernelParam(1000, 10, 100, 9000, 0, 0, false), 0);
  EXPECT_EQ(k.m_freqBands, 8191);  // clamped values are kept
  // The bound is inclusive: 1 passes where 0.9 was refused. The same object also recovers after a
  // failed check.
  k.m_sigma = 1;
  EXPECT_EQ(k.checkKernelParam(1000, 10, 100, 10, 0, 0, false), 1);

  // The wave-cross store type checks the sigma X kernel as well.
  CCwtData00Kernel x;
  ASSERT_EQ(x.defaultFreqScal4DataSzSrFb(1000, 1000, 10), 1);
  x.m_spctmStoreType = 3;
  // At 10 Hz this sigma needs 5 * 200 * 1000 / (2 * pi * 10), about 15915 taps, well over the
  // limit of 8191, although the kernel for the ordinary sigma still fits.
  x.m_sigmaX = 200;
  boxes.clear();
  EXPECT_EQ(x.checkKernelParam(1000, 10, 100, 10, 0, 0, true), 0);
  EXPECT_EQ(boxes.last(),
            CString("Please select more sample or increase the low-frequency or use smaller SigmaX value!!"));
}

TEST(CwtKernelSetUp, HalfSizesAreOddAndHoldTheKernelToFiveStandardDeviations) {
  struct Case {
    double rate, low, high, sigma;
    // Chooses which half size becomes the border: 0 takes the high frequency's (49), 1 the low
    // frequency's (479). The larger border costs output positions but keeps every band's kernel
    // inside the record.
    int borderByLow;
    INT64 low_, lowX, high_, highX, border;
  } const cases[] = {
      // Samples per half cycle times sigma (pi sd) fall short of five sd: 478 taps at 10 Hz.
      {1000, 10, 100, 6, 0, 479, 955, 49, 97, 49},
      {1000, 10, 100, 6, 1, 479, 955, 49, 97, 479},
      // Few samples per cycle: the truncated half scale (1) would cut the Gaussian at 2.2 sd.
      {1000, 300, 450, 6, 0, 17, 33, 11, 23, 11},
  };
  // Expected sizes are five standard deviations rounded up, then made odd. For 300 Hz and sigma 6
  // that is 5 * 6 * 1000 / (2 * pi * 300) = 15.9, so 16, then 17; at 450 Hz 10.6 gives 11, which
  // is odd already.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " border by low " << c.borderByLow);
    CCwtData00Kernel k;
    ASSERT_EQ(k.defaultFreqScal4DataSzSrFb(1000, 1000, 10), 1);
    k.m_sigma = c.sigma;
    ASSERT_EQ(k.checkKernelParam(c.rate, c.low, c.high, 12, 1, c.borderByLow, false), 1);
    EXPECT_EQ(k.m_knlSzLow, c.low_);
    EXPECT_EQ(k.m_knlSzLowX, c.lowX);
    EXPECT_EQ(k.m_knlSzHigh, c.high_);
    EXPECT_EQ(k.m_knlSzHighX, c.highX);
    EXPECT_EQ(k.m_border, c.border);
    // The first tap left out lies at five standard deviations or beyond.
    EXPECT_GE(static_cast<double>(k.m_knlSzLow), 5 * envelopeSd(c.sigma, c.rate, c.low));
    EXPECT_GE(static_cast<double>(k.m_knlSzHigh), 5 * envelopeSd(c.sigma, c.rate, c.high));
    EXPECT_GE(static_cast<double>(k.m_knlSzLowX), 5 * envelopeSd(k.m_sigmaX, c.rate, c.low));
    // A scale is the number of samples per cycle, so the order turns round: the top frequency
    // gives the smallest scale, 1000 / 100 = 10, and the lowest the largest, 100.
    EXPECT_EQ(k.m_sclMin, c.rate / c.high);
    EXPECT_EQ(k.m_sclMax, c.rate / c.low);
    EXPECT_EQ(k.m_freqStepPower, 1);
  }
}

TEST(CwtKernelSetUp, OneBandSucceedsWithUnusableSteps) {
  CCwtData00Kernel k;
  ASSERT_EQ(k.defaultFreqScal4DataSzSrFb(1000, 1000, 10), 1);
  ASSERT_EQ(k.checkKernelParam(1000, 10, 100, 1, 0, 0, false), 1);
  // A single band leaves no interval to divide the range by. The call still succeeds, so code that
  // uses the step must handle one band itself; the half sizes depend on the range and are
  // unaffected.
  EXPECT_FALSE(std::isfinite(k.m_freqStepLinear));
  EXPECT_EQ(k.m_knlSzLow, 479);
}

TEST(CwtKernelSetUp, DataSizeGivesTheOutputTimePoints) {
  testsupport::MessageBoxRecorder boxes;
  CCwtData00Kernel k;
  ASSERT_EQ(k.defaultFreqScal4DataSzSrFb(1000, 1000.0, 30), 1);  // border 11, low half size 21

  // Too short for the kernels: both warnings, and still a success with no positions.
  EXPECT_EQ(k.checkDataSzAcmSpctm4Kernel(10, 0, 0, true), 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Size of input data may be too small (10->21) for CWT function to produce  "
                                      "spectrogram at all frquency bands"));
  EXPECT_EQ(boxes.texts()[1], CString("Size of input data may be too small (10->41) for CWT function to produce "
                                      "qualified spectrogram at lower frquency bands"));
  // 10 - 20 would be negative, so the count is held at 0.
  EXPECT_EQ(k.m_spctmTimePts, 0);
  EXPECT_EQ(k.m_spctmTimePtsMax, 0);

  boxes.clear();
  struct Case {
    // The sizes sit on both sides of two limits. 8211 samples give 8191 positions, the most
    // allowed, and one more sample fails; the input itself may hold 144000000 samples, which
    // passes here because store type 1 asks for just 50 points.
    INT64 size, req;
    int store;
    int result;
    INT64 timePts;
    const char* message;
  } const cases[] = {
      {100, 0, 0, 1, 80, nullptr},
      {100, 20, 1, 1, 20, nullptr},
      {100, 500, 2, 1, 80, nullptr},
      {100, 20, 3, 1, 80, nullptr},
      {8211, 0, 0, 1, 8191, nullptr},
      {8212, 0, 0, 0, 8192, "Size of kernel data may be too big8192 ( <= 0)?"},
      {144000000, 50, 1, 1, 50, nullptr},
      {144000001, 50, 1, 0, -1, "Size of input data may be too big144000001 ( <= 0)?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " store " << c.store);
    CCwtData00Kernel d;
    ASSERT_EQ(d.defaultFreqScal4DataSzSrFb(1000, 1000.0, 30), 1);
    // A marker that shows whether the call wrote the count: an oversized input is refused before
    // that and leaves -1, whereas too many positions are stored as 8192 and then refused.
    d.m_spctmTimePts = -1;
    boxes.clear();
    // Store type 1 takes the requested 20 points, while type 3 ignores the same request and gives
    // all 80.
    EXPECT_EQ(d.checkDataSzAcmSpctm4Kernel(c.size, c.req, c.store, true), c.result);
    EXPECT_EQ(d.m_spctmTimePts, c.timePts);
    // The input size is stored even when the call fails.
    EXPECT_EQ(d.m_timeDataSize, c.size);
    if (c.message) {
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
      EXPECT_EQ(d.m_spctmTimePtsMax, c.size - 20);
    }
  }

  // A size below 2 takes the stored one; a store type outside 0..3 written directly is refused
  // with its message even when messages are off.
  EXPECT_EQ(k.checkDataSzAcmSpctm4Kernel(1, 0, 0, false), 1);
  // The stored size is still the 10 from the first call, hence no positions again.
  EXPECT_EQ(k.m_spctmTimePts, 0);
  // A size that is large enough leaves the store type as the sole reason for the refusal.
  k.m_timeDataSize = 200;
  k.m_spctmStoreType = 7;
  boxes.clear();
  EXPECT_EQ(k.checkDataSzAcmSpctm4Kernel(0, 0, 9, false), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong Spectral Store type?!"));
  EXPECT_EQ(k.getTimeDataSize4SpctmTimePts(), k.m_spctmTimePts + 21);
}

TEST(CwtKernelSetUp, StaticRelationsOfSigmaRateAndSamples) {
  // The result is the sample count less sigma cycles and one: 2000 - 6 * 1000 / 10 - 1 = 1399. The
  // last argument picks the low frequency; with 0 the high one gives 2000 - 60 - 1 = 1939.
  EXPECT_EQ(CCwtData00Kernel::getSpecSzTime(1000, 10, 100, 6, 2000, 1), 1399);
  EXPECT_EQ(CCwtData00Kernel::getSpecSzTime(1000, 10, 100, 6, 2000, 0), 1939);
  EXPECT_EQ(CCwtData00Kernel::getSpecSzTime(0, 10, 100, 6, 2000, 1), 0);
  EXPECT_EQ(CCwtData00Kernel::getSpecSzTime(1000, 0, 100, 6, 2000, 1), 0);
  EXPECT_EQ(CCwtData00Kernel::getMinFreq4SigmaSrSample(6, 1000, 600), 10.0);
  // Without samples the result falls back to rate / 2.08, the ratio that also gives the default
  // top frequency.
  EXPECT_EQ(CCwtData00Kernel::getMinFreq4SigmaSrSample(6, 1040, 0), 500.0);
  // 6 * 1000 / 7 = 857.1 is rounded up, so that the samples hold all sigma cycles.
  EXPECT_EQ(CCwtData00Kernel::getMinSample4SigmaSrLf(6, 1000, 7), 858);
  EXPECT_EQ(CCwtData00Kernel::getMinSample4SigmaSrLf(2, 10, 0), 200);
  EXPECT_EQ(CCwtData00Kernel::getSigma4SrSaLfSample(1000, 10, 600), 6.0);
  EXPECT_EQ(CCwtData00Kernel::getSigma4SrSaLfSample(0, 10, 600), 1.0);
  CCwtData00Kernel k;
  EXPECT_EQ(k.scaleSigma2KnlSz(50, 6.5), 325);
  INT64 bands = 9000, half = 0;
  // Both arguments are corrected in place to 1..8191, and 0 reports that something had to be
  // changed.
  EXPECT_EQ(k.checkCorrectKnlSz(bands, half), 0);
  EXPECT_EQ(bands, 8191);
  EXPECT_EQ(half, 1);
  bands = 30;
  half = 8191;
  EXPECT_EQ(k.checkCorrectKnlSz(bands, half), 1);
}

TEST(CwtKernelBuffers, MadeForTheBandsAndHalfSizeAndHandedOut) {
  CCwtData00Kernel k;
  INT64 rows = -1, cols = -1;
  double** re = nullptr;
  double** im = nullptr;
  EXPECT_EQ(k.getKernelData(rows, cols, re, im), 0);
  EXPECT_EQ(k.kernelShiftDcenterNormalize(), 0);
  k.m_knlShiftDcenter = k.m_knlNormalize = 0;
  EXPECT_EQ(k.kernelShiftDcenterNormalize(), 1);  // nothing asked, nothing needed

  EXPECT_EQ(k._checkInitKernelBuff(), 0);
  k.m_freqBands = 3;
  k.m_knlSzLow = 5;
  ASSERT_EQ(k._checkInitKernelBuff(), 1);
  // A marker value: the second call with unchanged sizes must keep the arrays and their contents.
  k.m_knlReal[2][4] = 1;
  ASSERT_EQ(k._checkInitKernelBuff(), 1);
  EXPECT_EQ(k.m_knlReal[2][4], 1.0);
  ASSERT_EQ(k.getKernelData(rows, cols, re, im), 1);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cols, 5);
  EXPECT_EQ(re, k.m_knlReal);
  EXPECT_EQ(im, k.m_knlImag);
  double** one = nullptr;
  CString name;
  // False asks for the imaginary part.
  EXPECT_EQ(k.getSfKtData(one, rows, cols, false, name), 1);
  EXPECT_EQ(one, k.m_knlImag);
  EXPECT_EQ(name, CString("Morlet 3P02"));

  k.m_knlSzLow = 7;
  ASSERT_EQ(k._checkInitKernelBuff(), 1);
  // m_knlSzLow is the size asked for and m_knlHalfSz the size of the arrays that exist; they agree
  // again only once the buffers are remade, which also zeroes them.
  EXPECT_EQ(k.m_knlHalfSz, 7);
  EXPECT_EQ(k.m_knlReal[2][4], 0.0);

  CCwtData00Kernel copy(k);  // a copy starts without kernels
  EXPECT_EQ(copy.m_knlReal, nullptr);
  EXPECT_EQ(copy.m_knlHalfSz, 0);
  // Settings are copied but arrays are not, so the two objects never share or free the same
  // memory.
  EXPECT_EQ(copy.m_knlSzLow, 7);
  k._cleanKernelBuff();
  EXPECT_EQ(k.m_knlFreqPts, 0);
  EXPECT_EQ(k.getKernelData(rows, cols, re, im), 0);
}

TEST(CwtKernelBuffers, CentringAndNormalisationTreatTheFullKernel) {
  // One frequency, K = 3: the full real kernel is 1 2 4 2 1, the imaginary one -3 -1 0 1 3.
  CCwtData00Kernel k;
  k.m_freqBands = 1;
  k.m_knlSzLow = 3;
  ASSERT_EQ(k._checkInitKernelBuff(), 1);
  // Only taps 0, 1 and 2 are stored. The real part is mirrored as it is and the imaginary part
  // with its sign changed.
  const double re[] = {4, 2, 1}, im[] = {0, 1, 3};
  for (int i = 0; i < 3; ++i) {
    k.m_knlReal[0][i] = re[i];
    k.m_knlImag[0][i] = im[i];
  }
  k.m_knlMeanReal[0] = 2;  // (1 + 2 + 4 + 2 + 1) / 5
  k.m_knlMeanImag[0] = 7;  // not used: the odd part is never centred
  k.m_knlShiftDcenter = 1;
  k.m_knlNormalize = 0;
  ASSERT_EQ(k.kernelShiftDcenterNormalize(), 1);
  EXPECT_EQ(k.m_knlReal[0][0], 2.0);
  EXPECT_EQ(k.m_knlReal[0][2], -1.0);
  EXPECT_EQ(k.m_knlImag[0][2], 3.0);
  // Energy is taken after centring, from taps 2, 0 and -1; each tap but the first counts twice for
  // its mirror image.
  EXPECT_EQ(k.m_knlEnergyReal[0], 4.0 + 2 * (0 + 1));
  EXPECT_EQ(k.m_knlEnergyImag[0], 2 * (1 + 9.0));

  // The call works in place, so centring is switched off to keep the mean from being subtracted a
  // second time.
  k.m_knlShiftDcenter = 0;
  k.m_knlNormalize = 1;
  ASSERT_EQ(k.kernelShiftDcenterNormalize(), 1);
  // Each part is divided by its own energy, 6 and 20, not by the square root.
  EXPECT_EQ(k.m_knlReal[0][0], 2.0 / 6);
  EXPECT_EQ(k.m_knlImag[0][1], 1.0 / 20);
  // A part without energy becomes zero instead of dividing by zero.
  for (int i = 0; i < 3; ++i) k.m_knlImag[0][i] = 0;
  ASSERT_EQ(k.kernelShiftDcenterNormalize(), 1);
  EXPECT_EQ(k.m_knlImag[0][1], 0.0);
  EXPECT_EQ(k.m_knlEnergyImag[0], 0.0);
}

}  // namespace
