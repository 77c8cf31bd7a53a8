/*
 * Checks the parts of CCwtData that need no transform: small conversions, the copying of
 * parameters between objects, and the ownership of its buffers. The conversions are mostly static
 * and report bad input by a return value, some with a message box that a recorder catches. The
 * buffer tests change the size fields and call the init methods again, which keep, replace or free
 * the arrays according to those sizes.
 */
#include "dsp/transforms/CwtData.h"
#include "dsp/transforms/SignalProcessBasic.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CwtDataConversions, SmallOperationsGiveTheirDefinedValues) {
  // The size is passed by reference: the corrected value is both returned and written back. 0 is
  // raised to 1, 8191 is the largest size kept.
  INT64 n = 0;
  EXPECT_EQ(CCwtData::checkCorrectSpctmSize(n), 1);
  EXPECT_EQ(n, 1);
  n = 8191;
  EXPECT_EQ(CCwtData::checkCorrectSpctmSize(n), 8191);
  n = 8192;
  EXPECT_EQ(CCwtData::checkCorrectSpctmSize(n), 8191);
  EXPECT_EQ(n, 8191);

  struct Sigma {
    int a, b, c;
    double want;
  } const sigmas[] = {{0, 0, 0, 6.0}, {0, 1, 0, 1.0}, {0, 2, 0, 0.2},  {0, 2, 1, 0.16}, {0, 2, 7, 0.42},
                      {0, 2, 8, 1.0}, {0, 2, -1, 1.0}, {0, 3, 0, 1.0}, {0, -1, 0, 1.0}, {1, 0, 0, 1.0}};
  // The third argument matters only in the rows with 0 and 2 in front, where values outside its
  // table, such as 8 and -1, give 1.0 like the other unknown combinations.
  for (const Sigma& s : sigmas) EXPECT_EQ(CCwtData::getDefaultSigmaCmp(s.a, s.b, s.c), s.want) << s.a << s.b << s.c;

  // 0 Hz and 501 Hz, above half the sampling rate, fall back to a scale of 1. Otherwise it is
  // sigma * rate / frequency: 6 * 1000 / 25 = 240.
  EXPECT_EQ(CCwtData::getScale4FreqCmp(0, 1000, 6, 0, 0, 0), 1.0);
  EXPECT_EQ(CCwtData::getScale4FreqCmp(501, 1000, 6, 0, 0, 0), 1.0);
  EXPECT_EQ(CCwtData::getScale4FreqCmp(25, 1000, 6, 0, 0, 0), 240.0);
  // The bin index 10 * 2048 / 1000 is not rounded.
  EXPECT_EQ(CCwtData::getFrqID4FtFreq(10, 1000, 2048), 20.48);
  // The band count of the linear frequency step, its guards included.
  struct Band {
    double low, step, high;
    INT64 want;
  };
  // Both ends count: (3 - 1) / 0.5 + 1 = 5 bands. A step of zero or less, or a top below the
  // bottom, gives 0.
  for (const Band& b : {Band{1, 0.5, 3, 5}, Band{1, 1, 10, 10}, Band{1, 0, 10, 0}, Band{1, -1, 10, 0},
                        Band{10, 1, 1, 0}}) {
    EXPECT_EQ(CCwtData::getBand4Scl(b.low, b.step, b.high), b.want) << b.low << " " << b.step << " " << b.high;
    EXPECT_EQ(CCwtData::getBand4Scl(b.low, b.step, b.high), CSignalProcessBasicqv::getBand4FreqStepLinear(b.low, b.step, b.high));
  }
  CCwtData d;
  EXPECT_EQ(d.getFftOverLap4Cwt(2.5), 50);
  EXPECT_EQ(d.getDiluteTime4SampleRate(500), 0.002);
}

TEST(CwtDataConversions, RoundUpToAPowerOfTwoIsExactForEveryExponent) {
  EXPECT_EQ(CCwtData::getRound2up(1), 1);
  EXPECT_EQ(CCwtData::getRound2up(3), 4);
  EXPECT_EQ(CCwtData::getRound2up(1000), 1024);
  for (int e = 1; e <= 62; ++e) {
    const INT64 p = INT64{1} << e;
    EXPECT_EQ(CCwtData::getRound2up(p), p) << e;  // 2^29 was rounded up to 2^30 in doubles
    // One below a power rounds up to that power, as 7 to 8, except for 2 - 1 = 1, which is a power
    // itself.
    EXPECT_EQ(CCwtData::getRound2up(p - 1), e == 1 ? 1 : p) << e;
  }
  // 2^62 is the largest power of two that an INT64 holds, so anything above it has no answer and
  // gives 0.
  EXPECT_EQ(CCwtData::getRound2up((INT64{1} << 62) + 1), 0);
  EXPECT_EQ(CCwtData::getRound2up(0), 0);
  EXPECT_EQ(CCwtData::getRound2up(-5), 0);
}

TEST(CwtDataConversions, ScaleAndRangeForASamplingRate) {
  testsupport::MessageBoxRecorder boxes;
  double scale = 0;
  INT64 half = 0;
  ASSERT_EQ(CCwtData::getSclFirHL4FreqSrSg(10, 1000, scale, half), 1);
  EXPECT_EQ(scale, 100.0);
  EXPECT_EQ(half, 51);  // ceil(50) is even, so it becomes 51
  // The scale is 33.3; half of it rounds up to 17, which is odd already and stays.
  ASSERT_EQ(CCwtData::getSclFirHL4FreqSrSg(30, 1000, scale, half), 1);
  EXPECT_EQ(half, 17);
  EXPECT_EQ(boxes.count(), 0u);

  // 500 Hz is over a third of the rate. The call fails but still writes its outputs, so a scale of
  // 3 and a half length of 7 replace the values of the call before.
  EXPECT_EQ(CCwtData::getSclFirHL4FreqSrSg(500, 1000, scale, half), 0);
  EXPECT_EQ(boxes.last(), CString("Frequency must be smaller than 1/3 of the sampling rate! Nyquist limits."));
  EXPECT_EQ(scale, 3.0);
  EXPECT_EQ(half, 7);
  EXPECT_EQ(CCwtData::getSclFirHL4FreqSrSg(10, 0, scale, half), 0);
  EXPECT_EQ(boxes.last(), CString("Frequency and sampling rate must be larger than 0 "));

  double lo = -1, hi = -1;
  // An even number of points is lowered to the odd number below it: 10 points count as 9, while 11
  // stay 11.
  ASSERT_EQ(CCwtData::getFreqMinMax4SrPtsSg(1000, 10, lo, hi), 1);
  EXPECT_EQ(lo, 1000.0 / 9);
  EXPECT_EQ(hi, 1000 / 2.08);
  ASSERT_EQ(CCwtData::getFreqMinMax4SrPtsSg(1000, 11, lo, hi), 1);
  EXPECT_EQ(lo, 1000.0 / 11);
  boxes.clear();
  // One point and two points fail with different messages, and a failure sets both limits to 0.
  EXPECT_EQ(CCwtData::getFreqMinMax4SrPtsSg(1000, 1, lo, hi), 0);
  EXPECT_EQ(CCwtData::getFreqMinMax4SrPtsSg(1000, 2, lo, hi), 0);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("data points and sampling rate must be larger than 0 "));
  EXPECT_EQ(boxes.texts()[1], CString("data points are not enough for high-quality data analysis"));
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 0.0);
}

TEST(CwtDataParameters, SetUpCopiesOnlyTheTransformParameters) {
  CCwtData src;
  src.m_sampleRate = 600;
  src.m_freqLow = 4;
  src.m_freqHigh = 40;
  src.m_freqBands = 19;
  src.m_sigma = 5;
  src.m_sigmaX = 9;
  // The source gets values that differ from the defaults, so a field copied by mistake shows in
  // the target.
  src.m_knlSzLow = 451;
  src.m_knlSzLowX = 801;
  src.m_border = 45;
  src.m_timeStep = 2;
  src.m_spctmStoreType = 3;
  src.m_outputKind = 7;
  src.m_useBorderWeight = 0;
  src.m_name = "source";
  src.m_runReal.Push(3);

  CCwtData dst;
  // A null source still returns 1 and leaves the target as it was.
  EXPECT_EQ(dst.setCwtParameters(nullptr), 1);
  EXPECT_EQ(dst.m_sampleRate, 0.0);
  EXPECT_EQ(dst.setCwtParameters(&src), 1);
  EXPECT_EQ(dst.m_sampleRate, 600.0);
  EXPECT_EQ(dst.m_freqBands, 19);
  EXPECT_EQ(dst.m_sigmaX, 9.0);
  EXPECT_EQ(dst.m_knlSzLow, 451);
  EXPECT_EQ(dst.m_border, 45);
  EXPECT_EQ(dst.m_timeStep, 2.0);
  EXPECT_EQ(dst.m_spctmStoreType, 3);
  // The second sigma is copied but the second kernel size is not; it keeps its default, as do the
  // output and border settings, the name and the running data.
  EXPECT_EQ(dst.m_knlSzLowX, 0);
  EXPECT_EQ(dst.m_outputKind, 1);
  EXPECT_EQ(dst.m_useBorderWeight, 1);
  EXPECT_EQ(dst.m_name, CString("Time Frequency Decomposition"));
  EXPECT_EQ(dst.m_runReal.NumDataValues(), 0);

  // The cross-analysis set-up: copy, then swap the sigmas; swapping twice restores them.
  EXPECT_EQ(dst.exchangeSigma(), 5.0);
  EXPECT_EQ(dst.m_sigma, 9.0);
  EXPECT_EQ(dst.exchangeSigma(), 9.0);
  EXPECT_EQ(dst.m_sigma, 5.0);

  INT64 rows = -1, cols = -1;
  dst.m_spctmTimePts = 12;
  dst.m_spctmFreqPts = 19;
  // Rows are time points and columns are frequency points; the return value is the m_knlSzLow
  // copied above.
  EXPECT_EQ(dst.getInputSpctmSize(rows, cols), 451);
  EXPECT_EQ(rows, 12);
  EXPECT_EQ(cols, 19);
  EXPECT_EQ(dst.setCwtAlgrithmRoutine(4, 99, 6), 1);
  EXPECT_EQ(dst.m_algRoutine, 4);
  EXPECT_EQ(dst.m_algRoutineSub, 6);
  // Unset scales are refused, but a range of a single scale, 3 to 3, is accepted.
  EXPECT_EQ(dst.checkScales(), 0);
  dst.m_sclMin = 3;
  dst.m_sclMax = 3;
  EXPECT_EQ(dst.checkScales(), 1);
}

TEST(CwtDataBuffers, TimeBufferIsKeptWhileItsSizeStays) {
  CCwtData d;
  EXPECT_EQ(d.initTimeDataBuffer(), nullptr);
  d.m_timeDataSize = 5;
  double* a = d.initTimeDataBuffer();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[4], 0.0);
  a[4] = 2;
  // An unchanged size returns the same buffer with its contents, so a caller that wants zeros must
  // clear it.
  EXPECT_EQ(d.initTimeDataBuffer(), a);
  EXPECT_EQ(a[4], 2.0);
  // A new size gives a fresh zeroed buffer, and the old pointer must not be used any more. The
  // addresses are not compared, since an allocator may hand out the same one again.
  d.m_timeDataSize = 6;
  double* b = d.initTimeDataBuffer();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(d.m_timeBufSize, 6);
  EXPECT_EQ(b[4], 0.0);
  d.m_timeDataSize = 0;
  EXPECT_EQ(d.initTimeDataBuffer(), nullptr);
  EXPECT_EQ(d.m_timeBuf, nullptr);
  EXPECT_EQ(d.m_timeBufSize, 0);
}

TEST(CwtDataBuffers, SpectralArraysAreMadeTogetherOrNotAtAll) {
  testsupport::MessageBoxRecorder boxes;
  CCwtData d;
  d.m_spctmTimePts = 4;
  d.m_spctmFreqPts = 3;
  ASSERT_EQ(d.checkInitSpctmBuffer(), 1);
  ASSERT_NE(d.m_spctmCount, nullptr);
  // The arrays are indexed [time][frequency], so this is the last element of the 4 by 3 size.
  d.m_spctmValue[3][2] = 7;
  ASSERT_EQ(d.checkInitSpctmBuffer(), 1);
  EXPECT_EQ(d.m_spctmValue[3][2], 7.0);

  // A size of zero also frees the arrays made before, so none is left with outdated dimensions.
  d.m_spctmTimePts = 0;
  EXPECT_EQ(d.checkInitSpctmBuffer(), 0);
  EXPECT_EQ(boxes.last(), CString("Initialize spectral buffer error!"));
  EXPECT_EQ(d.m_spctmReal, nullptr);
  EXPECT_EQ(d.m_spctmCount, nullptr);
  EXPECT_EQ(d.m_spctmBufRows, 0);

  boxes.clear();
  // A negative size fails as well, but without a message.
  d.m_spctmTimePts = -1;
  EXPECT_EQ(d.checkInitSpctmBuffer(), 0);
  EXPECT_EQ(boxes.count(), 0u);

  // A copy never shares the arrays of its source.
  d.m_spctmTimePts = 2;
  ASSERT_EQ(d.checkInitSpctmBuffer(), 1);
  // The copy takes the sizes only and has to make its own arrays. With a shared pointer, a resize
  // in one object would free the arrays under the other.
  CCwtData copy(d);
  EXPECT_EQ(copy.m_spctmReal, nullptr);
  EXPECT_EQ(copy.m_spctmTimePts, 2);
  copy = d;
  EXPECT_EQ(copy.m_spctmReal, nullptr);
}

TEST(CwtDataBuffers, ZeroingChecksItsArrays) {
  CCwtData d;
  d.m_spctmTimePts = 2;
  d.m_spctmFreqPts = 2;
  ASSERT_EQ(d.checkInitSpctmBuffer(), 1);
  for (double** m : {d.m_spctmReal, d.m_spctmImag, d.m_spctmValue, d.m_spctmCount}) m[1][1] = 1;
  // A missing real or imaginary array or an empty size is refused before anything is cleared, as
  // the mark left in [1][1] shows.
  EXPECT_EQ(d.checkZeroSpctmBin(d.m_spctmReal, nullptr, d.m_spctmValue, d.m_spctmCount, 2, 2), 0);
  EXPECT_EQ(d.checkZeroSpctmBin(d.m_spctmReal, d.m_spctmImag, d.m_spctmValue, d.m_spctmCount, 0, 2), 0);
  EXPECT_EQ(d.m_spctmReal[1][1], 1.0);
  // The value array may be null: the others are cleared and the member array keeps its mark.
  EXPECT_EQ(d.checkZeroSpctmBin(d.m_spctmReal, d.m_spctmImag, nullptr, d.m_spctmCount, 2, 2), 1);
  EXPECT_EQ(d.m_spctmReal[1][1], 0.0);
  EXPECT_EQ(d.m_spctmCount[1][1], 0.0);
  EXPECT_EQ(d.m_spctmValue[1][1], 1.0);
  EXPECT_EQ(d.checkZeroSpctmBin(d.m_spctmReal, d.m_spctmImag, d.m_spctmValue, d.m_spctmCount, 2, 2), 1);
  EXPECT_EQ(d.m_spctmValue[1][1], 0.0);
}

}  // namespace
