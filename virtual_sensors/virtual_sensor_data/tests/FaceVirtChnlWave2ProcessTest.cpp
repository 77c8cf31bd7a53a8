// Re-referencing of virtual wave sets: DC offset, raw reload, average removal and the list-order
// montages, on the worked cases of their definitions.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/tests/VirtWaveSetFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using vsfix::add;
using vsfix::allSamples;
using vsfix::Samples;
using vsfix::samplesOf;

namespace {

const Samples kA = {1, 2, 4, 8};
const Samples kB = {3, -1, 0, 5};
const Samples kC = {-2, 6, 1, 1};

Samples combine(const Samples& p, double wp, const Samples& q, double wq, const Samples& r = {}, double wr = 0) {
  Samples out(p.size());
  for (size_t t = 0; t < p.size(); ++t) out[t] = wp * p[t] + wq * q[t] + (r.empty() ? 0.0 : wr * r[t]);
  return out;
}

}  // namespace

// The worked cases: three participating channels a, b, c (weight 1 unless the case sets one).
TEST(FaceVirtChnlWave2Process, MontagesOfThreeChannels) {
  struct Case {
    const char* name;
    double weight;
    std::function<int(CFaceVirtChnlWaveqv&)> run;
    int state;
    std::vector<Samples> expected;
  };
  const Case cases[] = {
      {"1-N-1", 1, [](CFaceVirtChnlWaveqv& s) { return s.montage1_N_1(-1, -1, -1); }, 2,
       {combine(kA, 1, kB, -1), combine(kB, 1, kA, -0.5, kC, -0.5), combine(kC, 1, kB, -1)}},
      {"1-N-1 weight argument 2", 1, [](CFaceVirtChnlWaveqv& s) { return s.montage1_N_1(-1, -1, 2); }, 2,
       {combine(kA, 2, kB, -1), combine(kB, 2, kA, -0.5, kC, -0.5), combine(kC, 2, kB, -1)}},
      {"N-1", 1, [](CFaceVirtChnlWaveqv& s) { return s.montage_N_1(-1, -1); }, 3,
       {combine(kA, 1, kB, -1), combine(kB, 1, kC, -1), combine(kC, 1, kB, -1)}},
      {"picked channel 1", 1, [](CFaceVirtChnlWaveqv& s) { return s.montage_1_2_N_x(1, -1, -1); }, 4,
       {combine(kA, 1, kB, -1), kB, combine(kC, 1, kB, -1)}},
      {"picked current channel, weight 3", 3,
       [](CFaceVirtChnlWaveqv& s) {
         s.current = 2;
         return s.montage_1_2_N_x(-1, -1, -1);
       },
       4, {combine(kA, 3, kC, -1), combine(kB, 3, kC, -1), kC}},
      {"first and last, weight 2", 2, [](CFaceVirtChnlWaveqv& s) { return s.montage_First_Last_Reference(-1, -1); }, 5,
       {combine(kA, 1.5, kC, -0.5), combine(kB, 2, kA, -0.5, kC, -0.5), combine(kC, 1.5, kA, -0.5)}},
      {"pair 0 and 1", 1, [](CFaceVirtChnlWaveqv& s) { return s.montage_Pick_Pair_Reference(-1, -1, 0, 1); }, 6,
       {combine(kA, 0.5, kB, -0.5), combine(kB, 0.5, kA, -0.5), combine(kC, 1, kA, -0.5, kB, -0.5)}},
      {"pair A = B, weight 2", 2, [](CFaceVirtChnlWaveqv& s) { return s.montage_Pick_Pair_Reference(-1, -1, 1, 1); },
       6, {combine(kA, 2, kB, -1), combine(kB, 1, kB, 0), combine(kC, 2, kB, -1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    set.montageWeight = c.weight;
    add(set, kA);
    add(set, kB);
    add(set, kC);
    EXPECT_EQ(c.run(set), 1);
    EXPECT_EQ(allSamples(set), c.expected);
    EXPECT_EQ(set.montageState, c.state);
    EXPECT_EQ(boxes.count(), 0u);
    // The raw copies are untouched, so the reload undoes the montage and keeps the state.
    EXPECT_EQ(set.reloadRawData(), 1);
    EXPECT_EQ(allSamples(set), (std::vector<Samples>{kA, kB, kC}));
    EXPECT_EQ(set.montageState, c.state);
  }
}

// A hidden channel between two shown ones keeps its samples and is passed over when the
// neighbours of the others are looked up; the effective flags and weight are stored.
TEST(FaceVirtChnlWave2Process, HiddenChannelsAreSkippedAsNeighbours) {
  const Samples kHidden = {100, 100, 100, 100};
  for (int nMinus1 = 0; nMinus1 < 2; ++nMinus1) {
    SCOPED_TRACE(nMinus1 ? "N-1" : "1-N-1");
    CFaceVirtChnlWaveqv set;
    add(set, kA);
    add(set, kHidden, "hidden", 0);
    add(set, kB);
    set.montageVisibleOnly = 0;
    const int r = nMinus1 ? set.montage_N_1(1, 1) : set.montage1_N_1(1, 1, 2);
    EXPECT_EQ(r, 1);
    const double w = nMinus1 ? 1 : 2;
    EXPECT_EQ(allSamples(set), (std::vector<Samples>{combine(kA, w, kB, -1), kHidden, combine(kB, w, kA, -1)}));
    EXPECT_EQ(set.montageVisibleOnly, 1);
    EXPECT_EQ(set.montageWeight, w);
  }
}

// An average channel (one with a montage record) takes no part while the set excludes them,
// and does when the argument says so.
TEST(FaceVirtChnlWave2Process, AverageChannelsFollowTheExcludeFlag) {
  CFaceVirtChnlWaveqv set;
  add(set, kA);
  add(set, kC)->montage = new ChnlMontage;
  add(set, kB);
  ASSERT_EQ(set.montage_N_1(-1, -1), 1);
  EXPECT_EQ(allSamples(set), (std::vector<Samples>{combine(kA, 1, kB, -1), kC, combine(kB, 1, kA, -1)}));
  set.reloadRawData();
  ASSERT_EQ(set.montage_N_1(-1, 0), 1);
  EXPECT_EQ(allSamples(set), (std::vector<Samples>{combine(kA, 1, kC, -1), combine(kC, 1, kB, -1), combine(kB, 1, kC, -1)}));
  EXPECT_EQ(set.montageExcludeAverage, 0);
}

// A reference shorter than the channel: the montages that build temporaries zero the samples
// past the reference; those that work in place keep them.
TEST(FaceVirtChnlWave2Process, ShortReferences) {
  const Samples kLong = {10, 20, 30, 40, 50};
  const Samples kShort = {1, 2};
  struct Case {
    const char* name;
    std::function<int(CFaceVirtChnlWaveqv&)> run;
    Samples longAfter;
  };
  const Case cases[] = {
      {"1-N-1", [](CFaceVirtChnlWaveqv& s) { return s.montage1_N_1(-1, -1, -1); }, {9, 18, 0, 0, 0}},
      {"N-1", [](CFaceVirtChnlWaveqv& s) { return s.montage_N_1(-1, -1); }, {9, 18, 0, 0, 0}},
      {"picked", [](CFaceVirtChnlWaveqv& s) { return s.montage_1_2_N_x(1, -1, -1); }, {9, 18, 30, 40, 50}},
      // r = (long + short) / 2 = 5.5, 11 over two samples.
      {"first and last", [](CFaceVirtChnlWaveqv& s) { return s.montage_First_Last_Reference(-1, -1); },
       {4.5, 9, 30, 40, 50}},
      {"pair", [](CFaceVirtChnlWaveqv& s) { return s.montage_Pick_Pair_Reference(-1, -1, 0, 1); }, {4.5, 9, 30, 40, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFaceVirtChnlWaveqv set;
    add(set, kLong);
    add(set, kShort);
    EXPECT_EQ(c.run(set), 1);
    EXPECT_EQ(samplesOf(set.channelAt(0)), c.longAfter);
  }
}

TEST(FaceVirtChnlWave2Process, DcOffset) {
  Samples ramp(30);
  for (size_t t = 0; t < ramp.size(); ++t) ramp[t] = static_cast<double>(t * t);
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv set;
  EXPECT_EQ(set.dcOffset(0), 0);  // empty set
  add(set, ramp);
  add(set, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 7});  // ends inside the selection
  add(set, {1, 2, 3});                              // ends before it
  set.selectStart = 10;
  set.selectEnd = 10;
  EXPECT_EQ(set.dcOffset(1), 0);
  EXPECT_EQ(boxes.last(), CString("Please select data for DC Offset Selection"));
  EXPECT_EQ(samplesOf(set.channelAt(0)), ramp);

  set.selectEnd = 19;
  EXPECT_EQ(set.dcOffset(1), 1);
  const double mean = 2185 / 10.0;  // squares of 10 .. 19
  Samples expected = ramp;
  for (double& x : expected) x -= mean;
  EXPECT_EQ(samplesOf(set.channelAt(0)), expected);
  EXPECT_EQ(samplesOf(set.channelAt(1)), (Samples{-1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, 1.5}));
  EXPECT_EQ(samplesOf(set.channelAt(2)), (Samples{1, 2, 3}));

  EXPECT_EQ(set.dcOffset(0), 1);  // the whole wave
  EXPECT_EQ(samplesOf(set.channelAt(2)), (Samples{-1, 0, 1}));
  EXPECT_EQ(set.montageState, 0);
}

// Bad reference indexes say so and change nothing, not even the settings.
TEST(FaceVirtChnlWave2Process, BadReferencesChangeNothing) {
  struct Case {
    const char* name;
    std::function<int(CFaceVirtChnlWaveqv&)> run;
    const char* message;
  };
  const Case cases[] = {
      {"picked 7 of 5", [](CFaceVirtChnlWaveqv& s) { return s.montage_1_2_N_x(7, 0, 0); },
       "Virtual Sensor 7 using as reference is out of range"},
      {"picked -2", [](CFaceVirtChnlWaveqv& s) { return s.montage_1_2_N_x(-2, 0, 0); },
       "Virtual Sensor -2 using as reference is out of range"},
      {"picked empty slot", [](CFaceVirtChnlWaveqv& s) { return s.montage_1_2_N_x(3, 0, 0); }, nullptr},
      {"pair 1 - 5", [](CFaceVirtChnlWaveqv& s) { return s.montage_Pick_Pair_Reference(0, 0, 1, 5); },
       "Reference channel pair 1 - 5"},
      {"pair -1 - 0", [](CFaceVirtChnlWaveqv& s) { return s.montage_Pick_Pair_Reference(0, 0, -1, 0); },
       "Reference channel pair -1 - 0"},
      {"pair with empty slot", [](CFaceVirtChnlWaveqv& s) { return s.montage_Pick_Pair_Reference(0, 0, 0, 3); },
       "Cannot get the picked reference channel pair!?"},
      {"first-last without participants", [](CFaceVirtChnlWaveqv& s) { return s.montage_First_Last_Reference(1, 1); },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    for (int i = 0; i < 3; ++i) add(set, kA, "hidden", 0);
    set.Add(nullptr);
    add(set, kB, "hidden", 0);
    const std::vector<Samples> before = allSamples(set);
    EXPECT_EQ(c.run(set), 0);
    EXPECT_EQ(allSamples(set), before);
    EXPECT_EQ(set.montageState, 0);
    EXPECT_EQ(set.montageVisibleOnly, 1);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
  CFaceVirtChnlWaveqv one;
  add(one, kA);
  EXPECT_EQ(one.montage_First_Last_Reference(-1, -1), 0);
  EXPECT_EQ(one.montage_Pick_Pair_Reference(-1, -1, 0, 0), 0);
  CFaceVirtChnlWaveqv empty;
  EXPECT_EQ(empty.montage1_N_1(-1, -1, -1), 0);
  EXPECT_EQ(empty.montage_N_1(-1, -1), 0);
  EXPECT_EQ(empty.reloadRawData(), 0);
}

// The only participating channel has no reference: it says so and keeps its samples.
TEST(FaceVirtChnlWave2Process, LoneChannelUnder1N1) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv set;
  add(set, kA);
  add(set, kB, "hidden", 0);
  EXPECT_EQ(set.montage1_N_1(-1, -1, -1), 1);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("No 1-N-1 references!?")});
  EXPECT_EQ(allSamples(set), (std::vector<Samples>{kA, kB}));
}

// When a temporary cannot be made, no channel changes and the montage fails.
TEST(FaceVirtChnlWave2Process, FailedTemporaryAppliesNothing) {
  for (int nMinus1 = 0; nMinus1 < 2; ++nMinus1) {
    SCOPED_TRACE(nMinus1 ? "N-1" : "1-N-1");
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    add(set, kA);
    add(set, kB);
    add(set, kC);
    int r;
    {
      allocfail::FailNothrowAllocation fail(1);  // the second channel's temporary
      r = nMinus1 ? set.montage_N_1(-1, -1) : set.montage1_N_1(-1, -1, 3);
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_EQ(r, 0);
    EXPECT_EQ(boxes.last(), CString("No enough memory?"));
    EXPECT_EQ(allSamples(set), (std::vector<Samples>{kA, kB, kC}));
    EXPECT_EQ(set.montageState, 0);
    EXPECT_EQ(set.montageWeight, 1.0);
  }
}

// Three shown channels, no average channel yet, answered Yes: the appended channel holds the
// mean from before the removal, is named after the shown count and is found again next time.
TEST(FaceVirtChnlWave2Process, RemoveChannelAverageKeepsTheAverage) {
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  CFaceVirtChnlWaveqv set;
  set.montageWeight = 2;
  add(set, kA);
  add(set, kB);
  add(set, {3, 3});  // shorter: the mean of its first samples only includes it
  add(set, {9, 9, 9, 9}, "hidden", 0);
  EXPECT_EQ(set.removeChnlAverage(1), 1);
  ASSERT_EQ(set.GetSize(), 5);
  const CVirtChnlWaveqv* avg = set.channelAt(4);
  const Samples mean = {(1 + 3 + 3) / 3.0, (2 - 1 + 3) / 3.0, 2, 6.5};
  EXPECT_EQ(samplesOf(avg), mean);
  EXPECT_EQ(vsfix::rawOf(avg), mean);
  EXPECT_EQ(avg->showName, CString("Average3 visible VC"));
  EXPECT_EQ(avg->rawName, CString("Average3 visible VC"));
  ASSERT_NE(avg->montage, nullptr);
  EXPECT_EQ(avg->montage->indices.GetSize(), 3);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Add the averaged data as a channel?")});
  Samples a(4), hidden(4);
  for (size_t t = 0; t < 4; ++t) {
    a[t] = 2 * kA[t] - mean[t];
    hidden[t] = 18 - mean[t];  // hidden channels are re-referenced too
  }
  EXPECT_EQ(samplesOf(set.channelAt(0)), a);
  EXPECT_EQ(samplesOf(set.channelAt(2)), (Samples{6 - mean[0], 6 - mean[1]}));
  EXPECT_EQ(samplesOf(set.channelAt(3)), hidden);
  EXPECT_EQ(set.montageState, 1);
  EXPECT_EQ(set.maxSampleCache, 4);

  // The second run offers the average channel; reused and kept, it is not appended again.
  boxes.clear();
  boxes.answer(IDYES);
  boxes.answer(IDYES);
  set.reloadRawData();
  EXPECT_EQ(set.removeChnlAverage(0), 1);
  EXPECT_EQ(set.GetSize(), 5);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Do you like to use the existing average Virtual Channel?"),
                                                 CString("Add the averaged data as a channel?")}));
  EXPECT_EQ(set.channelAt(4)->showName, CString("Average5VC"));
  EXPECT_EQ(samplesOf(set.channelAt(4))[3], (8 + 5 + 9) / 3.0);  // all four channels, shown or not
  EXPECT_EQ(set.montageVisibleOnly, 0);
}

TEST(FaceVirtChnlWave2Process, RemoveChannelAverageRefusals) {
  testsupport::MessageBoxRecorder boxes(IDNO);
  CFaceVirtChnlWaveqv set;
  add(set, kA, "a", 0);
  add(set, kB, "b", 0);
  EXPECT_EQ(set.removeChnlAverage(1), 0);
  EXPECT_EQ(boxes.last(), CString("No visiable channel to make Average Virtual Channel for removal"));
  EXPECT_EQ(allSamples(set), (std::vector<Samples>{kA, kB}));

  // Not kept: the new channel is dropped, the channels are still re-referenced.
  boxes.clear();
  EXPECT_EQ(set.removeChnlAverage(0), 1);
  EXPECT_EQ(set.GetSize(), 2);
  EXPECT_EQ(samplesOf(set.channelAt(0)), combine(kA, 0.5, kB, -0.5));
  EXPECT_EQ(set.montageState, 1);
}
