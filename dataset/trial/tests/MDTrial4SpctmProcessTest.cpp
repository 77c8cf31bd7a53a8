// Tests of the trial's spectrum processing layer: cuts, normalisation across channels, the 16-bit
// mapping, frequency weighting, baseline ratios, scaling, logarithm and invalid values, on small
// hand-set channel spectra.
#include "dataset/trial/MDTrial4SpctmProcess.h"

#include "dataset/trial/tests/TrialSpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace trialspctm;
using testsupport::MessageBoxRecorder;

constexpr int A = CMDTrial::kindA;
constexpr int C = CMDTrial::kindC;
constexpr int R = CMDTrial::kindR;
constexpr int kMag = 2;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Compares element by element with a tolerance of 1e-9, absolute for expected values up to 1 in
// size and relative above that; for 32766 it is about 0.00003.
void expectValues(const Values& actual, const Values& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t k = 0; k < actual.size(); ++k) {
    if (std::isnan(expected[k])) {
      EXPECT_TRUE(std::isnan(actual[k])) << what << " element " << k;
    } else if (std::isinf(expected[k])) {
      // The difference of two equal infinities is NaN and would fail a tolerance check, so
      // infinities are compared directly.
      EXPECT_EQ(actual[k], expected[k]) << what << " element " << k;
    } else {
      EXPECT_NEAR(actual[k], expected[k], 1e-9 * std::max(1.0, std::fabs(expected[k])))
          << what << " element " << k;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Cuts

// Channels 0 and 2 hold kind-A magnitude planes 10 t + f on a 3 x 4 grid (channel 2 with a NaN
// at t 1, f 1); channel 1 has no spectrum.
Values cutInput(int channel) {
  Values v = grid(3, 4, [](INT64 t, INT64 f) { return 10.0 * t + f; });
  // Planes are stored time point by time point, so t 1, f 1 with four frequencies is element 1 * 4
  // + 1 = 5.
  if (channel == 2) v[5] = kNaN;
  return v;
}

// The cuts write -1 into the cells they hit and answer 1, although channel 1 has no spectrum.
// Blocks reaching past the grid are limited to it, and both ends of a block belong to it.
TEST(TrialSpectrumCuts, ValuesReplacedInTheChannels) {
  struct Case {
    const char* name;
    std::function<int(CMDTrialqv&)> cut;
    // Tells by position which cells have to become -1. The value cut keeps its limits, so 21
    // stays, and it keeps the NaN, which is neither below 5 nor above 21. The time block and the
    // selected block overwrite that NaN because they go by position.
    std::function<bool(INT64, INT64)> replaced;
    bool currentOnly;
  };
  const Case cases[] = {
      {"outside 5 to 21", [](CMDTrialqv& t) { return t.cutSpctmDataExtrama(5, 21, -1, A, kMag); },
       [](INT64 tt, INT64 f) { return tt == 0 || (tt == 2 && f >= 2); }, false},
      {"frequency block clamped",
       [](CMDTrialqv& t) { return t.cutSpctmFreqBlock(2, 99, -1, A, kMag); },
       [](INT64, INT64 f) { return f >= 2; }, false},
      {"frequency block below 0",
       [](CMDTrialqv& t) { return t.cutSpctmFreqBlock(-3, 0, -1, A, kMag); },
       [](INT64, INT64 f) { return f == 0; }, false},
      {"time block clamped", [](CMDTrialqv& t) { return t.cutSpctmTimeBlock(1, 50, -1, A, kMag); },
       [](INT64 tt, INT64) { return tt >= 1; }, false},
      {"selected block in every channel",
       [](CMDTrialqv& t) { return t.cutSpctmSelect(0, 1, 1, 2, -1, true, A, kMag); },
       [](INT64 tt, INT64 f) { return tt <= 1 && f >= 1 && f <= 2; }, false},
      {"trial spectrum's selection in the current channel",
       [](CMDTrialqv& t) {
         // Stores the selection, times 1 to 2 and frequency 3, in the trial spectrum. The four
         // bounds of -1 passed below make the cut take it from there, and false limits the cut to
         // the current channel, 2.
         setTrialSpectrum(t, A, 3, 4)->setTrialSpctmSelectTime(1, 2);
         t.getSpctmTrial(false, A)->setTrialSpctmSelectFreq(3, 3);
         return t.cutSpctmSelect(-1, -1, -1, -1, -1, false, A, kMag);
       },
       [](INT64 tt, INT64 f) { return tt >= 1 && f == 3; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDTrialqv t;
    ASSERT_EQ(t.allocateChannels(3), 1);
    setChannelPlane(t, 0, A, kMag, 3, 4, cutInput(0));
    setChannelPlane(t, 2, A, kMag, 3, 4, cutInput(2));
    setChannelPlane(t, 2, A, 0, 3, 4, Values(12, 7.0));  // another plane stays
    t.setStoredCurrentChannel(2);
    EXPECT_EQ(c.cut(t), 1);
    for (int channel : {0, 2}) {
      Values expected = cutInput(channel);
      const bool cutHere = !c.currentOnly || channel == 2;
      for (INT64 tt = 0; tt < 3; ++tt) {
        for (INT64 f = 0; f < 4; ++f) {
          if (cutHere && c.replaced(tt, f)) expected[tt * 4 + f] = -1;
        }
      }
      expectValues(channelPlane(t, channel, A, kMag), expected,
                   "channel " + std::to_string(channel));
    }
    EXPECT_EQ(channelPlane(t, 2, A, 0), Values(12, 7.0));
  }
}

// Without channels the cuts answer 0. The last call has two channels but a current index of 5,
// which names neither.
TEST(TrialSpectrumCuts, RefusedWithoutChannels) {
  CMDTrialqv t;
  EXPECT_EQ(t.cutSpctmDataExtrama(0, 1, 0, A, 0), 0);
  EXPECT_EQ(t.cutSpctmFreqBlock(0, 1, 0, A, 0), 0);
  EXPECT_EQ(t.cutSpctmTimeBlock(0, 1, 0, A, 0), 0);
  EXPECT_EQ(t.cutSpctmSelect(0, 1, 0, 1, 0, true, A, 0), 0);
  ASSERT_EQ(t.allocateChannels(2), 1);
  t.setStoredCurrentChannel(5);
  EXPECT_EQ(t.cutSpctmSelect(0, 1, 0, 1, 0, false, A, 0), 0);  // no current channel
}

// ---------------------------------------------------------------------------------------------
// Normalisation across channels

TEST(TrialSpectrumNormalisation, LargestMagnitudePerFrequency) {
  CMDTrialqv t;
  ASSERT_EQ(t.allocateChannels(3), 1);
  EXPECT_EQ(t.normSpctmGlobEachFreqAllChnAllTim_max(A, kMag), 0);  // no trial spectrum
  CSpctmTrialqv* s = setTrialSpectrum(t, A, 2, 3);
  // Two time points of three frequencies each. The divisors are the largest magnitudes over both
  // channels and both times: 3 for frequency 0, 0 for frequency 1 and 8 for frequency 2, so -4
  // becomes -0.5 and keeps its sign.
  setChannelPlane(t, 0, A, kMag, 2, 3, {1, 0, -4, -2, 0, 2});
  setChannelPlane(t, 2, A, kMag, 2, 3, {3, 0, 1, 1, 0, 8});
  EXPECT_EQ(t.normSpctmGlobEachFreqAllChnAllTim_max(A, kMag), 1);
  // Frequency 1 is 0 in every channel and stays untouched.
  expectValues(channelPlane(t, 0, A, kMag), {1.0 / 3, 0, -0.5, -2.0 / 3, 0, 0.25}, "channel 0");
  expectValues(channelPlane(t, 2, A, kMag), {1, 0, 0.125, 1.0 / 3, 0, 1}, "channel 2");
  EXPECT_EQ(s->getSpctmResultType(), 1);
}

TEST(TrialSpectrumNormalisation, EveryExistingKindAndPlane) {
  CMDTrialqv t;
  ASSERT_EQ(t.allocateChannels(1), 1);
  // Called without arguments, the methods go through kinds and planes themselves and pass over a
  // kind that has no trial spectrum. With no trial spectrum at all they answer 0.
  EXPECT_EQ(t.normSpctmGlobEachFreqAllChnAllTim_max(), 0);
  EXPECT_EQ(t.normSpctmGlobEachFreqAllChnAllTim_rms(), 0);
  setTrialSpectrum(t, R, 1, 2);
  setChannelPlane(t, 0, R, 3, 1, 2, {-4, 2});
  setChannelPlane(t, 0, C, 3, 1, 2, {-4, 2});  // no trial spectrum of kind C
  EXPECT_EQ(t.normSpctmGlobEachFreqAllChnAllTim_max(), 1);
  expectValues(channelPlane(t, 0, R, 3), {-1, 1}, "kind R");
  expectValues(channelPlane(t, 0, C, 3), {-4, 2}, "kind C");
  // The maximum run changed the plane, so it is set afresh. With one channel and one time point
  // the root mean square is the magnitude itself, 4 and 2, so both methods give -1 and 1.
  setChannelPlane(t, 0, R, 3, 1, 2, {-4, 2});
  EXPECT_EQ(t.normSpctmGlobEachFreqAllChnAllTim_rms(), 1);
  expectValues(channelPlane(t, 0, R, 3), {-1, 1}, "kind R");
  expectValues(channelPlane(t, 0, C, 3), {-4, 2}, "kind C");
}

TEST(TrialSpectrumNormalisation, PercentOfTheChannelMean) {
  CMDTrialqv t;
  ASSERT_EQ(t.allocateChannels(4), 1);
  EXPECT_EQ(t.normSpctmGlobEachFreqAllChnAllTim_mean(0, C, 0), 0);
  CSpctmTrialqv* s = setTrialSpectrum(t, C, 2, 2);
  // The means over time are 2 and 6 here, and 2 and 4 in channel 3. Channel 2 has no plane and is
  // not counted, so the sums are divided by three.
  setChannelPlane(t, 0, C, 0, 2, 2, {1, 4, 3, 8});
  // A plane whose first value is 0 answers 0, still counts and is left as it is.
  setChannelPlane(t, 1, C, 0, 2, 2, {0, 5, 5, 5});
  setChannelPlane(t, 3, C, 0, 2, 2, {1, 2, 3, 6});
  // The 123 does not enter the expected values; the divisors come from the channels. The first
  // value becomes 1 / (4 / 3 / 100) = 75 percent.
  EXPECT_EQ(t.normSpctmGlobEachFreqAllChnAllTim_mean(123.0, C, 0), 1);
  // Divisors: frequency 0 (2 + 0 + 2) / 3 / 100, frequency 1 (6 + 0 + 4) / 3 / 100.
  expectValues(channelPlane(t, 0, C, 0), {75, 120, 225, 240}, "channel 0");
  expectValues(channelPlane(t, 1, C, 0), {0, 5, 5, 5}, "channel 1");
  expectValues(channelPlane(t, 3, C, 0), {75, 60, 225, 180}, "channel 3");
  EXPECT_EQ(s->getSpctmResultType(), 1);
}

TEST(TrialSpectrumNormalisation, RootMeanSquarePerPlaneAndFrequency) {
  CMDTrialqv t;
  ASSERT_EQ(t.allocateChannels(3), 1);
  EXPECT_EQ(t.normSpctmGlobEachFreqAllChnAllTimSc_rms(A), 0);
  CSpctmTrialqv* s = setTrialSpectrum(t, A, 2, 2);
  setChannelPlane(t, 0, A, 0, 2, 2, {3, 1, 4, 1});
  setChannelPlane(t, 0, A, kMag, 2, 2, {2, -2, 2, 2});
  setChannelPlane(t, 2, A, 0, 2, 2, {1, 1, 1, 7});
  EXPECT_EQ(t.normSpctmGlobEachFreqAllChnAllTimSc_rms(A), 1);
  // Mean squares over time come first: 12.5 and 1 in channel 0, 1 and 25 in channel 2. They are
  // averaged over the two channels that have a spectrum, and the root is taken last.
  const double d0 = std::sqrt((12.5 + 1) / 2), d1 = std::sqrt((1 + 25.0) / 2);
  expectValues(channelPlane(t, 0, A, 0), {3 / d0, 1 / d1, 4 / d0, 1 / d1}, "channel 0 plane 0");
  expectValues(channelPlane(t, 2, A, 0), {1 / d0, 1 / d1, 1 / d0, 7 / d1}, "channel 2 plane 0");
  // Channel 2 has no magnitude plane but is asked and counted.
  const double m = std::sqrt(4.0 / 2);
  expectValues(channelPlane(t, 0, A, kMag), {2 / m, -2 / m, 2 / m, 2 / m}, "channel 0 plane 2");
  EXPECT_EQ(s->getSpctmResultType(), 1);
}

TEST(TrialSpectrumNormalisation, SixteenBitRange) {
  // The range is shared by the channels: -2 to 6 has its middle at 2, and (v - 2) * 8191.5 maps
  // its ends to -32766 and 32766. The 1 in channel 2 becomes -8191.5, so results are not rounded.
  // A constant input has no width and gives 0 instead of a division by zero.
  struct Case {
    const char* name;
    Values ch0, ch2, expected0, expected2;
  };
  const Case cases[] = {
      {"spanning -2 to 6",
       {-2, 6, 0, 4},
       {1, 3},
       {-32766, 32766, -16383, 16383},
       {-8191.5, 8191.5}},
      {"constant", {5, 5, 5, 5}, {5, 5}, {0, 0, 0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDTrialqv t;
    ASSERT_EQ(t.allocateChannels(3), 1);
    setChannelPlane(t, 0, R, kMag, 2, 2, c.ch0);
    // This channel has one time point where the trial spectrum has two, so the mapping has to go
    // by the channel's own size.
    setChannelPlane(t, 2, R, kMag, 1, 2, c.ch2);
    setTrialSpectrum(t, R, 2, 2);
    EXPECT_EQ(t.normSpctmValue2ShrtAllChnl(true, R, kMag), 1);
    expectValues(channelPlane(t, 0, R, kMag), c.expected0, "channel 0");
    expectValues(channelPlane(t, 2, R, kMag), c.expected2, "channel 2");
  }
}

TEST(TrialSpectrumNormalisation, SixteenBitRangeNeedsAChannelRange) {
  CMDTrialqv t;
  ASSERT_EQ(t.allocateChannels(1), 1);
  setChannelPlane(t, 0, R, kMag, 1, 2, {0.5, -0.25});
  // Without a trial spectrum there is no range: the values are not scaled by a made-up one.
  EXPECT_EQ(t.normSpctmValue2ShrtAllChnl(true, R, kMag), 0);
  EXPECT_EQ(channelPlane(t, 0, R, kMag), (Values{0.5, -0.25}));
}

// ---------------------------------------------------------------------------------------------
// Frequency weighting

// A trial whose channel 1 has a kind-A magnitude plane of ones on a 2 x 3 grid, and a trial
// spectrum whose frequencies start at 2 Hz and grow linearly by 2 Hz.
struct WeightingTrial {
  // The frequencies are 2, 4 and 6 Hz, so their ratios to the lowest are 1, 2 and 3. On a plane of
  // ones the results are the factors themselves. The sampling rate has to be above a tiny limit or
  // the weighting is refused.
  WeightingTrial() {
    t.allocateChannels(2);
    setChannelPlane(t, 1, A, kMag, 2, 3, Values(6, 1.0));
    s = setTrialSpectrum(t, A, 2, 3);
    s->m_freqLow = 2;
    s->m_freqStep = 2;
    s->m_freqRatio = 0;
    s->m_logFreq = 0;
    s->m_sampleRate = 100;
  }
  Values plane() { return channelPlane(t, 1, A, kMag); }
  CMDTrialqv t;
  CSpctmTrialqv* s = nullptr;
};

TEST(TrialFrequencyWeighting, FactorsPerFrequency) {
  // The base factor is the frequency over the lowest frequency, or its square root in mode 1.
  // power is an exponent if usePower is set and a plain multiplier otherwise: 3 times 1, 2, 3
  // gives 3, 6, 9. Mode 1 leaves state 3; modes 0 and 5 leave state 2.
  struct Case {
    const char* name;
    int mode;
    double power;
    bool usePower;
    bool geometric;
    Values factors;
    int state;
  };
  const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0);
  const Case cases[] = {
      {"ratio", 0, 1, false, false, {1, 2, 3}, 2},
      {"square root of the ratio", 1, 1, false, false, {1, r2, r3}, 3},
      {"square root squared", 1, 2, true, false, {1, 2, 3}, 3},
      {"ratio squared", 0, 2, true, false, {1, 4, 9}, 2},
      {"ratio times the power", 5, 3, false, false, {3, 6, 9}, 2},
      {"geometric axis", 0, 1, false, true, {1, 2, 4}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeightingTrial w;
    // A geometric axis multiplies by m_freqRatio from point to point: 2, 4, 8 Hz, hence the
    // factors 1, 2, 4.
    if (c.geometric) {
      w.s->m_logFreq = 1;
      w.s->m_freqRatio = 2;
    }
    EXPECT_EQ(w.t.normalizeFreq(c.mode, c.power, c.usePower, A, kMag), 1);
    Values both = c.factors;
    both.insert(both.end(), c.factors.begin(), c.factors.end());
    expectValues(w.plane(), both, "plane");
    EXPECT_EQ(w.s->getSpctmResultType(), c.state);
  }
}

TEST(TrialFrequencyWeighting, RootModeWeightsTheTrialsTimePointsWithinTheChannel) {
  WeightingTrial w;
  w.s->m_timePt = 9;  // more time points than the channel spectrum holds
  // Mode 1 takes its number of rows from the trial spectrum but stops at the two the channel has.
  // With power 2 the root cancels out and the factors are 1, 2, 3.
  EXPECT_EQ(w.t.normalizeFreq(1, 2, true, A, kMag), 1);
  expectValues(w.plane(), {1, 2, 3, 1, 2, 3}, "trial with more time points");
  // Now just the first row is weighted a second time, giving 1, 4, 9, and the second row stays.
  w.s->m_timePt = 1;
  EXPECT_EQ(w.t.normalizeFreq(1, 2, true, A, kMag), 1);
  expectValues(w.plane(), {1, 4, 9, 1, 2, 3}, "trial with one time point");
  EXPECT_EQ(w.t.normalizeFreq(0, 1, false, A, kMag), 1);  // other modes: the channel's own rows
  expectValues(w.plane(), {1, 8, 27, 1, 4, 9}, "mode 0");
}

// These refusals answer 0, leave plane and state alone and show no message. A lowest frequency of
// exactly 0 belongs here, while a tiny positive one gets a message in the next test.
TEST(TrialFrequencyWeighting, RefusedSilently) {
  MessageBoxRecorder boxes;
  struct Case {
    const char* name;
    std::function<void(CSpctmTrialqv&)> spoil;
    double power;
    int kind;
  };
  const Case cases[] = {
      {"power 0", [](CSpctmTrialqv&) {}, 0, A},
      {"negative power", [](CSpctmTrialqv&) {}, -1, A},
      {"no trial spectrum", [](CSpctmTrialqv&) {}, 1, C},
      {"lowest frequency 0", [](CSpctmTrialqv& x) { x.m_freqLow = 0; }, 1, A},
      {"no frequency points", [](CSpctmTrialqv& x) { x.m_freqPt = 0; }, 1, A},
      {"no time points", [](CSpctmTrialqv& x) { x.m_timePt = 0; }, 1, A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeightingTrial w;
    c.spoil(*w.s);
    EXPECT_EQ(w.t.normalizeFreq(0, c.power, false, c.kind, kMag), 0);
    EXPECT_EQ(w.plane(), Values(6, 1.0));
    EXPECT_EQ(w.s->getSpctmResultType(), 0);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(TrialFrequencyWeighting, RefusedWithAMessage) {
  struct Case {
    std::function<void(CSpctmTrialqv&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {[](CSpctmTrialqv& x) { x.m_sampleRate = 0; },
       "Sampling rate is smaller than 0.0000000000000010"},
      {[](CSpctmTrialqv& x) {
         // The rate equals the limit 1e-15 and is refused, so the limit itself is not accepted.
         // The low frequency is too small as well, but the rate is tested first and just one
         // message appears.
         x.m_sampleRate = 1e-15;
         x.m_freqLow = 1e-16;
       },
       "Sampling rate is smaller than 0.0000000000000010"},
      {[](CSpctmTrialqv& x) { x.m_freqLow = 1e-16; },
       "Low-frequency is smaller than 0.0000000000000010"},
      {[](CSpctmTrialqv& x) {
         // The ratio matters on a logarithmic axis; the linear trials run with a ratio of 0 and
         // are accepted.
         x.m_logFreq = 1;
         x.m_freqRatio = 1e-15;
       },
       "Frequency power step is smaller than 0.0000000000000010"},
      {[](CSpctmTrialqv& x) { x.m_freqStep = -2; },
       "Frequency linear step is smaller than 0.0000000000000010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WeightingTrial w;
    MessageBoxRecorder boxes;
    c.spoil(*w.s);
    EXPECT_EQ(w.t.normalizeFreq(0, 1, false, A, kMag), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_OK));
    EXPECT_EQ(w.plane(), Values(6, 1.0));
  }
}

TEST(TrialFrequencyWeighting, EveryKindAndPlane) {
  WeightingTrial w;
  setChannelPlane(w.t, 1, A, 0, 2, 3, Values(6, 1.0));
  CSpctmTrialqv* r = setTrialSpectrum(w.t, R, 2, 3);
  r->m_freqLow = 2;
  // A rate of 0 makes kind R fail its check while kind A goes through, and normalizeFreqAll still
  // answers 1.
  r->m_sampleRate = 0;
  setChannelPlane(w.t, 0, R, 0, 2, 3, Values(6, 1.0));
  MessageBoxRecorder boxes;
  EXPECT_EQ(w.t.normalizeFreqAll(0, 1, false), 1);
  EXPECT_EQ(channelPlane(w.t, 1, A, 0), (Values{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(w.plane(), (Values{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(channelPlane(w.t, 0, R, 0), Values(6, 1.0));
  // Kind R is refused once for each plane; kind C has no trial spectrum.
  ASSERT_EQ(boxes.count(), 4u);
  // Four messages come from four planes, although just plane 0 of kind R was set: the rate is
  // checked whether or not a channel holds the plane.
  for (const CString& text : boxes.texts()) {
    EXPECT_EQ(text, CString("Sampling rate is smaller than 0.0000000000000010"));
  }
  EXPECT_EQ(w.t.normalizeFreq_reverse(3, 4), 1);
}

// ---------------------------------------------------------------------------------------------
// Other value changes

TEST(TrialSpectrumBaseline, RelativeToTheBaselineMean) {
  // 3 x 2 planes; baseline time points 0 and 1 give the means 3 and 20.
  const Values input = {2, 10, 4, 30, 6, 50};
  // Each value is divided by the baseline mean of its frequency and multiplied by the third
  // argument of rootStrip, 100: 2 * 100 / 3 for the first value and 10 * 100 / 20 = 50 for the
  // second.
  const Values stripped = {200.0 / 3, 50, 400.0 / 3, 150, 200, 250};
  struct Case {
    const char* name;
    // end is exclusive: 0 and 2 cover time points 0 and 1. An end of 40 is limited to 3, so time
    // points 1 and 2 give the means 5 and 40. First 9 with end 2 leads to the divisors 4 and 30,
    // whereas the equal bounds 2 and 2 are refused.
    unsigned first, end;
    // -1 stands for the current channel, 2 here. With all set, the index does not narrow the
    // choice.
    int index;
    bool all;
    int result;
    bool changes0, changes2;
    Values expected;
  };
  const Case cases[] = {
      {"every channel", 0, 2, 0, true, 1, true, true, stripped},
      {"the current channel", 0, 2, -1, false, 1, false, true, stripped},
      {"one channel", 0, 2, 0, false, 1, true, false, stripped},
      {"end beyond the time points", 1, 40, 0, false, 1, true, false, {40, 25, 80, 75, 120, 125}},
      {"end 0 taken as 1", 0, 0, 0, false, 1, true, false, {100, 100, 200, 300, 300, 500}},
      {"first beyond the end",
       9,
       2,
       0,
       false,
       1,
       true,
       false,
       {50, 100.0 / 3, 100, 100, 150, 500.0 / 3}},
      {"empty baseline", 2, 2, 0, false, 0, false, false, input},
      {"index outside the channels", 0, 2, 7, false, 0, false, false, input},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDTrialqv t;
    ASSERT_EQ(t.allocateChannels(5), 1);
    setChannelPlane(t, 0, C, 0, 3, 2, input);
    setChannelPlane(t, 2, C, 0, 3, 2, input);
    t.setStoredCurrentChannel(2);
    EXPECT_EQ(t.rootStrip(c.first, c.end, 100, c.index, c.all, C, 0), c.result);
    expectValues(channelPlane(t, 0, C, 0), c.changes0 ? c.expected : input, "channel 0");
    expectValues(channelPlane(t, 2, C, 0), c.changes2 ? c.expected : input, "channel 2");
  }
  CMDTrialqv t;
  EXPECT_EQ(t.rootStrip(0, 2, 1, 0, true, C, 0), 0);
}

TEST(TrialSpectrumScaling, AllPlanesOfAKind) {
  struct Case {
    // Kind -1 scales both kinds set here. Kind 5 matches neither, and the call still answers 1
    // because the trial has channels.
    int kind;
    bool scalesA, scalesC;
  };
  const Case cases[] = {{-1, true, true}, {C, false, true}, {A, true, false}, {5, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CMDTrialqv t;
    ASSERT_EQ(t.allocateChannels(2), 1);
    for (int kind : {A, C}) {
      setChannelPlane(t, 1, kind, 0, 1, 2, {1, -2});
      setChannelPlane(t, 1, kind, 3, 1, 2, {4, 8});
    }
    EXPECT_EQ(t.scaleSpctmAllDataType4Class(c.kind, -0.5), 1);
    EXPECT_EQ(channelPlane(t, 1, A, 0), (c.scalesA ? Values{-0.5, 1} : Values{1, -2}));
    EXPECT_EQ(channelPlane(t, 1, A, 3), (c.scalesA ? Values{-2, -4} : Values{4, 8}));
    EXPECT_EQ(channelPlane(t, 1, C, 3), (c.scalesC ? Values{-2, -4} : Values{4, 8}));
  }
  CMDTrialqv t;
  EXPECT_EQ(t.scaleSpctmAllDataType4Class(-1, 2), 0);
}

TEST(TrialSpectrumValues, InvalidValuesBecomeZero) {
  CMDTrialqv t;
  EXPECT_EQ(t.setAllChnlSpctmNAN2zero(A, 0), 0);
  ASSERT_EQ(t.allocateChannels(3), 1);
  setChannelPlane(t, 0, A, 1, 1, 4, {kNaN, kInf, -kInf, 1});
  setChannelPlane(t, 2, A, 1, 1, 4, {2, -kInf, 3, kNaN});
  setChannelPlane(t, 2, A, 0, 1, 4, {kNaN, 1, 1, 1});  // another plane stays
  // NaN and both infinities are replaced, in the requested plane alone. Finite values are not
  // recomputed, so the results can be compared exactly.
  EXPECT_EQ(t.setAllChnlSpctmNAN2zero(A, 1), 1);
  EXPECT_EQ(channelPlane(t, 0, A, 1), (Values{0, 0, 0, 1}));
  EXPECT_EQ(channelPlane(t, 2, A, 1), (Values{2, 0, 3, 0}));
  EXPECT_TRUE(std::isnan(channelPlane(t, 2, A, 0)[0]));
}

TEST(TrialSpectrumValues, NaturalLogarithm) {
  const double e = std::exp(1.0);
  const Values input = {1, e, 0, -1};
  // The logarithm of 0 is minus infinity and that of -1 is NaN, and the transform leaves both in
  // the plane. setAllChnlSpctmNAN2zero is the call that turns such values into 0.
  const Values logs = {0, 1, -kInf, kNaN};
  struct Case {
    const char* name;
    // -1 means the current channel, 3 here; -3 is refused, and so is 7 in a trial of five
    // channels.
    int index;
    bool all;
    int result;
    bool changes0, changes3;
  };
  const Case cases[] = {
      {"every channel", 0, true, 1, true, true},
      {"the current channel", -1, false, 1, false, true},
      {"one channel", 0, false, 1, true, false},
      {"index past the channels", 7, false, 0, false, false},
      {"negative index", -3, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDTrialqv t;
    ASSERT_EQ(t.allocateChannels(5), 1);
    setChannelPlane(t, 0, R, 3, 2, 2, input);
    setChannelPlane(t, 3, R, 3, 2, 2, input);
    t.setStoredCurrentChannel(3);
    EXPECT_EQ(t.transformSpctm2log(c.index, c.all, R, 3), c.result);
    expectValues(channelPlane(t, 0, R, 3), c.changes0 ? logs : input, "channel 0");
    expectValues(channelPlane(t, 3, R, 3), c.changes3 ? logs : input, "channel 3");
  }
  CMDTrialqv t;
  EXPECT_EQ(t.transformSpctm2log(-1, true, R, 3), 0);
}

TEST(TrialSpectrumValues, PeakDistanceEntryPoint) {
  CMDTrialqv t;
  EXPECT_EQ(t.setPeakDistTotal(1, 2, 3.0, A, 0), 0);
  setTrialSpectrum(t, A, 1, 1);
  // Planes 0 to 3 are accepted and 4 is refused, as is a kind without a trial spectrum. The trial
  // has no channels, so the answer 1 does not depend on them.
  for (int plane = 0; plane < 4; ++plane) EXPECT_EQ(t.setPeakDistTotal(1, 2, 3.0, A, plane), 1);
  EXPECT_EQ(t.setPeakDistTotal(1, 2, 3.0, A, 4), 0);
  EXPECT_EQ(t.setPeakDistTotal(1, 2, 3.0, C, 0), 0);
}

}  // namespace
