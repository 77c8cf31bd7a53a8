/*
 * Pins down the size arithmetic, frequency grids, window counts and buffer makers of the
 * signal-processing base class, mostly at the edges: zero, negative, overflowing and unallocatable
 * input. Most calls are static and independent. The exceptions are in-out arguments, which carry
 * values from one call to the next, and the message recorder, whose count accumulates until
 * clear(). Buffers go back through the matching free function, which also nulls the caller's
 * pointer.
 */
#include "dsp/transforms/SignalProcessBasic.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

constexpr INT64 k2to40 = INT64{1} << 40;
constexpr INT64 k2to62 = INT64{1} << 62;

using Sp = CSignalProcessBasicqv;

TEST(SignalProcessSizes, PowersOfTwoAboveAndBelow) {
  // The three results differ on exact powers: for 1024, ceiling stays at 1024, power2Ceiling goes
  // strictly above to 2048, and howMany is the largest power not above n. A power that would need
  // 2^63 does not fit in INT64 and is given as 0.
  struct Case {
    INT64 n, ceiling, power2Ceiling, howMany;
  } cases[] = {
      {-5, 2, 0, 0},           {0, 2, 1, 0},
      {1, 2, 2, 1},            {2, 2, 4, 2},
      {4, 4, 8, 4},            {5, 8, 8, 4},
      {1000, 1024, 1024, 512}, {1024, 1024, 2048, 1024},
      // Beyond 32 bits the sizes stay exact.
      {(INT64{1} << 31) + 1, INT64{1} << 32, INT64{1} << 32, INT64{1} << 31},
      {k2to40, k2to40, 2 * k2to40, k2to40},
      {k2to62, k2to62, 0, k2to62},
      {k2to62 + 1, 0, 0, k2to62},
  };
  Sp sp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(Sp::getSizeFftCeiling(c.n), c.ceiling);
    EXPECT_EQ(Sp::getPower2Ceiling(c.n), c.power2Ceiling);
    EXPECT_EQ(sp.HowManyFFTPoints(c.n), c.howMany);
  }
}

TEST(SignalProcessSizes, FloorBitsAndLogarithms) {
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(Sp::getSizeFftFloor(3), 2);
  EXPECT_EQ(Sp::getSizeFftFloor(k2to40 + 3), k2to40);  // at once, not one step at a time
  EXPECT_EQ(boxes.count(), 0u);
  // Below 2 the function still returns a usable 2, but reports it in a box.
  EXPECT_EQ(Sp::getSizeFftFloor(1), 2);
  EXPECT_EQ(boxes.last(), CString("sample size < 2 is invalide"));

  boxes.clear();
  EXPECT_EQ(Sp::numberOfBitsNeeded(1024), 10u);
  // The result is the position of the lowest set bit, which equals the logarithm only for powers
  // of two: 12 is 1100 in binary, giving 2, and the odd 7 gives 0.
  EXPECT_EQ(Sp::numberOfBitsNeeded(12), 2u);
  EXPECT_EQ(Sp::numberOfBitsNeeded(7), 0u);
  EXPECT_EQ(Sp::numberOfBitsNeeded(UINT64{1} << 40), 40u);  // low 32 bits all zero
  EXPECT_EQ(Sp::numberOfBitsNeeded(UINT64{1} << 63), 63u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(Sp::numberOfBitsNeeded(1), 0u);
  EXPECT_EQ(boxes.last(), CString("Error in numberOfBitsNeeded:too small"));

  EXPECT_EQ(Sp::reverseBits(0b0011, 4), 0b1100u);
  // Within 10 bits, bit 0 moves to bit 9, which is 512.
  EXPECT_EQ(Sp::reverseBits(1, 10), 512u);
  EXPECT_EQ(Sp::reverseBits(5, 0), 0u);
  EXPECT_EQ(Sp::log2Int(0), -1);
  EXPECT_EQ(Sp::log2Int(-8), -1);
  EXPECT_EQ(Sp::log2Int(1), 0);
  EXPECT_EQ(Sp::log2Int(1023), 9);
  EXPECT_EQ(Sp::log2Int(1024), 10);
  // 1 does not count as a power of two here, although log2Int(1) is 0.
  EXPECT_EQ(Sp::isPowerOfTwo(1), 0);
  EXPECT_EQ(Sp::isPowerOfTwo(2), 1);
  EXPECT_EQ(Sp::isPowerOfTwo(k2to40), 1);
  EXPECT_EQ(Sp::isPowerOfTwo(12), 0);

  INT64 lower = 0, upper = 0;
  EXPECT_EQ(Sp::findPower2Range(16, lower, upper), 1);
  EXPECT_EQ(lower, 16);
  EXPECT_EQ(upper, 16);
  Sp::findPower2Range(100, lower, upper);
  EXPECT_EQ(lower, 64);
  EXPECT_EQ(upper, 128);
  Sp::findPower2Range(1, lower, upper);
  EXPECT_EQ(lower, 0);  // no power of two lies below 1
  EXPECT_EQ(upper, 2);
}

TEST(SignalProcessSizes, FrequenciesOfBinsAndPeriods) {
  EXPECT_NEAR(Sp::getFreq4BinAtFixedSamplRate(1000, 1024, 1), 0.9765625, 1e-15);
  // Bins run only below half the size: 512 is already outside for 1024 points and gives 0.
  EXPECT_EQ(Sp::getFreq4BinAtFixedSamplRate(1000, 1024, 512), 0.0);
  EXPECT_EQ(Sp::getFreq4BinAtFixedSamplRate(1000, 1024, -1), 0.0);
  EXPECT_EQ(Sp::getFreq4BinAtFixedSamplRate(0, 1024, 1), 0.0);
  // 1000 / 3 is 333.3 and comes out as 334, so a period is not cut short.
  EXPECT_EQ(Sp::getPts4FreqAtFixedSamplRate(1000, 3), 334);
  EXPECT_EQ(Sp::getPts4FreqAtFixedSamplRate(0, 3), -1);
  EXPECT_EQ(Sp::getPts4FreqAtFixedSamplRate(1000, 0), 2147483647);
  EXPECT_EQ(Sp::getPts4FreqAtFixedSamplRate(1e300, 1e-300), INT64_MAX);  // saturates
  EXPECT_EQ(Sp::getFreq4PtsAtFixedSamplRate(1000, 4), 250.0);
  EXPECT_EQ(Sp::getFreq4PtsAtFixedSamplRate(-1, 4), 1e-18);
  EXPECT_EQ(Sp::getFreq4PtsAtFixedSamplRate(1000, 0), 2147483647.0);
}

TEST(SignalProcessSizes, FrequencyGridsCountTheirBandsAndNeverDivideByZero) {
  // Counts 1, 2, 4 and 8; the next step, 16, passes 10.
  EXPECT_EQ(Sp::getBand4FreqStepPower(1, 2, 10), 4);
  // The top itself is left out of a power grid: 1, 2 and 4 count, 8 does not. The linear grid
  // below does include its top.
  EXPECT_EQ(Sp::getBand4FreqStepPower(1, 2, 8), 3);
  EXPECT_EQ(Sp::getBand4FreqStepPower(10, 2, 10), 0);
  EXPECT_EQ(Sp::getBand4FreqStepLinear(1, 1, 10), 10);
  EXPECT_EQ(Sp::getBand4FreqStepLinear(1, 0.5, 2), 3);
  EXPECT_DOUBLE_EQ(Sp::getFreqStepLinearLow2High(1, 10, 10), 1.0);
  // Five points span four steps, so the ratio is the fourth root of 16.
  EXPECT_DOUBLE_EQ(Sp::getFreqStepPowerLow2High(1, 16, 5), 2.0);

  // Ratios that never reach the top, and steps of zero: counts of 0 and no endless loop.
  EXPECT_EQ(Sp::getBand4FreqStepPower(1, 1, 10), 0);
  EXPECT_EQ(Sp::getBand4FreqStepPower(1, 0.5, 10), 0);
  EXPECT_EQ(Sp::getBand4FreqStepPower(0, 2, 10), 0);
  EXPECT_EQ(Sp::getBand4FreqStepPower(-1, 2, 10), 0);
  EXPECT_EQ(Sp::getBand4FreqStepLinear(1, 0, 10), 0);
  EXPECT_EQ(Sp::getBand4FreqStepLinear(1, -1, 10), 0);
  // A single point has no interval to divide by, so the neutral step is returned: 0 for adding, 1
  // for multiplying.
  EXPECT_EQ(Sp::getFreqStepLinearLow2High(1, 10, 1), 0.0);
  EXPECT_EQ(Sp::getFreqStepPowerLow2High(1, 10, 1), 1.0);
  EXPECT_EQ(Sp::getFreqStepPowerLow2High(0, 10, 5), 1.0);
  // A ratio barely above 1 is counted from the logarithms, at once.
  const double ratio = 1 + 1e-12;
  // The count is about 2.3e12, so stepping through the bands one by one would far exceed the
  // one-second limit.
  const auto start = std::chrono::steady_clock::now();
  const INT64 many = Sp::getBand4FreqStepPower(1, ratio, 10);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
  // Taken from ratio - 1 rather than 1e-12, because 1 + 1e-12 is rounded when stored and the count
  // depends on the stored value.
  const double want = std::log(10.0) / std::log1p(ratio - 1);
  EXPECT_NEAR(static_cast<double>(many), want, want * 1e-6);
}

TEST(SignalProcessSizes, WindowArithmetic) {
  EXPECT_EQ(Sp::estimateTimePoints4ShiftWindow(10, 4, 2), 3);
  // (11 - 4) / 2 is 3.5 and is rounded up to 4.
  EXPECT_EQ(Sp::estimateTimePoints4ShiftWindow(11, 4, 2), 4);
  EXPECT_EQ(Sp::estimateTimePoints4ShiftWindow(4, 4, 1), 0);
  EXPECT_EQ(Sp::estimateTimePoints4ShiftWindow(10, 4, 0), 0);
  // The first window takes 10 points and each of the other four adds 3: 10 + 4 * 3 = 22.
  EXPECT_EQ(Sp::binWndTau2Data(5, 10, 3), 22);
  EXPECT_EQ(Sp::binWndTau2Data(0, 10, 3), 0);
  EXPECT_EQ(Sp::binWndTau2Data(INT64{1} << 40, INT64{1} << 40, INT64{1} << 40), INT64_MAX);
  Sp sp;
  EXPECT_EQ(sp.getSpctmPts4TmdtszKnlszStep(100, 10, 4), 20);
  EXPECT_EQ(sp.getSpctmPts4TmdtszKnlszStep(100, 10, 0), 0);
  EXPECT_EQ(sp.borderCut4TimeFreq(10), 19);

  INT64 block = 0, window = 9000, tau = 5000;
  int halve = 0;
  // Half of 10000 is 5000, but block comes out as 4096; window is cut to block, and tau to half
  // the window.
  EXPECT_EQ(Sp::correctDataBlkWndTauSz4Store(10000, block, window, tau, halve), 1);
  EXPECT_EQ(halve, 1);
  EXPECT_EQ(block, 4096);
  EXPECT_EQ(window, 4096);
  EXPECT_EQ(tau, 2048);
  // halve, window and tau carry over from the call above. Half of 6000 stays 3000, so 4096 is an
  // upper limit and not a rounding to a power of two.
  Sp::correctDataBlkWndTauSz4Store(6000, block, window, tau, halve);
  EXPECT_EQ(block, 3000);
  EXPECT_EQ(window, 3000);
  EXPECT_EQ(tau, 1500);
  halve = 0;
  window = 1;
  tau = 0;
  // The lower limits win over the data length: with 2 samples block still becomes 4, window 2 and
  // tau 1.
  Sp::correctDataBlkWndTauSz4Store(2, block, window, tau, halve);
  EXPECT_EQ(block, 4);
  EXPECT_EQ(window, 2);
  EXPECT_EQ(tau, 1);
}

TEST(SignalProcessBuffers, MakersZeroRefuseAndRelease) {
  testsupport::MessageBoxRecorder boxes;
  double** m = Sp::newBuffer2D(3, 4, false);
  ASSERT_NE(m, nullptr);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m[r][c], 0.0);
  EXPECT_EQ(Sp::freeBuffer2D(3, 4, m), 1);
  EXPECT_EQ(m, nullptr);
  // Freeing a null matrix returns 0, whereas freeBuffer1D returns 1 for a null vector.
  EXPECT_EQ(Sp::freeBuffer2D(3, 4, m), 0);

  double* v = Sp::newBuffer1D(5, true);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v[4], 0.0);
  EXPECT_EQ(Sp::freeBuffer1D(v), 1);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(Sp::freeBuffer1D(v), 1);

  double*** cube = Sp::newBuffer3D(2, 3, 4, false);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube[1][2][3], 0.0);
  EXPECT_EQ(Sp::freeBuffer3D(2, 3, 4, cube), 1);
  EXPECT_EQ(cube, nullptr);
  EXPECT_EQ(Sp::freeBuffer3D(2, 3, 4, cube), 0);

  float** f = Sp::mallocMatricF(2, 3, true);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f[1][2], 0.0f);
  // These rows are released with std::free, one by one before the table that holds their
  // addresses.
  std::free(f[0]);
  std::free(f[1]);
  std::free(f);

  EXPECT_EQ(Sp::newBuffer1D(0, true), nullptr);
  EXPECT_EQ(Sp::newBuffer2D(0, 4, true), nullptr);
  EXPECT_EQ(Sp::newBuffer2D(4, -1, true), nullptr);
  EXPECT_EQ(Sp::newBuffer3D(1, 0, 1, true), nullptr);
  EXPECT_EQ(Sp::newArrayF(0, true), nullptr);
  EXPECT_EQ(Sp::mallocMatricF(0, 3, true), nullptr);
  // Sizes below 1 are refused silently; boxes are kept for failed allocations.
  EXPECT_EQ(boxes.count(), 0u);

  // More than the machine holds is short memory, said at once rather than granted and touched.
  EXPECT_EQ(Sp::newBuffer1D(INT64{1} << 60, false), nullptr);
  EXPECT_EQ(boxes.last(), CString("Has enough memory?"));
  EXPECT_EQ(Sp::newBuffer2D(INT64{1} << 20, INT64{1} << 40, true), nullptr);
  EXPECT_EQ(boxes.last(), CString("Has enough memory?"));
  // The cells alone would take 2^62 * 8 = 2^65 bytes, more than a 64-bit size can express.
  EXPECT_EQ(Sp::newBuffer3D(INT64{1} << 60, 2, 2, true), nullptr);
  EXPECT_EQ(boxes.last(), CString("Memory issue?!"));
}

TEST(SignalProcessBuffers, AFailedRowReleasesEverythingMadeSoFar) {
  testsupport::MessageBoxRecorder boxes;
  {
    allocfail::FailNothrowAllocation fail(2);  // the table, row 0, then row 1 fails
    EXPECT_EQ(Sp::newBuffer2D(4, 8, true), nullptr);
    // Confirms that the planned failure was reached, so the null result did not come from an
    // earlier refusal.
    EXPECT_TRUE(fail.happened());
  }
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Has enough memory?"));
  boxes.clear();
  {
    allocfail::FailNothrowAllocation fail(4);  // plane 0 (table, 2 rows), plane 1: table, row 0 fails
    EXPECT_EQ(Sp::newBuffer3D(3, 2, 5, true), nullptr);
    EXPECT_TRUE(fail.happened());
  }
  ASSERT_EQ(boxes.count(), 2u);
  // The failing plane reports first, then the cube maker adds its own message.
  EXPECT_EQ(boxes.texts()[0], CString("Has enough memory?"));
  EXPECT_EQ(boxes.texts()[1], CString("Memory issue?!"));
}

TEST(SignalProcessBuffers, AxesAndPointerChecks) {
  testsupport::MessageBoxRecorder boxes;
  double* t = Sp::newTimeVect(4, 8.0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t[0], 0.0);
  // Sample i lies at i / rate: 3 / 8 = 0.375.
  EXPECT_EQ(t[3], 0.375);
  Sp::freeBuffer1D(t);
  EXPECT_EQ(Sp::newTimeVect(4, 0.0), nullptr);
  EXPECT_EQ(Sp::newTimeVect(-1, 8.0), nullptr);
  // Both ends are included, so five points from 1 to 3 lie 0.5 apart.
  double* f = Sp::newFreqVect(5, 1, 3);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f[0], 1.0);
  EXPECT_EQ(f[2], 2.0);
  EXPECT_EQ(f[4], 3.0);
  Sp::freeBuffer1D(f);
  EXPECT_EQ(Sp::newFreqVect(1, 1, 3), nullptr);

  int x = 0;
  EXPECT_EQ(Sp::checkPointer(&x, "realIn"), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(Sp::checkPointer(nullptr, "realIn"), 0);
  EXPECT_EQ(boxes.last(), CString("Error in fft_double():  realIn == NULL\n"));
  Sp sp;
  EXPECT_EQ(sp.checkInfo(CString("note"), false), 1);
  // The one box is from the null pointer above; with false, checkInfo succeeds without showing its
  // text.
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(sp.checkInfo(CString("note"), true), 1);
  EXPECT_EQ(boxes.last(), CString("note"));
}

}  // namespace
