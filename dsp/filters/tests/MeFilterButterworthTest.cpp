/*
 * Tests Butterworth and Chebyshev filters built as lists of records, each a cascade of sections.
 * Responses are computed from the stored section coefficients and compared with SciPy values or
 * edge levels, and the filters are then run on signals to show that they follow those
 * coefficients. Design calls append records; the settings route first fills and clamps them, and a
 * separate call designs them. Records hold the running state as well, so block filtering,
 * zero-phase runs, copying and resets are checked for what they do to it.
 */
#include "dsp/filters/MeFilterButterworth03Prcs.h"
#include "dsp/filters/MeFilterChebyshev.h"

#include "core/settings/FilterDcLtSetAcq.h"
#include "dsp/filters/tests/FilterResponse.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using cd = std::complex<double>;

// Response of one record's cascade at f Hz, written from the section equations.
template <class R>
double recordGain(const R& r, double f, double scale, bool lowPassForm, int kindLow, int kindHigh, int kindBand) {
  // Powers of the one-sample delay at f. The stored d coefficients are the feedback gains as added
  // to the output, so they enter the denominator with a minus sign.
  const cd z1 = std::polar(1.0, -2 * M_PI * f / r.sampleRate), z2 = z1 * z1, z3 = z2 * z1, z4 = z2 * z2;
  cd h = scale;
  for (int k = 0; k < r.sections; ++k) {
    if (r.kind == kindLow || r.kind == kindHigh) {
      // Both zeros lie at z = -1 for the low pass, which stops half the rate, and at z = 1 for the
      // high pass, which stops DC.
      const cd num = r.kind == kindLow ? 1.0 + 2.0 * z1 + z2 : 1.0 - 2.0 * z1 + z2;
      h *= r.A[k] * num / (1.0 - r.d1[k] * z1 - r.d2[k] * z2);
    } else {
      // The band pass numerator is (1 - z^-2)^2, with double zeros at DC and at half the rate. A
      // kind that matches none of the three numbers passed in is taken as a band stop.
      const cd num = r.kind == kindBand ? 1.0 - 2.0 * z2 + z4
                                        : 1.0 - r.bandStopR * z1 + r.bandStopS * z2 - r.bandStopR * z3 + z4;
      h *= r.A[k] * num / (1.0 - r.d1[k] * z1 - r.d2[k] * z2 - r.d3[k] * z3 - r.d4[k] * z4);
    }
  }
  (void)lowPassForm;
  return std::abs(h);
}

// The families number their kinds differently, so each wrapper passes its own low, high and
// band-pass numbers. The Chebyshev one also applies the record's output scale once for the whole
// cascade.
double bwGain(const MeFilterButterworthx& r, double f) { return recordGain(r, f, 1.0, true, 0, 1, 2); }
double chGain(const MeFilterChebyshevx& r, double f) { return recordGain(r, f, r.outputScale, true, 2, 1, 3); }
// A gain of exactly 0 gives minus infinity, which still satisfies an upper limit.
double dB(double g) { return 20 * std::log10(g); }

// Gives the filter's own record, not a copy: changes made through it act on the next filter call.
// The index must be in range.
MeFilterButterworthx* rec(CMeFilterButterworth& f, int i) { return static_cast<MeFilterButterworthx*>(f.records[i]); }

// One reference design. kind uses the Butterworth numbering for both families, eps matters to
// Chebyshev alone, and gain points to one value for each entry of kSectionFractions.
struct SectionCase {
  const char* name;
  int chebyshev, kind, order;
  double fs, low, high, eps;
  const double* gain;
};
#include "dsp/filters/tests/data/SectionGoldens.inc"

// Every kind of both families against SciPy's butter and cheby1 (a band design of order n is
// their design of order n / 2), from DC to half the rate and far down into the stop bands.
TEST(SectionFilters, ResponsesMatchSciPy) {
  for (const SectionCase& c : kSectionCases) {
    SCOPED_TRACE(c.name);
    const bool band = c.kind >= 2;
    // One comparison loop serves both families through this function. It refers to a record inside
    // b or ch, so it is good only within this pass of the loop.
    std::function<double(double)> gain;
    CMeFilterButterworthqv b;
    CMeFilterChebyshevqv ch;
    if (c.chebyshev) {
      if (band)
        ASSERT_EQ(ch.makeCoefBndpasBndstp(c.order, c.fs, c.high, c.low, c.kind == 2, c.eps), 1);
      else
        ASSERT_EQ(ch.makeCoefLopsHips(c.order, c.fs, c.kind == 0, c.high, c.kind == 1, c.low, c.eps), 1);
      ASSERT_EQ(ch.GetSize(), 1);
      const MeFilterChebyshevx& r = *ch.record(0);
      const int chebyshevKind[] = {2, 1, 3, 4};  // this family numbers its kinds its own way
      ASSERT_EQ(r.kind, chebyshevKind[c.kind]);
      gain = [&r](double f) { return chGain(r, f); };
    } else {
      if (band)
        ASSERT_EQ(b.makeCoefBndpasBndstp(c.order, c.fs, c.high, c.low, c.kind == 2), 1);
      else
        ASSERT_EQ(b.makeCoefLopsHips(c.order, c.fs, c.kind == 0, c.high, c.kind == 1, c.low), 1);
      ASSERT_EQ(b.records.GetSize(), 1);
      const MeFilterButterworthx& r = *rec(b, 0);
      ASSERT_EQ(r.kind, c.kind);
      gain = [&r](double f) { return bwGain(r, f); };
    }
    // A band edge below 1e-3 of the rate puts four poles of a section within 0.3 % of z = 1,
    // where the rounding of its coefficients alone moves the response by about 1e-10.
    const double tol = band && c.low < 1e-3 * c.fs ? 2e-9 : 1e-10;
    for (size_t k = 0; k < std::size(kSectionFractions); ++k) {
      // The frequencies are stored as fractions of the rate, so one list serves cases with
      // different rates.
      const double f = kSectionFractions[k] * c.fs;
      EXPECT_NEAR(gain(f), c.gain[k], tol) << f << " Hz";
    }
  }
}

TEST(ButterworthSections, LowPassCoefficientsAndEdges) {
  CMeFilterButterworthqv f;
  // Arguments are order, rate, then a switch and a corner for the low pass and for the high pass.
  // Sections are second order, so an order of 5 becomes 4 with two sections.
  ASSERT_EQ(f.makeCoefLopsHips(5, 1000, 1, 100, 1, 10), 1);
  ASSERT_EQ(f.records.GetSize(), 2);
  const MeFilterButterworthx& lp = *rec(f, 0);
  EXPECT_EQ(lp.kind, 0);
  EXPECT_EQ(lp.enabled, 1);
  EXPECT_EQ(lp.order, 4);
  EXPECT_EQ(lp.sections, 2);
  // The formulas of the first section: a is the prewarped corner, tan(pi * 100 / 1000) = 0.3249,
  // and rk = sin(pi / 8) = 0.3827 is the damping of one of the two pole pairs. That makes s about
  // 1.354 and A[0] about 0.078.
  const double a = std::tan(M_PI / 10), rk = std::sin(M_PI / 8), s = a * a + 2 * a * rk + 1;
  EXPECT_DOUBLE_EQ(lp.A[0], a * a / s);
  EXPECT_DOUBLE_EQ(lp.d1[0], 2 * (1 - a * a) / s);
  EXPECT_DOUBLE_EQ(lp.d2[0], -(a * a - 2 * a * rk + 1) / s);
  EXPECT_NEAR(bwGain(lp, 0), 1.0, 1e-12);
  // -3.0103 dB is 20 log10(1 / sqrt(2)), the half-power level that a Butterworth filter has at its
  // corner for any order.
  EXPECT_NEAR(dB(bwGain(lp, 100)), -3.0103, 1e-6);
  EXPECT_LT(dB(bwGain(lp, 300)), -35);

  const MeFilterButterworthx& hp = *rec(f, 1);
  EXPECT_EQ(hp.kind, 1);
  EXPECT_EQ(hp.enabled, 0);  // the caller enables a high-pass
  EXPECT_NEAR(dB(bwGain(hp, 10)), -3.0103, 1e-6);
  EXPECT_NEAR(bwGain(hp, 500), 1.0, 1e-9);
}

TEST(ButterworthSections, BandOrdersAreMultiplesOfFour) {
  testsupport::MessageBoxRecorder boxes;
  CMeFilterButterworthqv f;
  // The upper edge comes before the lower one, and the last argument selects band pass. A band
  // section has four poles, so 6 is cut to 4 after a message.
  ASSERT_EQ(f.makeCoefBndpasBndstp(6, 1000, 60, 40, 1), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Order for bandpass must be 4,8,12,16,...\n"));
  const MeFilterButterworthx& bp = *rec(f, 0);
  EXPECT_EQ(bp.order, 4);
  EXPECT_EQ(bp.sections, 1);
  EXPECT_EQ(bp.enabled, 0);
  EXPECT_NEAR(dB(bwGain(bp, 40)), -3.0103, 1e-6);
  EXPECT_NEAR(dB(bwGain(bp, 60)), -3.0103, 1e-6);
  // The geometric mean in Hz is 48.99, while the exact centre of the prewarped edges is about
  // 49.02 Hz; hence the loose tolerance.
  EXPECT_NEAR(bwGain(bp, std::sqrt(40.0 * 60.0)), 1.0, 0.01);

  // 10 is cut to 8, two sections. Each call appends, so this design is record 1.
  ASSERT_EQ(f.makeCoefBndpasBndstp(10, 1000, 60, 40, 0), 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("Order for bandpass/bandstop must be 4,8,12,16,...\n"));
  const MeFilterButterworthx& bs = *rec(f, 1);
  EXPECT_EQ(bs.order, 8);
  EXPECT_EQ(bs.sections, 2);
  EXPECT_EQ(bs.enabled, 1);
  EXPECT_NEAR(dB(bwGain(bs, 40)), -3.0103, 1e-6);
  EXPECT_NEAR(dB(bwGain(bs, 60)), -3.0103, 1e-6);
  EXPECT_LT(bwGain(bs, std::sqrt(40.0 * 60.0)), 1e-6);
  EXPECT_NEAR(bwGain(bs, 0), 1.0, 1e-9);

  // An order of 2 still makes one section (a working stop band).
  ASSERT_EQ(f.makeCoefBndpasBndstp(2, 1000, 62, 58, 0), 1);
  EXPECT_EQ(rec(f, 2)->sections, 1);
  EXPECT_LT(bwGain(*rec(f, 2), 60), 0.01);
  f.makeCoefBndpasBndstp(8, 1000, 62, 58, 0);
  EXPECT_EQ(boxes.count(), 3u);  // a multiple of 4 is not reported
}

TEST(ButterworthSections, UnknownKindIsResetAndStopsFiltering) {
  CMeFilterButterworthqv f;
  f.makeCoefLopsHips(4, 1000, 1, 100, 0, 0);
  MeFilterButterworthx* r = rec(f, 0);
  // An unknown number makes the whole filter call return 0. Only designing the record then resets
  // it to kind -1, disabled, with a low-pass cutoff of 80.
  r->kind = 7;
  EXPECT_EQ(f.makeCoefs(nullptr), 0);
  double x[3] = {1, 2, 3};
  EXPECT_EQ(f.filtData(x, 3), 0);
  EXPECT_EQ(f.makeCoefs(r), 0);
  EXPECT_EQ(r->kind, -1);
  EXPECT_EQ(r->enabled, 0);
  EXPECT_EQ(r->lowPassCutoff, 80.0);
  // With no usable record left, the count is 0 and the last index is -1.
  EXPECT_EQ(f.makeAllButterworthCoeffs(0), 0);
  EXPECT_EQ(f.lastIndex, -1);
}

TEST(ButterworthSections, ConstantsAndZeroPhase) {
  CMeFilterButterworthqv f;
  f.makeCoefLopsHips(4, 1000, 1, 50, 0, 0);
  // Four seconds of a constant let the start-up transient die out, so the last sample shows the
  // gain at DC.
  std::vector<double> c(4000, 2.5);
  ASSERT_EQ(f.filtData(c.data(), 4000), 1);
  EXPECT_NEAR(c.back(), 2.5, 1e-9);
  CMeFilterButterworthqv h;
  h.makeCoefLopsHips(4, 1000, 0, 0, 1, 5);
  // A designed high pass comes disabled and would not filter without this.
  rec(h, 0)->enabled = 1;
  std::vector<double> d(4000, 2.5);
  h.filtData(d.data(), 4000);
  EXPECT_NEAR(d.back(), 0.0, 1e-9);

  // Forward and backward: a pass-band sine keeps its phase (gain |H|^2 ~ 1).
  CMeFilterButterworthqv z;
  z.makeCoefLopsHips(8, 1000, 1, 200, 0, 0);
  std::vector<double> x = filtertest::sine(3000, 20, 1000);
  std::vector<double> y = x;
  ASSERT_EQ(z.filtDataZeroShift(y.data(), 3000), 1);
  // Only the middle third is compared, away from both ends of the record.
  for (int i = 1000; i < 2000; ++i) ASSERT_NEAR(y[i], x[i], 1e-6) << i;
}

// Forward and backward over the whole record keeps a constant level through low pass and
// band stop, takes it off through high pass and band pass, and leaves the block states alone.
TEST(ButterworthSections, ZeroPhaseKeepsTheLevelAndTheBlockStates) {
  struct Case {
    int kind;
    // level is the share of a constant that must survive: 1 for low pass and band stop, 0 for high
    // pass and band pass.
    double level;
  } cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CMeFilterButterworthqv f;
    if (c.kind <= 1)
      f.makeCoefLopsHips(4, 1000, c.kind == 0, 40, c.kind == 1, 2);
    else
      f.makeCoefBndpasBndstp(8, 1000, 62, 58, c.kind == 2);
    MeFilterButterworthx* r = rec(f, 0);
    r->enabled = 1;
    // The zero-phase run must work on states of its own. If it used the record's, this value would
    // change and the next acquired block would start wrongly.
    r->w1[0] = 0.25;  // a state left by block filtering
    // A single sample and other records far shorter than the filter's transient must hold the
    // level as well, so the run has to begin in its steady state.
    for (int n : {1, 9, 40, 3000}) {
      std::vector<double> x(n, 5.0);
      ASSERT_EQ(f.filtDataZeroShift(x.data(), n), 1);
      for (int i = 0; i < n; ++i) ASSERT_NEAR(x[i], 5.0 * c.level, 1e-9) << n << " samples, " << i;
    }
    EXPECT_EQ(r->w1[0], 0.25);
    EXPECT_EQ(r->w0[0], 0.0);
  }
}

TEST(ButterworthSections, BlocksEqualTheWholeRecord) {
  CMeFilterButterworthqv whole, blocks;
  for (CMeFilterButterworthqv* f : {&whole, &blocks}) {
    // Both filters get the same three records, so any difference in the output comes from the
    // block edges.
    f->makeCoefLopsHips(6, 500, 1, 60, 1, 2);
    rec(*f, 1)->enabled = 1;
    f->makeCoefBndpasBndstp(4, 500, 52, 48, 0);
  }
  std::vector<double> x = filtertest::sine(997, 7, 500);
  for (size_t i = 0; i < x.size(); ++i) x[i] += 0.5 * std::sin(0.9 * i) + 0.2;
  std::vector<double> a = x, b = x;
  whole.filtData(a.data(), static_cast<INT64>(a.size()));
  INT64 at = 0;
  // The lengths add up to 997 and include a single sample and an empty block, which must succeed
  // without disturbing the states.
  for (INT64 len : {1, 64, 13, 300, 0, 619}) {
    // The range is given as start and end, the end not included. The call gets the whole array
    // each time, and its last argument is the channel it records.
    ASSERT_EQ(blocks.filtDataAcq(b.data(), static_cast<INT64>(b.size()), at, at + len, 0, 0, 4), 1);
    at += len;
  }
  ASSERT_EQ(at, 997);
  for (size_t i = 0; i < a.size(); ++i) ASSERT_DOUBLE_EQ(b[i], a[i]) << i;
  EXPECT_EQ(blocks.lastFilteredPoint, 997);
  EXPECT_EQ(blocks.filteredChannel, 4);

  std::vector<double> c = x;
  // An empty range filters nothing but still succeeds and moves the recorded point and channel.
  EXPECT_EQ(blocks.filtDataAcq(c.data(), 997, 10, 10, 0, 0, 9), 1);
  EXPECT_EQ(c, x);
  EXPECT_EQ(blocks.lastFilteredPoint, 10);
  EXPECT_EQ(blocks.filteredChannel, 9);
  // A null array returns 0 and leaves the recorded channel as it was.
  EXPECT_EQ(blocks.filtDataAcq(nullptr, 997, 0, 10, 0, 0, 2), 0);
  EXPECT_EQ(blocks.filteredChannel, 9);
  // An end beyond the array filters only what is there.
  std::vector<double> e(5, 1.0);
  EXPECT_EQ(blocks.filtDataAcq(e.data(), 5, 0, 50, 0, 0, 1), 1);
  blocks.reset();
  // After a reset no channel is recorded, shown as -1, since 0 is itself a channel number used in
  // these tests.
  EXPECT_EQ(blocks.lastFilteredPoint, 0);
  EXPECT_EQ(blocks.filteredChannel, -1);
}

TEST(ButterworthSections, HighPassRecoversFromNotANumber) {
  CMeFilterButterworthqv f;
  f.makeCoefLopsHips(4, 1000, 0, 0, 1, 5);
  rec(f, 0)->enabled = 1;
  // Without the clearing, the bad sample would stay in the recursion and make every later output
  // not a number.
  double x[4] = {1.0, std::nan(""), 0.0, 0.0};
  f.filtDataAcq(x, 4, 0, 4, 0, 0, 0);
  EXPECT_EQ(x[1], 0.0);
  EXPECT_EQ(x[2], 0.0);  // the states were cleared
  EXPECT_EQ(rec(f, 0)->w1[0], 0.0);
}

// Amplitude of the f Hz component over the last 1000 samples (whole cycles for the rates used).
double amplitude(const std::vector<double>& x, double f, double fs) {
  // Correlates with one complex wave, so the phase does not matter. x needs at least 1000 samples;
  // the earlier ones are left out as settling time.
  cd sum = 0;
  for (size_t i = x.size() - 1000; i < x.size(); ++i) sum += x[i] * std::polar(1.0, -2 * M_PI * f * i / fs);
  return 2 * std::abs(sum) / 1000;
}

// Switches every filter off so that a test enables just what it checks. The sample count is set
// because settings with 0 acquired samples are refused.
void quiet(CFilterDcLtSetAcqqv& s, double fs) {
  s.lowPassOn = s.highPassOn = s.powerNoiseOn = 0;
  for (int& on : s.notchOn) on = 0;
  s.sampleRateHz = fs;
  s.acquiredSamples = 1000;
}

TEST(ButterworthFromSettings, PowerLineHarmonicsAndMessages) {
  testsupport::MessageBoxRecorder boxes;
  CMeFilterButterworthqv f;
  CFilterDcLtSetAcqqv s;
  quiet(s, 1000);
  s.powerNoiseOn = 1;
  // Choice 0 is a 60 Hz line. At 1000 Hz the eighth harmonic, 480 Hz, fits below 500 Hz and the
  // ninth, 540 Hz, does not, so 10 is cut to 8 and written back to the settings.
  s.powerLineChoice = 0;
  s.powerHarmonics = 10;
  s.powerLineWidthHz = 5;
  ASSERT_EQ(f.setCheckCoefs(s), 8);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Power-line noise harmonic is out of the filtering range (10->8)!?"));
  EXPECT_EQ(s.powerHarmonics, 8);
  for (int h = 1; h <= 8; ++h) {
    const MeFilterButterworthx& r = *rec(f, h - 1);
    EXPECT_EQ(r.kind, 3);
    EXPECT_EQ(r.enabled, 1);
    // The width of 5 Hz is split evenly about each harmonic: the first stop band runs from 57.5 to
    // 62.5 Hz.
    EXPECT_DOUBLE_EQ(r.notchLow, 60.0 * h - 2.5);
    EXPECT_DOUBLE_EQ(r.notchHigh, 60.0 * h + 2.5);
  }
  // Designed, the records remove the line and its harmonics and keep 30 Hz.
  boxes.clear();
  // The settings call only fills the records; their coefficients are made here, before any
  // filtering.
  EXPECT_EQ(f.makeAllButterworthCoeffs(1), 8);
  // The stop bands come with order 4, one section each, which the design takes as it is.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(rec(f, 0)->order, 4);
  EXPECT_EQ(rec(f, 0)->sections, 1);
  boxes.clear();
  std::vector<double> x = filtertest::sine(6000, 60, 1000), t = filtertest::sine(6000, 180, 1000);
  std::vector<double> keep = filtertest::sine(6000, 30, 1000);
  for (int i = 0; i < 6000; ++i) x[i] += t[i] + keep[i];
  f.filtData(x.data(), 6000);
  // Of the 6000 samples the first 5000 are settling time, and the amplitude is measured on the
  // rest.
  EXPECT_LT(amplitude(x, 60, 1000), 0.01);
  EXPECT_LT(amplitude(x, 180, 1000), 0.01);
  EXPECT_NEAR(amplitude(x, 30, 1000), 1.0, 0.02);

  CFilterDcLtSetAcqqv bad;
  // A rate of 0 is refused, and the eight records of the earlier call are gone afterwards.
  quiet(bad, 0);
  bad.lowPassOn = 1;
  EXPECT_EQ(f.setCheckCoefs(bad), 0);
  EXPECT_EQ(boxes.last(), CString("Please setup the filter parameters first!"));
  EXPECT_EQ(f.records.GetSize(), 0);
  CFilterDcLtSetAcqqv none;
  quiet(none, 1000);
  none.acquiredSamples = 0;
  EXPECT_EQ(f.setCheckCoefs(none), 0);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("Please setup the filter parameters first!"));
}

// The line frequency of the "other" choice is taken as the settings give it; only afterwards
// is the setting clamped into the rate's range.
TEST(ButterworthFromSettings, OtherLineFrequencyIsTakenBeforeItsClamp) {
  CMeFilterButterworthqv f;
  CFilterDcLtSetAcqqv s;
  quiet(s, 1000);
  s.powerNoiseOn = 1;
  s.powerLineChoice = 2;
  s.powerLineHz = 0.04;
  s.powerLineWidthHz = 2;
  s.powerHarmonics = 2;
  ASSERT_EQ(f.setCheckCoefs(s), 2);
  EXPECT_DOUBLE_EQ(s.powerLineHz, 0.1);
  EXPECT_DOUBLE_EQ(rec(f, 0)->notchLow, 0.1);
  // The band is 0.04 +- 1 Hz: its lower edge of -0.96 is raised to 0.1 and its upper edge stays
  // 1.04. The second harmonic ends at 0.08 + 1 = 1.08. Clamping the setting first would have given
  // 1.1 and 1.2.
  EXPECT_DOUBLE_EQ(rec(f, 0)->notchHigh, 1.04);
  EXPECT_DOUBLE_EQ(rec(f, 1)->notchHigh, 1.08);
}

TEST(ButterworthFromSettings, PassBandsAndNotchesAreClampedIntoTheRate) {
  testsupport::MessageBoxRecorder boxes;
  CMeFilterButterworthqv f;
  CFilterDcLtSetAcqqv s;
  quiet(s, 500);
  s.lowPassOn = 1;
  s.lowPassHz = 900;
  s.highPassOn = 1;
  s.highPassHz = 0;
  s.notchOn[2] = 1;
  s.notchLowHz[2] = 48;
  s.notchHighHz[2] = 52;
  ASSERT_EQ(f.setCheckCoefs(s), 3);
  // The low pass is cut to half the rate. The high pass is raised to 0.05 Hz at 500 Hz, a
  // ten-thousandth of the rate, just as the 0.1 Hz above is at 1000 Hz.
  EXPECT_EQ(s.lowPassHz, 250.0);
  EXPECT_DOUBLE_EQ(s.highPassHz, 0.05);
  // Records come in the order low pass, high pass, notches, which the indices below rely on.
  EXPECT_EQ(rec(f, 0)->kind, 0);
  EXPECT_EQ(rec(f, 0)->order, 4);
  EXPECT_EQ(rec(f, 1)->kind, 1);
  EXPECT_EQ(rec(f, 2)->kind, 3);
  EXPECT_EQ(rec(f, 2)->order, 4);
  EXPECT_EQ(rec(f, 2)->sections, 0);  // not designed here
  EXPECT_EQ(boxes.count(), 0u);
  // The designed notch stops its own band.
  rec(f, 0)->enabled = rec(f, 1)->enabled = 0;
  f.makeAllButterworthCoeffs(1);
  EXPECT_LT(bwGain(*rec(f, 2), std::sqrt(48.0 * 52.0)), 0.01);
  EXPECT_NEAR(bwGain(*rec(f, 2), 10), 1.0, 0.01);
  // A stop band narrower than the rate allows is disabled by the check.
  rec(f, 2)->notchHigh = rec(f, 2)->notchLow;
  EXPECT_EQ(f.checkCorrectFilterSettings4SmpRate(rec(f, 2)), 0);
  EXPECT_EQ(rec(f, 2)->enabled, 0);
}

TEST(ButterworthFromSettings, InfoCountAndCopies) {
  CMeFilterButterworthqv f;
  EXPECT_EQ(f.initIIRFilters4Acq(), 2);
  EXPECT_EQ(f.getEnableFilters(), 2);
  // The default records are enabled but have no sections until they are designed.
  EXPECT_EQ(rec(f, 0)->sections, 0);
  EXPECT_EQ(f.makeAllButterworthCoeffs(1), 2);
  EXPECT_EQ(f.lastIndex, 1);
  rec(f, 1)->enabled = 0;
  const CStringA info = f.getFilterInfo(0);
  const std::string text(info.GetString());
  EXPECT_EQ(text.rfind("ButterworthFilter 2 \n", 0), 0u) << text;
  CStringA line;
  const MeFilterButterworthx& r = *rec(f, 0);
  // The line holds ten numbers for the second section of record 0: A, d1 and d2, then zeros for
  // what a low-pass section does not use.
  line.Format(CStringA("%f %f %f %f %f %f %f %f %f %f \n"), r.A[1], r.d1[1], r.d2[1], 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0);
  EXPECT_NE(text.find(line.GetString()), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);

  double x[2] = {1, 1};
  // Leaves running states, a channel and a position in f, so that the assignment has something to
  // carry over.
  f.filtDataAcq(x, 2, 0, 2, 0, 0, 3);
  CMeFilterButterworthqv g;
  // The target already holds a record of its own, which the assignment has to replace and not add
  // to.
  g.makeCoefLopsHips(4, 1000, 1, 1, 0, 0);
  g = f;
  ASSERT_EQ(g.records.GetSize(), 2);
  // The records are duplicated, states included, so the two filters can go on separately from the
  // same point.
  EXPECT_NE(g.records[0], f.records[0]);
  EXPECT_EQ(rec(g, 0)->w1[0], rec(f, 0)->w1[0]);
  EXPECT_EQ(g.filteredChannel, 3);
  EXPECT_EQ(g.lastFilteredPoint, 2);
  EXPECT_EQ(g.lastIndex, 1);
}

TEST(ChebyshevSections, RippleWithinItsStatedDecibels) {
  // eps = 0.5 allows a ripple of 10 log10(1.25) = 0.969 dB.
  const double eps = 0.5, ripple = 10 * std::log10(1 + eps * eps);
  CMeFilterChebyshevqv f;
  ASSERT_EQ(f.makeCoefLopsHips(6, 1000, 1, 100, 1, 100, eps), 1);
  const MeFilterChebyshevx& lp = *f.record(0);
  EXPECT_EQ(lp.kind, 2);
  EXPECT_EQ(lp.enabled, 1);
  EXPECT_EQ(lp.sections, 3);
  EXPECT_EQ(lp.outputScale, 4.0);
  // Highest and lowest level over the pass band in steps of 0.25 Hz. Later checks are relative to
  // the top, so they do not depend on the absolute gain.
  double top = -1e9, bottom = 1e9;
  for (double hz = 0; hz <= 100; hz += 0.25) {
    top = std::max(top, dB(chGain(lp, hz)));
    bottom = std::min(bottom, dB(chGain(lp, hz)));
  }
  EXPECT_LE(top - bottom, ripple + 1e-6);
  EXPECT_GT(top - bottom, ripple - 0.01);  // equiripple: the whole ripple is used
  // Unlike a Butterworth corner at -3 dB, this edge lies exactly one ripple below the top.
  EXPECT_NEAR(dB(chGain(lp, 100)) - top, -ripple, 1e-4);
  EXPECT_LT(dB(chGain(lp, 200)) - top, -30);

  const MeFilterChebyshevx& hp = *f.record(1);
  EXPECT_EQ(hp.kind, 1);
  EXPECT_EQ(hp.enabled, 0);
  top = -1e9, bottom = 1e9;
  for (double hz = 100; hz <= 500; hz += 0.25) {
    top = std::max(top, dB(chGain(hp, hz)));
    bottom = std::min(bottom, dB(chGain(hp, hz)));
  }
  EXPECT_LE(top - bottom, ripple + 1e-6);
  EXPECT_NEAR(dB(chGain(hp, 100)) - top, -ripple, 1e-4);
  EXPECT_LT(dB(chGain(hp, 30)) - top, -30);

  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(f.makeCoefBndpasBndstp(6, 1000, 120, 80, 1, eps), 1);
  EXPECT_EQ(boxes.last(), CString("Order for bandpass must be 4,8,12,16,...\n"));
  const MeFilterChebyshevx& bp = *f.record(2);
  EXPECT_EQ(bp.order, 4);
  EXPECT_EQ(bp.kind, 3);
  top = -1e9, bottom = 1e9;
  for (double hz = 80; hz <= 120; hz += 0.25) {
    top = std::max(top, dB(chGain(bp, hz)));
    bottom = std::min(bottom, dB(chGain(bp, hz)));
  }
  EXPECT_LE(top - bottom, ripple + 1e-6);
  EXPECT_LT(dB(chGain(bp, 20)) - top, -20);

  ASSERT_EQ(f.makeCoefBndpasBndstp(4, 1000, 120, 80, 0, eps), 1);
  // Order 4 is accepted as it is, so the message count stays at 1.
  EXPECT_EQ(boxes.count(), 1u);
  const MeFilterChebyshevx& bs = *f.record(3);
  EXPECT_EQ(bs.kind, 4);
  top = -1e9, bottom = 1e9;
  // Only the pass band below the stop band is scanned; 100 Hz, between the edges, is the stop
  // check.
  for (double hz = 0; hz <= 80; hz += 0.25) {
    top = std::max(top, dB(chGain(bs, hz)));
    bottom = std::min(bottom, dB(chGain(bs, hz)));
  }
  EXPECT_LE(top - bottom, ripple + 1e-6);
  EXPECT_NEAR(dB(chGain(bs, 80)) - top, -ripple, 1e-4);
  EXPECT_LT(dB(chGain(bs, 100)) - top, -20);
}

// Each kind alone through the filter: the amplitude of a sine comes out as its sections' gain.
TEST(ChebyshevSections, EveryKindFiltersAsItsSectionsSay) {
  CMeFilterChebyshev f;
  f.makeCoefLopsHips(4, 1000, 1, 100, 1, 100, 0.5);
  testsupport::MessageBoxRecorder boxes;
  f.makeCoefBndpasBndstp(4, 1000, 120, 80, 1, 0.5);
  f.makeCoefBndpasBndstp(4, 1000, 120, 80, 0, 0.5);
  ASSERT_EQ(f.GetSize(), 4);
  const struct {
    int kind;
    // The pairs follow the order in which the records were made, and each frequency lies in the
    // pass band of its kind.
    double hz;
  } cases[] = {{2, 40}, {1, 250}, {3, 100}, {4, 40}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].kind);
    ASSERT_EQ(f.record(i)->kind, cases[i].kind);
    // The other three records are switched off, because filtData runs the enabled ones one after
    // another.
    for (int k = 0; k < 4; ++k) f.record(k)->enabled = k == i ? 1 : 0;
    std::vector<double> y = filtertest::sine(4000, cases[i].hz, 1000);
    ASSERT_EQ(f.filtData(y.data(), 4000), 1);
    EXPECT_NEAR(amplitude(y, cases[i].hz, 1000), chGain(*f.record(i), cases[i].hz), 1e-6);
  }
}

TEST(ChebyshevSections, FilteringFollowsTheSections) {
  CMeFilterChebyshev f;
  f.makeCoefLopsHips(4, 1000, 1, 100, 0, 0, 0.5);
  std::vector<double> x = filtertest::sine(4000, 40, 1000);
  std::vector<double> y = x;
  ASSERT_EQ(f.filtData(y.data(), 4000), 1);
  EXPECT_NEAR(amplitude(y, 40, 1000), chGain(*f.record(0), 40), 1e-6);
  // Here an unknown kind is passed over and the call still returns 1, whereas the Butterworth
  // filter returns 0 for one.
  f.record(0)->kind = 9;  // skipped
  std::vector<double> z = x;
  EXPECT_EQ(f.filtData(z.data(), 4000), 1);
  EXPECT_EQ(z, x);
}

}  // namespace
