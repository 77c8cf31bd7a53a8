/*
 * Checks three biquad filter classes and the facade in front of them, from the coefficients of one
 * section up to whole cascades run over signals. Design tests compare coefficients, or the gain
 * they imply, with formulas written out in place. Cascade tests follow one path: setCheckCoefs
 * turns settings into a section list and writes corrected values back, makeAllBiquadCoeffs
 * computes the coefficients, and filtDataAcq filters a sample range in place. Filter state lives
 * in the sections, so further tests split a record into blocks, copy a facade in mid-signal and
 * interleave channels.
 */
#include "dsp/filters/RtfBiquadFace.h"

#include "core/settings/FilterDcLtSetAcq.h"
#include "dsp/filters/tests/FilterResponse.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

// Gives a test a known starting point with the listed stages switched off, so the section counts
// it expects come from what it turns on afterwards. Call it before setting stage values or a
// different Q, since it overwrites the shared Q, gain and slope.
void quiet(CFilterDcLtSetAcqqv& s, double fs) {
  s.lowPassOn = s.highPassOn = s.powerNoiseOn = 0;
  for (int& on : s.notchOn) on = 0;
  s.bandPassFaOn = s.bandPassBOn = s.peakOn = s.allPassOn = s.lowShelfOn = s.highShelfOn = 0;
  s.sampleRateHz = fs;
  // Must not be zero: setCheckCoefs turns down settings that have no acquired samples.
  s.acquiredSamples = 1000;
  s.biquadQ = 0.7071;
  s.biquadGain = 0;
  s.biquadSlope = 1;
}

// Amplitude of the f Hz component over the last n samples (whole cycles).
double amplitude(const std::vector<double>& x, double f, double fs, size_t n = 1000) {
  // Correlates the tail of the signal with one complex tone. The phase counts from the start of x,
  // which only rotates the sum, and abs removes that rotation. x must hold at least n samples,
  // because the unsigned start index would wrap otherwise.
  std::complex<double> sum = 0;
  for (size_t i = x.size() - n; i < x.size(); ++i) sum += x[i] * std::polar(1.0, -2 * M_PI * f * i / fs);
  // A real sine of amplitude 1 puts n/2 into this sum, hence the factor 2 / n.
  return 2 * std::abs(sum) / n;
}

// The stored coefficients are already divided by a0, so the denominator starts with a literal 1.
double gain1(const BIQUAD_PARAM1& b, double f) {
  const double num[3] = {b.b0, b.b1, b.b2}, den[3] = {1, b.a1, b.a2};
  return filtertest::magnitude(num, den, 3, f, b.sampleRate);
}
double gain2(const BIQUAD_PARAM2& b, double f) {
  const double num[3] = {b.b0, b.b1, b.b2}, den[3] = {1, b.a1, b.a2};
  return filtertest::magnitude(num, den, 3, f, b.sampleRate);
}
// Takes fs from the caller because a class 2 block can hold its frequency as a fraction of the
// sampling rate; 120 Hz at 1000 Hz is stored as 0.12.
double gain3(const BIQUAD_PARAM3& b, double f, double fs) {
  const double num[3] = {b.c0, b.c1, b.c2}, den[3] = {1, b.d1, b.d2};
  return filtertest::magnitude(num, den, 3, f, fs);
}
double dB(double g) { return 20 * std::log10(g); }

TEST(RtfBiquadHelpers, BandQAndOrder) {
  // Q is the geometric centre over the bandwidth: sqrt(40 x 60) / (60 - 40), about 2.45.
  EXPECT_DOUBLE_EQ(CRtf0Basic::freqBand2Q(40, 60), std::sqrt(2400.0) / 20);
  // scipy.signal.buttord(pass, stop, ripple, attenuation, fs=fs)[0].
  struct Case {
    // The order is the Butterworth estimate on pre-warped edges, rounded up. For the first case
    // the edges tan(0.1 pi) and tan(0.2 pi) have the ratio 2.236, which gives about 5.73 and so
    // order 6.
    double ripple, attenuation, pass, stop, fs, order;
  } cases[] = {{3, 40, 100, 200, 1000, 6}, {1, 60, 40, 60, 1000, 19}, {0.5, 80, 10, 12, 500, 57}};
  for (const Case& c : cases)
    EXPECT_EQ(CRtf0Basic::fltOrder(c.ripple, c.attenuation, c.pass, c.stop, c.fs), c.order) << c.pass;
}

// Class 0 low-pass against the cookbook, written out here.
TEST(RtfBiquadDesign, ClassZeroSectionsFollowTheCookbook) {
  // The rate comes before the corner frequency here. A new section starts disabled although its
  // coefficients are ready, and it has to be released with biquad_destroy.
  BIQUAD_PARAM1* b = CRtf1Biquad::biquad_create(bq_type_lowpass, 1000, 100, 0.7071, 0);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->enabled, 0);
  const double w = 2 * M_PI * 0.1, alpha = std::sin(w) / (2 * 0.7071), a0 = 1 + alpha;
  EXPECT_NEAR(b->b0, (1 - std::cos(w)) / 2 / a0, 1e-15);
  EXPECT_NEAR(b->b1, (1 - std::cos(w)) / a0, 1e-15);
  EXPECT_NEAR(b->a1, -2 * std::cos(w) / a0, 1e-15);
  EXPECT_NEAR(b->a2, (1 - alpha) / a0, 1e-15);
  EXPECT_EQ(b->a0, 1.0);
  // At the corner a second-order low-pass has a gain equal to Q, and 0.7071 is -3.01 dB.
  EXPECT_NEAR(dB(gain1(*b, 100)), -3.01, 0.01);

  // The setters keep the coefficients up to date, so no design call stands between a change and
  // the gain check. Q and gain also carry over: the 6 dB set for the peak is what the high shelf
  // shows later.
  CRtf1Biquad::biquad_setType(b, bq_type_notch);
  CRtf1Biquad::biquad_setQ(b, 10);
  EXPECT_LT(gain1(*b, 100), 1e-9);
  CRtf1Biquad::biquad_setType(b, bq_type_peak);
  CRtf1Biquad::biquad_setPeakGain(b, 6);
  EXPECT_NEAR(dB(gain1(*b, 100)), 6.0, 1e-9);
  CRtf1Biquad::biquad_setType(b, bq_type_bandpass);
  EXPECT_NEAR(gain1(*b, 100), 1.0, 1e-9);  // 0 dB peak in class 0
  CRtf1Biquad::biquad_setType(b, bq_type_highshelf);
  // Measured just below the Nyquist frequency of 500 Hz, where the high shelf has reached its full
  // gain.
  EXPECT_NEAR(dB(gain1(*b, 499.999)), 6.0, 1e-3);
  EXPECT_EQ(CRtf1Biquad::biquad_getQ(b), 10.0);
  EXPECT_STREQ(CRtf1Biquad::biquad_getFilterName(7), "low-shelf");
  // Class 0 has no all-pass, so index 5 gives the same name as an index outside the table.
  EXPECT_STREQ(CRtf1Biquad::biquad_getFilterName(5), "none");
  EXPECT_STREQ(CRtf1Biquad::biquad_getFilterName(42), "none");
  EXPECT_STREQ(CRtf1Biquad::biquad_getFilterName(3), "band-pass");

  // The all-pass and unknown types pass the signal through.
  for (int type : {5, 9, -2}) {
    CRtf1Biquad::biquad_setType(b, type);
    for (double x : {1.0, -2.0, 0.5}) EXPECT_EQ(CRtf1Biquad::biquad_process(b, x), x);
  }
  CRtf1Biquad::biquad_destroy(b);
}

TEST(RtfBiquadDesign, ClassOneAddsAllPassBandwidthAndSlope) {
  // calcBiquad reads its whole design from the struct and writes the coefficients back into it, so
  // each step below changes only the fields that differ and designs again.
  BIQUAD_PARAM2 b{};
  b.type = bq_type_allpass, b.frequency = 100, b.sampleRate = 1000, b.Q = 2, b.slope = 1, b.gain = 0;
  ASSERT_EQ(CRtf2Biquad::calcBiquad(&b), 1);
  // An all-pass changes phase only, so the gain must be 1 far below, at and far above its
  // frequency.
  for (double f : {5.0, 100.0, 400.0}) EXPECT_NEAR(gain2(b, f), 1.0, 1e-12);
  b.type = bq_type_bandpass, b.Q = 4;
  CRtf2Biquad::calcBiquad(&b);
  EXPECT_NEAR(gain2(b, 100), 4.0, 1e-9);  // constant skirt: peak gain Q
  b.type = bq_type_bandpass0;
  CRtf2Biquad::calcBiquad(&b);
  EXPECT_NEAR(gain2(b, 100), 1.0, 1e-9);
  // Peak with a one-octave bandwidth: half the dB gain near the octave edges.
  b.type = bq_type_peak, b.gain = 12, b.Q = 1;
  CRtf2Biquad::calcBiquad(&b);
  EXPECT_NEAR(dB(gain2(b, 100)), 12.0, 1e-9);
  const double w0 = 2 * M_PI * 0.1, sn = std::sin(w0);
  // For the peak, Q is read as a bandwidth in octaves. With w0 = 0.628 and one octave alpha is
  // about 0.223; A is the square root of the 12 dB amplitude gain, about 1.995, which makes b0
  // about 1.30.
  const double alpha = sn * std::sinh(std::log(2.0) / 2 * 1 * w0 / sn), A = std::pow(10, 12.0 / 40);
  EXPECT_NEAR(b.b0, (1 + alpha * A) / (1 + alpha / A), 1e-12);
  // Shelf slope 1: the steepest shelf without overshoot; +6 dB at 0 Hz.
  b.type = bq_type_lowshelf, b.gain = 6, b.slope = 1;
  CRtf2Biquad::calcBiquad(&b);
  EXPECT_NEAR(dB(gain2(b, 0)), 6.0, 1e-9);
  EXPECT_NEAR(dB(gain2(b, 499.999)), 0.0, 1e-3);

  // An unknown type is refused before anything is written: the old coefficients and the delayed
  // sample x1 both survive, so a running section is not disturbed.
  b.type = 9;
  const double keep = b.b0;
  b.x1 = 3;
  EXPECT_EQ(CRtf2Biquad::calcBiquad(&b), 0);
  EXPECT_EQ(b.b0, keep);
  EXPECT_EQ(b.x1, 3);
  EXPECT_EQ(CRtf2Biquad::calcBiquad(nullptr), 0);
  CRtf2Biquad f;
  EXPECT_EQ(f.calcBiquads(-1, 0, 10, 100, 1, 1), nullptr);
  // The result points at the object's own block, so it lives as long as f does and must not be
  // freed. A refused type gives null instead.
  BIQUAD_PARAM2* own = f.calcBiquads(0, 0, 10, 100, 0.7071, 1);
  ASSERT_EQ(own, &f.block);
  EXPECT_NEAR(dB(gain2(*own, 10)), -3.01, 0.01);
}

// Class 2 against the bilinear transform of H(s) = 1 / (s^2 + s/Q + 1), s = (1 - z^-1) / (K (1 + z^-1)).
TEST(RtfBiquadDesign, ClassTwoIsTheBilinearTransform) {
  // K pre-warps the corner, so that the analogue frequency 1 lands exactly on 120 Hz after the
  // transform; here K is about 0.396.
  const double fs = 1000, f = 120, Q = 0.9, K = std::tan(M_PI * f / fs);
  CRtf3Biquad q(bq_type_lowpass, f, fs, Q, 0);
  EXPECT_DOUBLE_EQ(q.block.frequency, 0.12);
  const double den = K * K + K / Q + 1;
  EXPECT_NEAR(q.block.c0, K * K / den, 1e-15);
  EXPECT_NEAR(q.block.c1, 2 * K * K / den, 1e-15);
  EXPECT_NEAR(q.block.d1, 2 * (K * K - 1) / den, 1e-15);
  EXPECT_NEAR(q.block.d2, (K * K - K / Q + 1) / den, 1e-15);
  // The analogue response at the pre-warped frequency is the digital one at f.
  EXPECT_NEAR(gain3(q.block, f, fs), Q, 1e-12);

  // Each type is measured where its gain is known exactly: at the centre, at 0 Hz for a low shelf,
  // and at the 500 Hz Nyquist limit for a high shelf or high-pass. The value -400 marks a notch,
  // whose gain is zero apart from rounding, so it is only compared with an upper limit.
  struct Case {
    int type;
    double gain, f, expectDb;
  } cases[] = {
      {bq_type_notch, 0, 120, -400},  {bq_type_bandpass, 0, 120, 0},  {bq_type_peak, 9, 120, 9},
      {bq_type_peak, -9, 120, -9},    {bq_type_lowshelf, 6, 0, 6},    {bq_type_lowshelf, -6, 0, -6},
      {bq_type_highshelf, 6, 500, 6}, {bq_type_highshelf, -6, 500, -6}, {bq_type_highpass, 0, 500, 0},
  };
  for (const Case& c : cases) {
    // One object is redesigned for case after case, which also shows that nothing of the previous
    // type lingers in the coefficients.
    q.setBiquad(c.type, f, fs, Q, c.gain);
    const double g = dB(gain3(q.block, c.f, fs));
    if (c.expectDb < -300) EXPECT_LT(g, -200) << c.type;
    else EXPECT_NEAR(g, c.expectDb, 1e-6) << c.type << " gain " << c.gain;
  }
  // The all-pass and unknown types leave the coefficients as they are.
  const BIQUAD_PARAM3 before = q.block;
  q.setType(5);
  EXPECT_EQ(q.block.c0, before.c0);
  q.setType(11);
  EXPECT_EQ(q.block.d2, before.d2);
  // A fresh section passes the signal.
  CRtf3Biquad fresh;
  EXPECT_EQ(fresh.block.c0, 1.0);
  BIQUAD_PARAM3 s{};
  // Type 5 has no design in this class, so makeCoefs must keep this hand-set 1; with the other
  // coefficients at zero the output is then the input.
  s.c0 = 1;
  s.type = 5;
  CRtf3Biquad::makeCoefs(&s);
  EXPECT_EQ(CRtf3Biquad::processx(2.5, &s), 2.5);
}


TEST(RtfBiquadCascade, PowerLineCombsAndTheirMessages) {
  testsupport::MessageBoxRecorder boxes;
  for (int cls = 0; cls < 3; ++cls) {
    SCOPED_TRACE(cls);
    // Clears the recorder for each class, because the count below expects exactly one box per
    // pass.
    boxes.clear();
    CFilterDcLtSetAcqqv s;
    quiet(s, 1000);
    s.powerNoiseOn = 1;
    // Choice 1 stands for 50 Hz and choice 0 for 60 Hz. The tenth multiple of 50 Hz falls on the
    // 500 Hz Nyquist limit, so the 60 requested harmonics shrink to 9, and the low-pass brings the
    // total to 10 sections.
    s.powerLineChoice = 1;
    s.powerLineWidthHz = 5;
    s.powerHarmonics = 60;
    s.lowPassOn = 1;
    // A corner of 0 Hz is raised to 0.1 Hz in the settings without a message; the single box
    // belongs to the harmonics.
    s.lowPassHz = 0;
    CRtfBiquadFace face;
    // With 0 as second argument the filter object is not created yet; setCheckCoefs does that when
    // it needs one.
    ASSERT_EQ(face.setBiquadClass(cls, 0), 1);
    EXPECT_EQ(face.setCheckCoefs(s), 10);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Power-line noise harmonic is out of the filtering range (60->9)!?"));
    EXPECT_EQ(s.powerHarmonics, 9);
    EXPECT_DOUBLE_EQ(s.lowPassHz, 0.1);
    EXPECT_EQ(face.getEnableFilters(), 10);
  }
  CFilterDcLtSetAcqqv s;
  quiet(s, 250);
  s.powerNoiseOn = 1;
  s.powerLineChoice = 0;
  s.powerLineWidthHz = 10;
  // The second harmonic, 120 Hz, is below the 125 Hz Nyquist limit, so no message appears. Its
  // band of 115 to 125 Hz touches that limit, though, and only the 60 Hz section is made.
  s.powerHarmonics = 2;
  CRtf1Biquad one;
  boxes.clear();
  EXPECT_EQ(one.setCheckCoefs(s), 1);
  EXPECT_EQ(boxes.count(), 0u);
  const auto* notch = static_cast<BIQUAD_PARAM1*>(one.sections[0]);
  EXPECT_EQ(notch->type, bq_type_notch);
  EXPECT_NEAR(notch->frequency, 60.0, 1e-12);  // on the line, not at sqrt(55 x 65)

  CFilterDcLtSetAcqqv bad;
  quiet(bad, 1000);
  // Settings without acquired samples are refused with a message, and the section left from the
  // previous call is removed, so no old filter stays in place.
  bad.acquiredSamples = 0;
  bad.highShelfOn = 1;
  EXPECT_EQ(one.setCheckCoefs(bad), 0);
  EXPECT_EQ(boxes.last(), CString("Please setup the filter parameters first!"));
  EXPECT_EQ(one.sections.GetSize(), 0);
}

// Switches on one stage of each kind and checks type and frequency by position. A band given by
// two edges is centred on their geometric mean, for example sqrt(10 x 40) = 20 Hz.
TEST(RtfBiquadCascade, EverySettingMakesItsSectionInOrder) {
  CFilterDcLtSetAcqqv s;
  quiet(s, 1000);
  s.lowPassOn = s.highPassOn = 1;
  s.lowPassHz = 200, s.highPassHz = 1;
  s.notchOn[4] = 1, s.notchLowHz[4] = 48, s.notchHighHz[4] = 52;
  s.bandPassFaOn = 1, s.bandPassFaLowHz = 10, s.bandPassFaHighHz = 40;
  s.bandPassBOn = 1, s.bandPassBLowHz = 5, s.bandPassBHighHz = 20;
  // All-pass and peak share this one frequency. 2000 Hz is beyond the Nyquist limit, so both
  // sections end up at 500 Hz.
  s.allPassOn = s.peakOn = 1, s.peakAllPassHz = 2000;
  s.lowShelfOn = 1, s.lowShelfHz = 30;
  s.highShelfOn = 1, s.highShelfHz = 300;
  CRtf3Biquad f;
  ASSERT_EQ(f.setCheckCoefs(s), 9);
  const int types[9] = {0, 1, 4, 2, 3, 5, 6, 7, 8};
  const double freqs[9] = {200, 1, std::sqrt(48.0 * 52), 20, 10, 500, 500, 30, 300};
  for (int i = 0; i < 9; ++i) {
    const auto* b = static_cast<BIQUAD_PARAM3*>(f.sections[i]);
    EXPECT_EQ(b->type, types[i]) << i;
    EXPECT_NEAR(b->frequency, freqs[i], 1e-9) << i;
    EXPECT_EQ(b->enabled, 1);
  }
  EXPECT_EQ(s.peakAllPassHz, 500.0);  // clamped and written back
  EXPECT_EQ(f.makeAllBiquadCoeffs(1), 9);
  EXPECT_EQ(f.lastSectionIndex, 8);
  // With argument 1 only enabled sections are designed and counted, so switching one off lowers
  // the result from 9 to 8.
  static_cast<BIQUAD_PARAM3*>(f.sections[3])->enabled = 0;
  EXPECT_EQ(f.makeAllBiquadCoeffs(1), 8);
  EXPECT_EQ(f.getEnableFilters(), 8);
}

// Block after block through a copied facade equals the whole record through the original.
TEST(RtfBiquadCascade, BlocksEqualTheWholeRecordInEveryClass) {
  for (int cls = 0; cls < 3; ++cls) {
    SCOPED_TRACE(cls);
    CFilterDcLtSetAcqqv s;
    quiet(s, 1000);
    s.highPassOn = 1, s.highPassHz = 2;
    s.notchOn[0] = 1, s.notchLowHz[0] = 40, s.notchHighHz[0] = 62.5;  // centred on sqrt(40 x 62.5) = 50 Hz
    s.lowShelfOn = 1, s.lowShelfHz = 20, s.biquadGain = 3;
    s.biquadQ = 5;  // a narrow notch
    CRtfBiquadFace face;
    face.setBiquadClass(cls, 1);
    ASSERT_EQ(face.setCheckCoefs(s), 3);
    face.reset();
    ASSERT_EQ(face.makeAllBiquadCoeffs(1), 3);
    CRtfBiquadFace channel;
    // Copied after the design and before any sample is filtered, so both facades start with equal
    // coefficients and equal state.
    channel = face;
    EXPECT_EQ(channel.getEnableFilters(), 3);

    std::vector<double> x = filtertest::sine(3000, 50, 1000), keep = filtertest::sine(3000, 150, 1000);
    // The 0.4 offset gives the high-pass something to remove, and its slow transient runs across
    // the block borders, where lost state would show.
    for (size_t i = 0; i < x.size(); ++i) x[i] += keep[i] + 0.4;
    std::vector<double> whole = x, blocks = x;
    ASSERT_EQ(face.filtDataAcq(whole.data(), 3000, 0, 3000, 0, 0, 0), 1);
    INT64 at = 0;
    // The lengths add up to 3000 and include a single sample and an empty block. The position runs
    // through 1, 18, 18, 518, 2000 and 3000.
    for (INT64 len : {1, 17, 0, 500, 1482, 1000}) {
      // ready2filter sets the channel mark back to -1 and filtDataAcq then records channel 6. The
      // filter state carries on across the call, or the blocks would differ from the whole record.
      channel.ready2filter();
      EXPECT_EQ(channel.getFilteredChnl(), -1);
      ASSERT_EQ(channel.filtDataAcq(blocks.data(), 3000, at, at + len, 0, 0, 6), 1);
      at += len;
      EXPECT_EQ(channel.getLastFilterPt(), at);
      EXPECT_EQ(channel.getFilteredChnl(), 6);
    }
    for (size_t i = 0; i < x.size(); ++i) ASSERT_DOUBLE_EQ(blocks[i], whole[i]) << i;
    // The 50 Hz line is gone after the transient; 150 Hz stays.
    EXPECT_LT(amplitude(whole, 50, 1000), 0.01);
    // Only the last 1000 of the 3000 samples are measured, which leaves the first two seconds for
    // the notch and the high-pass to settle.
    EXPECT_NEAR(amplitude(whole, 150, 1000), 1.0, 0.03);
  }
}

// The section list holds untyped entries, so cls must be the class that built them. Returning a
// reference lets the caller switch the section on or off.
int& enabledFlag(CRtf0Basic& f, int cls, int i) {
  if (cls == 0) return static_cast<BIQUAD_PARAM1*>(f.sections[i])->enabled;
  if (cls == 1) return static_cast<BIQUAD_PARAM2*>(f.sections[i])->enabled;
  return static_cast<BIQUAD_PARAM3*>(f.sections[i])->enabled;
}

// An empty slot and a disabled section are passed over by the run, the count and the design of
// the enabled sections; designing all takes the disabled one too; a copy leaves the slot out.
TEST(RtfBiquadCascade, DisabledSectionsAndEmptySlotsArePassedOver) {
  for (int cls = 0; cls < 3; ++cls) {
    SCOPED_TRACE(cls);
    CFilterDcLtSetAcqqv s;
    quiet(s, 1000);
    s.highPassOn = 1, s.highPassHz = 2;
    s.notchOn[0] = 1, s.notchLowHz[0] = 40, s.notchHighHz[0] = 62.5;
    // The reference never has the low-pass. The other facade has it but disabled, so the two must
    // give the same output.
    CRtfBiquadFace reference;
    reference.setBiquadClass(cls, 1);
    ASSERT_EQ(reference.setCheckCoefs(s), 2);
    ASSERT_EQ(reference.makeAllBiquadCoeffs(1), 2);
    s.lowPassOn = 1, s.lowPassHz = 100;
    CRtfBiquadFace face;
    face.setBiquadClass(cls, 1);
    ASSERT_EQ(face.setCheckCoefs(s), 3);  // low pass, high pass, notch
    CRtf0Basic& f = *face.getBiquad(0);
    enabledFlag(f, cls, 0) = 0;
    // Pushes the notch from slot 2 to slot 3, so the list reads disabled low-pass, high-pass,
    // empty, notch.
    f.sections.InsertAt(2, nullptr);
    EXPECT_EQ(face.getEnableFilters(), 2);
    EXPECT_EQ(face.makeAllBiquadCoeffs(0), 3);
    // The index counts designed sections, not slots: three designed give 2 although the notch sits
    // in slot 3, and the enabled pair gives 1.
    EXPECT_EQ(f.lastSectionIndex, 2);
    EXPECT_EQ(face.makeAllBiquadCoeffs(1), 2);
    EXPECT_EQ(f.lastSectionIndex, 1);

    // The 300 Hz part lies well above the 100 Hz low-pass, so running the disabled section by
    // mistake would change the output clearly.
    std::vector<double> x = filtertest::sine(600, 50, 1000), keep = filtertest::sine(600, 300, 1000);
    for (size_t i = 0; i < x.size(); ++i) x[i] += keep[i] + 0.4;
    std::vector<double> expected = x;
    ASSERT_EQ(reference.filtDataAcq(expected.data(), 600, 0, 600, 0, 0, 0), 1);
    ASSERT_EQ(face.filtDataAcq(x.data(), 600, 0, 600, 0, 0, 0), 1);
    for (size_t i = 0; i < x.size(); ++i) ASSERT_DOUBLE_EQ(x[i], expected[i]) << i;

    CRtfBiquadFace copy;
    copy = face;
    ASSERT_NE(copy.getBiquad(0), nullptr);
    // Four slots become three: the disabled low-pass is copied, the empty slot is not.
    EXPECT_EQ(copy.getBiquad(0)->sections.GetSize(), 3);
    EXPECT_EQ(copy.getEnableFilters(), 2);
    // Empties the list but keeps the filter object, which is why f can still be read afterwards.
    EXPECT_EQ(face.cleanCoefs(), 1);
    EXPECT_EQ(f.sections.GetSize(), 0);
    EXPECT_EQ(f.lastSectionIndex, -1);
  }
}

// Gain of section i of a designed cascade of class cls at f Hz.
double sectionGain(CRtfBiquadFace& face, int cls, int i, double f, double fs) {
  // Argument 0 asks for the existing object without creating one, so the cascade must have been
  // set up before.
  CRtf0Basic* b = face.getBiquad(0);
  if (cls == 0) return gain1(*static_cast<BIQUAD_PARAM1*>(b->sections[i]), f);
  if (cls == 1) return gain2(*static_cast<BIQUAD_PARAM2*>(b->sections[i]), f);
  return gain3(*static_cast<BIQUAD_PARAM3*>(b->sections[i]), f, fs);
}

// The settings' Q (6 by default) is meant for notches and peaks; low and high pass stay
// maximally flat with it.
TEST(RtfBiquadCascade, LowAndHighPassAreFlatWhateverTheSharedQ) {
  for (int cls = 0; cls < 3; ++cls) {
    SCOPED_TRACE(cls);
    CFilterDcLtSetAcqqv s;
    s.initFilterStd();
    quiet(s, 1000);
    // Has to follow quiet, which sets Q to 0.7071 and would hide the effect under test.
    s.biquadQ = 6.0;
    s.lowPassOn = 1, s.lowPassHz = 40;
    s.highPassOn = 1, s.highPassHz = 1;
    CRtfBiquadFace face;
    face.setBiquadClass(cls, 1);
    ASSERT_EQ(face.setCheckCoefs(s), 2);
    ASSERT_EQ(face.makeAllBiquadCoeffs(1), 2);
    const double cut[2] = {40, 1};
    for (int i = 0; i < 2; ++i) {
      double peak = 0;
      for (double f = 0.05; f < 500; f += 0.05) peak = std::max(peak, sectionGain(face, cls, i, f, 1000));
      // A section built with Q = 6 would rise to about 15.6 dB near its corner; a maximally flat
      // one never exceeds 0 dB.
      EXPECT_LE(dB(peak), 0.1) << i;
      EXPECT_NEAR(dB(sectionGain(face, cls, i, cut[i], 1000)), -3.01, 0.01) << i;
    }
  }
}

// 60 Hz and its harmonics up to 480 Hz at 1 kHz go below -40 dB; 10 Hz keeps its level.
TEST(RtfBiquadCascade, PowerLineNotchesSitOnTheHarmonics) {
  const double fs = 1000;
  const int n = 10000;
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) {
    x[i] = std::sin(2 * M_PI * 10 * i / fs);
    // Each harmonic gets its own phase through + h, so the sines do not all start together.
    for (int h = 1; h <= 8; ++h) x[i] += std::sin(2 * M_PI * 60 * h * i / fs + h);
  }
  for (int cls = 0; cls < 3; ++cls) {
    SCOPED_TRACE(cls);
    CFilterDcLtSetAcqqv s;
    s.initFilterStd();
    quiet(s, fs);
    s.biquadQ = 6.0;
    s.powerNoiseOn = 1, s.powerLineChoice = 0, s.powerHarmonics = 8, s.powerLineWidthHz = 5;
    CRtfBiquadFace face;
    face.setBiquadClass(cls, 1);
    ASSERT_EQ(face.setCheckCoefs(s), 8);
    ASSERT_EQ(face.makeAllBiquadCoeffs(1), 8);
    std::vector<double> y = x;
    ASSERT_EQ(face.filtDataAcq(y.data(), n, 0, n, 0, 0, 0), 1);
    // The last 3000 samples hold whole cycles of each tone, 180 of them at 60 Hz. The 7000 samples
    // before give the narrow notches time to settle.
    for (int h = 1; h <= 8; ++h) EXPECT_LT(dB(amplitude(y, 60.0 * h, fs, 3000)), -40) << 60 * h << " Hz";
    EXPECT_NEAR(dB(amplitude(y, 10, fs, 3000)), 0, 0.1);
  }
}

// Walks one facade through its life. Without a filter object the two position queries answer -1
// and the operations report 0, except ready2filter, which succeeds.
TEST(RtfBiquadFace, ClassesObjectsAndQueries) {
  CRtfBiquadFace face;
  EXPECT_EQ(face.getBiquad(0), nullptr);
  EXPECT_EQ(face.getLastFilterPt(), -1);
  EXPECT_EQ(face.getFilteredChnl(), -1);
  EXPECT_EQ(face.reset(), 0);
  EXPECT_EQ(face.cleanCoefs(), 0);
  EXPECT_EQ(face.makeAllBiquadCoeffs(1), 0);
  EXPECT_EQ(face.getEnableFilters(), 0);
  double v[2] = {1, 2};
  EXPECT_EQ(face.filtDataAcq(v, 2, 0, 2, 0, 0, 0), 0);
  EXPECT_EQ(face.getFilterInfo(0), CStringA());
  EXPECT_EQ(face.ready2filter(), 1);

  EXPECT_EQ(face.setBiquadClass(1, 1), 1);
  EXPECT_NE(face.biquad2, nullptr);
  // An unknown class number is refused and the current class stays in force.
  EXPECT_EQ(face.setBiquadClass(5, 1), 0);
  EXPECT_EQ(face.biquadClass, 1);
  EXPECT_EQ(face.getFilterInfo(0), CStringA());
  face.setBiquadClass(0, 0);
  EXPECT_EQ(face.biquad1, nullptr);
  // Argument 1 creates the missing object of the current class, after which the facade can report
  // its name.
  EXPECT_EQ(face.getBiquad(1), face.biquad1);
  EXPECT_EQ(face.getFilterInfo(0), CStringA("CRtf1Biquad"));
  EXPECT_EQ(face.setLastFilterPt(77, 0), 0);
  EXPECT_EQ(face.getLastFilterPt(), 77);
  EXPECT_EQ(face.filtDataAcq(nullptr, 2, 0, 2, 0, 0, 3), 0);
  // An empty range succeeds without touching the data, yet it still moves the last point from 77
  // to 1 and records the channel.
  EXPECT_EQ(face.filtDataAcq(v, 2, 1, 1, 0, 0, 3), 1);
  EXPECT_EQ(face.getLastFilterPt(), 1);
  EXPECT_EQ(face.getFilteredChnl(), 3);
  EXPECT_EQ(v[0], 1.0);
  EXPECT_EQ(face.reset(), 1);
  // After reset the last point is 0, which tells a rewound filter from a facade without an object,
  // where it is -1.
  EXPECT_EQ(face.getLastFilterPt(), 0);
  EXPECT_EQ(face.cleanFlt(), 1);
  EXPECT_EQ(face.biquad2, nullptr);
}

TEST(RtfBiquadFace, CopyTakesTheSectionStates) {
  CFilterDcLtSetAcqqv s;
  quiet(s, 500);
  s.highPassOn = 1, s.highPassHz = 5;
  CRtfBiquadFace face;
  face.setBiquadClass(2, 0);
  face.setCheckCoefs(s);
  face.makeAllBiquadCoeffs(1);
  std::vector<double> x(10, 1.0);
  face.filtDataAcq(x.data(), 10, 0, 10, 0, 0, 0);
  CRtfBiquadFace copy;
  // The target already owns a class 0 object, so the assignment has to drop it and build a class 2
  // one.
  copy.setBiquadClass(0, 1);
  copy = face;
  EXPECT_EQ(copy.biquad1, nullptr);
  ASSERT_NE(copy.biquad3, nullptr);
  ASSERT_EQ(copy.biquad3->sections.GetSize(), 1);
  // The copy owns its sections. Were they shared, filtering through one facade would advance the
  // state of the other.
  EXPECT_NE(copy.biquad3->sections[0], face.biquad3->sections[0]);
  EXPECT_EQ(static_cast<BIQUAD_PARAM3*>(copy.biquad3->sections[0])->z1,
            static_cast<BIQUAD_PARAM3*>(face.biquad3->sections[0])->z1);
  double a = 1.0, b = 1.0;
  // Ten samples of a step leave the high-pass in mid-transient, so equal outputs here depend on
  // equal states and not only on equal coefficients.
  face.filtDataAcq(&a, 1, 0, 1, 0, 0, 0);
  copy.filtDataAcq(&b, 1, 0, 1, 0, 0, 0);
  EXPECT_EQ(a, b);
}

TEST(RtfBiquadMultiChannel, ChannelsKeepTheirOwnState) {
  // Takes the frequency as a fraction of the sampling rate: 0.05 matches the 50 Hz at 1000 Hz of
  // the single filter below.
  CRtf3BiquadMutiChnl m(3, bq_type_lowpass, 0.05, 0.7071, 0);
  CRtf3Biquad one(bq_type_lowpass, 50, 1000, 0.7071, 0);
  std::vector<double> a = filtertest::sine(200, 13, 1000), b = filtertest::sine(200, 170, 1000);
  for (int i = 0; i < 200; ++i) {
    const double ya = m.process(a[i], 0);
    // Feeds another signal to channel 2 between the samples of channel 0; a shared state would
    // pull ya away from the single filter.
    m.process(b[i], 2);
    EXPECT_NEAR(ya, one.process(a[i]), 1e-12) << i;
  }
  // Channel numbers run from 0 to 2 here, and a number outside that range yields 0.
  EXPECT_EQ(m.process(1.0, 3), 0.0);
  EXPECT_EQ(m.process(1.0, -1), 0.0);
  CRtf3BiquadMutiChnl empty;
  EXPECT_EQ(empty.process(1.0, 0), 0.0);
  m.setBiquad(bq_type_notch, 0.05, 5, 0);
  // Wraps the shared coefficients in a temporary block just so that gain3 can evaluate them.
  EXPECT_LT(gain3(BIQUAD_PARAM3{1, 4, 1, 0.05, 5, 0, m.c0, m.c1, m.c2, m.d1, m.d2, 0, 0}, 50, 1000), 1e-9);
}

TEST(RtfBiquadCascade, NotANumberBecomesZeroInClassesOneAndTwo) {
  CFilterDcLtSetAcqqv s;
  quiet(s, 500);
  s.lowPassOn = 1, s.lowPassHz = 50;
  for (int cls = 1; cls < 3; ++cls) {
    CRtfBiquadFace face;
    face.setBiquadClass(cls, 1);
    face.setCheckCoefs(s);
    face.makeAllBiquadCoeffs(1);
    // A NaN that entered the feedback would spoil the samples after it. It compares unequal to any
    // number, so the check for 0 proves that it was replaced.
    double x[2] = {std::nan(""), 1.0};
    face.filtDataAcq(x, 2, 0, 2, 0, 0, 0);
    EXPECT_EQ(x[0], 0.0) << cls;
  }
}

}  // namespace
