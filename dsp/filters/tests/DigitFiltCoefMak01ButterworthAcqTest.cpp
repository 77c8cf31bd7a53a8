#include "dsp/filters/DigitFiltCoefMak01ButterworthAcq.h"

#include "core/settings/FilterDcLtSetAcq.h"
#include "dsp/filters/tests/FilterResponse.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Acq : public CDigitFiltCoefMak01ButterworthAcqqv {
 public:
  using CDigitFiltCoefMak01ButterworthAcqqv::bdiir;
  using CDigitFiltCoefMak01ButterworthAcqqv::getSettlingTime;
};

// Plain causal direct-form filter from rest, written out independently of the library.
std::vector<double> causal(const filter_iirspec& s, const std::vector<double>& x) {
  std::vector<double> y(x.size(), 0.0);
  for (size_t i = 0; i < x.size(); ++i) {
    double acc = 0;
    for (int k = 0; k < s.coefCount; ++k) {
      if (k > static_cast<int>(i)) break;
      acc += s.numerator[k] * x[i - k];
      if (k) acc -= s.denominator[k] * y[i - k];
    }
    y[i] = acc;
  }
  return y;
}

// High pass 1 Hz, low pass 30 Hz and notch 57 ... 63 Hz at 1000 Hz, designed.
void prepareThree(Acq& f) {
  f.initCtfButterworthFilter4SmplRate(1000);
  for (filter_iirspec& s : f.filterSlots) s.enabled = 0;
  ASSERT_EQ(f.initIIRFilters4Acq(), 4);
  ASSERT_EQ(f.makeAllButterworthCoeffs(true), 3);
}

std::vector<double> testSignal(int n) {
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i)
    x[i] = 2.0 + std::sin(2 * M_PI * 10 * i / 1000.0) + 0.5 * std::sin(2 * M_PI * 60 * i / 1000.0) +
           ((i * 7919) % 17) * 0.01;
  return x;
}

TEST(ButterworthAcq, StandardSlotsAndCounts) {
  Acq f;
  EXPECT_EQ(f.initIIRFilters4Acq(), 4);
  EXPECT_EQ(f.enabledCount, 4);  // as reported, although three slots are enabled
  EXPECT_EQ(f.getEnableFilters(), 3);
  EXPECT_EQ(f.filterSlots[0].kind, 1);
  EXPECT_EQ(f.filterSlots[0].freqLow, 1);
  EXPECT_EQ(f.filterSlots[1].kind, 0);
  EXPECT_EQ(f.filterSlots[1].freqHigh, 30);
  EXPECT_EQ(f.filterSlots[2].kind, 3);
  EXPECT_EQ(f.filterSlots[2].freqLow, 57);
  EXPECT_EQ(f.filterSlots[2].freqHigh, 63);
  EXPECT_EQ(f.filterSlots[2].order, 4);
}

TEST(ButterworthAcq, SettlingTimes) {
  Acq f;
  EXPECT_NEAR(f.getSettlingTime(10, 0, 0), 0.0159, 1e-4);
  EXPECT_DOUBLE_EQ(f.getSettlingTime(10, 0, 1), 0.0275);
  EXPECT_EQ(f.getSettlingTime(10, 0, 2), 0);
  EXPECT_DOUBLE_EQ(f.getSettlingTime(10, 20, 3), 0.05 + 1 / (3.14 * 20));
  EXPECT_EQ(f.getSettlingTime(0, 20, 2), 0);
  EXPECT_EQ(f.getSettlingTime(10, 20, 4), 0);
}

TEST(ButterworthAcqSettings, TransferWithCorrections) {
  testsupport::MessageBoxRecorder boxes;
  CFilterDcLtSetAcqqv st;
  st.initFilterStd();
  Acq f;
  EXPECT_EQ(f.setCheckCoefs(st), 0);  // no sample rate yet
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please setup the filter parameters first!"));

  st.sampleRateHz = 1000;
  st.acquiredSamples = 5000;
  st.lowPassHz = 700;
  st.powerLineChoice = 0;
  st.powerHarmonics = 10;
  st.powerLineWidthHz = 6;
  st.notchOn[1] = 1;  // 110 ... 130 Hz
  boxes.clear();
  // Low pass, high pass, one notch band and 8 harmonics.
  EXPECT_EQ(f.setCheckCoefs(st), 1 + 1 + 1 + 8);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Power-line noise harmonic is out of the filtering range (10->8)!?"));
  EXPECT_EQ(st.powerHarmonics, 8);
  EXPECT_DOUBLE_EQ(st.lowPassHz, 500);
  EXPECT_DOUBLE_EQ(f.filterSlots[0].freqHigh, 500);
  EXPECT_EQ(f.filterSlots[0].kind, 0);
  EXPECT_EQ(f.filterSlots[1].kind, 1);
  EXPECT_DOUBLE_EQ(f.filterSlots[1].freqLow, 4);
  EXPECT_EQ(f.filterSlots[2].enabled, 0);
  EXPECT_EQ(f.filterSlots[3].enabled, 1);
  EXPECT_DOUBLE_EQ(f.filterSlots[3].freqLow, 110);
  EXPECT_DOUBLE_EQ(f.filterSlots[3].freqHigh, 130);
  for (int h = 1; h <= 8; ++h) {
    const filter_iirspec& s = f.filterSlots[5 + h];
    EXPECT_EQ(s.enabled, 1) << h;
    EXPECT_EQ(s.kind, 3);
    EXPECT_EQ(s.order, 2);
    EXPECT_DOUBLE_EQ(s.freqLow, 60.0 * h - 3) << h;
    EXPECT_DOUBLE_EQ(s.freqHigh, 60.0 * h + 3) << h;
  }
  EXPECT_EQ(f.filterSlots[14].enabled, 0);
  EXPECT_DOUBLE_EQ(f.filterSlots[14].freqLow, 0.1);
  EXPECT_DOUBLE_EQ(f.filterSlots[14].freqHigh, 500);

  // 50 Hz line, power line off and the line frequency of the "other" choice.
  st.powerLineChoice = 1;
  st.powerHarmonics = 2;
  boxes.clear();
  EXPECT_EQ(f.setCheckCoefs(st), 5);
  EXPECT_DOUBLE_EQ(f.filterSlots[7].freqLow, 97);
  EXPECT_EQ(boxes.count(), 0u);
  st.powerLineChoice = 2;
  st.powerLineHz = 16.7;
  st.powerHarmonics = 1;
  EXPECT_EQ(f.setCheckCoefs(st), 4);
  EXPECT_DOUBLE_EQ(f.filterSlots[6].freqLow, 13.7);
  st.powerNoiseOn = 0;
  EXPECT_EQ(f.setCheckCoefs(st), 3);
  EXPECT_EQ(f.getEnableFilters(), 3);
}

TEST(ButterworthAcq, ZeroPhaseInPlaceAndInOut) {
  const int n = 6000;
  Acq f;
  prepareThree(f);
  const std::vector<double> x = testSignal(n);
  std::vector<double> data = x, work(n), tmp(n);
  ASSERT_EQ(f.fastFilterIn(data.data(), work.data(), tmp.data(), n), 1);
  std::vector<double> in = x, out(n, -1), work2(n, -5), tmp2(n);
  ASSERT_EQ(f.fastFilterInOut(in.data(), out.data(), work2.data(), tmp2.data(), n), 1);
  EXPECT_EQ(out, data);
  EXPECT_EQ(in, x);
  // What stays is the 10 Hz sine, in phase; the high pass takes the offset off.
  std::vector<double> keep = filtertest::sine(n, 10, 1000);
  EXPECT_LT(filtertest::maxDiff(out, keep, 2000, 4000), 0.005);

  // One stage writes straight into out and leaves work alone; two stages go through work.
  Acq one;
  one.initCtfButterworthFilter4SmplRate(1000);
  for (filter_iirspec& s : one.filterSlots) s.enabled = 0;
  one.filterSlots[1].enabled = 1;
  one.filterSlots[1].freqHigh = 30;
  one.makeAllButterworthCoeffs(true);
  std::fill(work2.begin(), work2.end(), -5);
  ASSERT_EQ(one.fastFilterInOut(in.data(), out.data(), work2.data(), tmp2.data(), n), 1);
  EXPECT_EQ(work2, std::vector<double>(n, -5));
  one.filterSlots[0].enabled = 1;
  one.filterSlots[0].freqLow = 1;
  one.filterSlots[0].kind = 1;
  one.makeAllButterworthCoeffs(true);
  ASSERT_EQ(one.fastFilterInOut(in.data(), out.data(), work2.data(), tmp2.data(), n), 1);
  EXPECT_NE(work2, std::vector<double>(n, -5));
}

TEST(ButterworthAcq, NothingEnabledAndUndesignedSlots) {
  Acq f;
  std::vector<double> in{1, 2, 3}, out(3, 0), work(3), tmp(3);
  EXPECT_EQ(f.fastFilterIn(in.data(), work.data(), tmp.data(), 3), 0);
  EXPECT_EQ(f.fastFilterInOut(in.data(), out.data(), work.data(), tmp.data(), 3), 0);
  EXPECT_EQ(out, in);
  f.filterSlots[5].enabled = 1;  // enabled, never designed
  f.filterSlots[5].kind = 0;
  EXPECT_EQ(f.bdiir(in.data(), out.data(), tmp.data(), 3, &f.filterSlots[5]), 1);
  EXPECT_EQ(out, std::vector<double>(3, 0.0));
}

// Block after block through the run-time cascades gives what one block over the whole run
// gives, and that is the causal cascade of the three filters (the polynomial form written out
// here keeps about 1e-7 of rounding from the narrow stop band).
TEST(ButterworthAcqRunTime, BlocksEqualTheWholeRun) {
  const int n = 2500;
  const std::vector<double> x = testSignal(n);
  Acq f;
  prepareThree(f);
  std::vector<double> direct = x;
  for (int i = 0; i < 3; ++i) direct = causal(f.filterSlots[i], direct);
  std::vector<double> want = x;
  {
    Acq g = f;
    g.reset4RunTimeFilter();
    std::vector<double> work(n, 0);
    ASSERT_EQ(g.fastFilterInC(want.data(), work.data(), 0, 0, n, 0), 1);
  }
  EXPECT_LT(filtertest::maxDiff(want, direct, 0, n), 1e-6);

  const int sizes[] = {1, 7, 64, 3, 250, 2, 999};
  // In/out form: blocks start ... end with end included.
  {
    Acq g = f;
    g.reset4RunTimeFilter();
    std::vector<double> out(n, 0), work(n, 0);
    int start = 0, b = 0;
    while (start < n) {
      const int end = std::min(n - 1, start + sizes[b++ % 7] - 1);
      ASSERT_EQ(g.fastFilterInOutC(x.data(), out.data(), work.data(), 0, start, end, 3), 1);
      EXPECT_EQ(g.appliedCount, 3);
      start = end + 1;
    }
    EXPECT_EQ(g.restartPending, 0);
    EXPECT_EQ(g.runTag, 3);
    EXPECT_EQ(out, want);
  }
  // In-place form: blocks start ... end - 1.
  {
    Acq g = f;
    g.reset4RunTimeFilter();
    std::vector<double> data = x, work(n + 1, 0);
    data.push_back(12345.0);  // the sample at end is not part of the last block
    int start = 0, b = 0;
    while (start < n) {
      const int end = std::min(n, start + sizes[b++ % 7]);
      ASSERT_EQ(g.fastFilterInC(data.data(), work.data(), 0, start, end, 1), 1);
      EXPECT_EQ(g.blockStart, start);
      EXPECT_EQ(g.blockEnd, end);
      start = end;
    }
    EXPECT_EQ(data[n], 12345.0);
    data.pop_back();
    EXPECT_EQ(data, want);
  }
}

// At 20 kHz the polynomial of an order-4 band stop 45 ... 55 Hz runs to infinity within
// seconds (scipy.signal.lfilter gives NaN); the sections stay stable over 20 s of blocks.
TEST(ButterworthAcqRunTime, NarrowBandsAtHighRatesStayStable) {
  const double fs = 20000;
  const int n = 400000;
  Acq f;
  f.initCtfButterworthFilter4SmplRate(fs);
  for (filter_iirspec& s : f.filterSlots) s.enabled = 0;
  f.filterSlots[0].enabled = 1;
  f.filterSlots[0].kind = 1;
  f.filterSlots[0].freqLow = 2;
  f.filterSlots[1].enabled = 1;
  f.filterSlots[1].kind = 3;
  f.filterSlots[1].freqLow = 45;
  f.filterSlots[1].freqHigh = 55;
  ASSERT_EQ(f.makeAllButterworthCoeffs(true), 2);
  std::vector<double> x = filtertest::sine(n, 5, fs), line = filtertest::sine(n, 50, fs, 2.0);
  for (int i = 0; i < n; ++i) x[i] += 50 + line[i];
  std::vector<double> work(n);
  f.reset4RunTimeFilter();
  for (int at = 0; at < n; at += 1000) ASSERT_EQ(f.fastFilterInC(x.data(), work.data(), 0, at, at + 1000, 0), 1);
  EXPECT_LT(filtertest::maxAbs(x, 0, n), 60.0);
  // The offset and the line have gone and the 5 Hz sine remains (delayed, as a causal filter
  // delays it).
  const std::vector<double> tail(x.end() - 20000, x.end());
  EXPECT_NEAR(filtertest::maxAbs(tail, 0, 20000), 1.0, 0.01);
}

TEST(ButterworthAcqRunTime, ResetStartsANewRunFromRest) {
  const int n = 400;
  const std::vector<double> x = testSignal(n);
  Acq f;
  prepareThree(f);
  f.reset4RunTimeFilter();
  std::vector<double> first(n), second(n), work(n);
  ASSERT_EQ(f.fastFilterInOutC(x.data(), first.data(), work.data(), 0, 0, n - 1, 0), 1);
  f.reset4RunTimeFilter();
  ASSERT_EQ(f.fastFilterInOutC(x.data(), second.data(), work.data(), 0, 0, n - 1, 0), 1);
  EXPECT_EQ(first, second);
  EXPECT_EQ(f.runOffset, 0);

  // Nothing enabled: the block is copied and the result is 0.
  Acq none;
  none.reset4RunTimeFilter();
  std::vector<double> out(n, 0);
  EXPECT_EQ(none.fastFilterInOutC(x.data(), out.data(), work.data(), 0, 10, 19, 0), 0);
  for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], (i >= 10 && i <= 19) ? x[i] : 0.0) << i;
  std::vector<double> d = x;
  EXPECT_EQ(none.fastFilterInC(d.data(), work.data(), 0, 0, n, 0), 0);
  EXPECT_EQ(d, x);
}

TEST(ButterworthAcqRunTime, SingleStagePassesTakeTheFirstSampleAsOffset) {
  Acq f;
  prepareThree(f);
  const int n = 300;
  std::vector<double> x(n, 5.0), out(n, 0);
  f.reset4RunTimeFilter();
  ASSERT_EQ(f.diirInC(x.data(), out.data(), 0, n, &f.filterSlots[1]), 1);
  EXPECT_EQ(f.runOffset, 5.0);
  EXPECT_EQ(f.restartPending, 0);
  EXPECT_EQ(f.filterSlots[1].denominator[0], 0);
  EXPECT_LT(filtertest::maxAbs(out, 0, n), 1e-12);  // the constant level is taken off
  // The in/out pass runs over start ... end inclusive and equals the causal filter.
  std::vector<double> y = testSignal(n), z(n, 0);
  f.runOffset = 0;
  ASSERT_EQ(f.diirInOutC(y.data(), z.data(), 0, n - 1, &f.filterSlots[1]), 1);
  EXPECT_LT(filtertest::maxDiff(z, causal(f.filterSlots[1], y), 0, n), 1e-12);
  EXPECT_EQ(f.diirInC(x.data(), out.data(), 5, 5, &f.filterSlots[1]), 0);
  EXPECT_EQ(f.diirInOutC(x.data(), out.data(), 5, 5, &f.filterSlots[1]), 0);
}

TEST(ButterworthAcqInfo, DescribesRangeSlotsAndCounters) {
  Acq f;
  f.initCtfButterworthFilter4SmplRate(1000);
  for (filter_iirspec& s : f.filterSlots) s.enabled = 0;
  filter_iirspec& s = f.filterSlots[0];
  s.enabled = 1;
  s.kind = 0;
  s.order = 1;
  s.freqHigh = 100;  // K = tan(pi / 10): b = K / (1 + K) twice, a = (1, (K - 1) / (K + 1))
  ASSERT_EQ(f.ctfButterworthIirFilterCoef(&s), 1);
  f.appliedCount = 1;
  f.enabledCount = 2;
  const CStringA want =
      "0 \n1000.000000 \n0.100000 \n500.000000 \n0.500000 \n500.000000 \n3 \n"
      "0 \n1 \n2 \n100.000000 \n0.100000 \n0.000000 \n1000.000000 \n\n"
      "0.245237  1.000000 \n0.245237  -0.509525 \n\n"
      "1 \n2 \n0.000000 \n";
  EXPECT_EQ(std::string(f.getFilterInfo(0).GetString()), std::string(want.GetString()));
}

TEST(ButterworthAcqInfo, AssignmentCopiesSettingsNotTheRun) {
  Acq a;
  prepareThree(a);
  a.runOffset = 2.5;
  a.appliedCount = 7;
  a.reset4RunTimeFilter();
  a.runOffset = 2.5;
  Acq b;
  b = a;
  EXPECT_EQ(b.runOffset, 2.5);
  EXPECT_EQ(b.appliedCount, 7);
  EXPECT_EQ(b.restartPending, 0);
  EXPECT_EQ(b.filterSlots[2].coefCount, 9);
  EXPECT_EQ(b.sampleRate, 1000);
}

}  // namespace
