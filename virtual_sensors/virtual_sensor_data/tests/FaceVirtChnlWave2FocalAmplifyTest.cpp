// Focal amplification of virtual wave sets: the focal rule against the channel average, chosen
// channels, mirror and surround sensors, and the RMS normalisation.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/tests/VirtWaveSetFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vsfix::add;
using vsfix::allSamples;
using vsfix::Samples;
using vsfix::samplesOf;
using vsfix::Sensor;
using vsfix::kMirror;
using vsfix::kMirror2;
using vsfix::kPrimary;
using vsfix::kSurround;

TEST(FaceVirtChnlWave2FocalAmplify, FocalRule) {
  struct Case {
    double x, a;
    int peak;
    double expected;
  } cases[] = {{2, 4, 0, 1}, {2, 4, 1, 0.5}, {-3, 2, 0, -4.5}, {-3, 2, 1, -1.5}, {-3, 0, 1, -9}, {5, -1, 0, 25}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CFaceVirtChnlWave2FocalAmplify::focalRule(c.x, c.a, c.peak), c.expected) << c.x << " " << c.a << " " << c.peak;
  }
}

// A channel sample 2 against its mirror's -2 gives 1 (peak off) or 0.5 (on); two zeros give 0.
// The mirror channels keep their samples; samples past a shorter mirror become 0.
TEST(FaceVirtChnlWave2FocalAmplify, MirrorAmplification) {
  struct Case {
    int peakArgument, storedPeak;
    Samples p, q;
    int peakAfter;
  } cases[] = {
      {0, 1, {1, 0, 2.25}, {0.25, 0}, 0},
      {1, 0, {0.5, 0, 0.75}, {0.25, 0}, 1},
      {-1, 1, {0.5, 0, 0.75}, {0.25, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peakArgument);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    set.focalPeak = c.storedPeak;
    add(set, {2, 0, 3}, Sensor{kPrimary, 1}, 0);  // hidden channels take part too
    add(set, {-2, 0, -1}, Sensor{kMirror, 1});
    add(set, {1, -4}, Sensor{kPrimary, 2});
    add(set, {3}, Sensor{kMirror2, 2});
    EXPECT_EQ(set.amplifierMirrorVsc(c.peakArgument), 1);
    EXPECT_EQ(allSamples(set), (std::vector<Samples>{c.p, {-2, 0, -1}, c.q, {3}}));
    EXPECT_EQ(set.focalPeak, c.peakAfter);
    EXPECT_EQ(set.montageState, 11);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

// A channel without a mirror (or surround) asks; Yes zeroes it, No leaves the whole set as it
// was and fails, as does a temporary that cannot be made or a set of fewer than 3 channels.
TEST(FaceVirtChnlWave2FocalAmplify, MissingReferencesAndFailures) {
  for (int surround = 0; surround < 2; ++surround) {
    SCOPED_TRACE(surround ? "surround" : "mirror");
    const CString question(surround ? "No surround virtual sensor?!" : "No mirror virtual sensor?!");
    auto makeSet = [&](CFaceVirtChnlWaveqv& set) {
      add(set, {2, 2}, Sensor{kPrimary, 1});
      add(set, {-2, 1}, Sensor{surround ? kSurround : kMirror, 1});
      add(set, {5, 6});  // no sensor record: no family
    };
    auto run = [&](CFaceVirtChnlWaveqv& set) { return surround ? set.amplifierSurroundVsc(1) : set.amplifierMirrorVsc(1); };
    {
      testsupport::MessageBoxRecorder boxes;
      boxes.answer(IDNO);
      CFaceVirtChnlWaveqv set;
      makeSet(set);
      EXPECT_EQ(run(set), 0);
      EXPECT_EQ(boxes.texts(), std::vector<CString>{question});
      EXPECT_EQ(allSamples(set), (std::vector<Samples>{{2, 2}, {-2, 1}, {5, 6}}));
      EXPECT_EQ(set.montageState, 0);
      EXPECT_EQ(set.focalPeak, 0);
    }
    {
      testsupport::MessageBoxRecorder boxes;
      boxes.answer(IDYES);
      CFaceVirtChnlWaveqv set;
      makeSet(set);
      EXPECT_EQ(run(set), 1);
      // 2 / (2 + 2) and 2 / (1 + 2) (the surround mean of one sensor is its own value).
      EXPECT_EQ(allSamples(set), (std::vector<Samples>{{0.5, 2 / 3.0}, {-2, 1}, {0, 0}}));
    }
    {
      testsupport::MessageBoxRecorder boxes;
      CFaceVirtChnlWaveqv set;
      makeSet(set);
      int r;
      {
        allocfail::FailNothrowAllocation fail(0);
        r = run(set);
      }
      EXPECT_EQ(r, 0);
      EXPECT_EQ(boxes.last(), CString("No enough memory?"));
      EXPECT_EQ(allSamples(set), (std::vector<Samples>{{2, 2}, {-2, 1}, {5, 6}}));
    }
    CFaceVirtChnlWaveqv two;
    add(two, {2}, Sensor{kPrimary, 1});
    add(two, {-2}, Sensor{surround ? kSurround : kMirror, 1});
    EXPECT_EQ(run(two), 0);
    EXPECT_EQ(allSamples(two), (std::vector<Samples>{{2}, {-2}}));
  }
}

// a = mean |s| over at most six surround sensors of the family + |x|.
TEST(FaceVirtChnlWave2FocalAmplify, SurroundAmplification) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv set;
  add(set, {3, 2}, Sensor{kPrimary, 1});
  add(set, {1, 0}, Sensor{kSurround, 1}, 0);
  add(set, {-3, 0}, Sensor{kSurround, 1});
  add(set, {7}, Sensor{kPrimary, 2});
  for (int s = 1; s <= 7; ++s) add(set, {static_cast<double>(-s), 1}, Sensor{kSurround, 2});
  EXPECT_EQ(set.amplifierSurroundVsc(1), 1);
  EXPECT_EQ(samplesOf(set.channelAt(0)), (Samples{0.6, 1}));   // 3 / ((1 + 3) / 2 + 3), 2 / (0 + 2)
  EXPECT_EQ(samplesOf(set.channelAt(3)), (Samples{7 / 10.5}));  // the seventh surround is not used
  EXPECT_EQ(samplesOf(set.channelAt(2)), (Samples{-3, 0}));
  EXPECT_EQ(set.focalPeak, 0);  // the surround variant does not store its rule
  EXPECT_EQ(set.montageState, 11);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FaceVirtChnlWave2FocalAmplify, TemporalNormalize) {
  CFaceVirtChnlWaveqv set;
  add(set, {3, -3, 3, -3});
  add(set, {0, 0, 0});
  add(set, {4, 0}, "hidden", 0);
  set.Add(nullptr);
  EXPECT_EQ(set.temporalNormalize(), 1);
  EXPECT_EQ(allSamples(set), (std::vector<Samples>{{1, -1, 1, -1}, {0, 0, 0}, {4, 0}, {}}));
  set.montageVisibleOnly = 0;
  EXPECT_EQ(set.temporalNormalize(), 1);
  EXPECT_EQ(samplesOf(set.channelAt(2)), (Samples{4 / std::sqrt(8.0), 0}));
  EXPECT_EQ(set.montageState, 0);
  CFaceVirtChnlWaveqv empty;
  EXPECT_EQ(empty.temporalNormalize(), 1);
}

// The average of |x| is kept in an average channel only when asked for; every other channel,
// shown or not, gets the focal rule against it.
TEST(FaceVirtChnlWave2FocalAmplify, AmplifyByChannelAverage) {
  struct Case {
    const char* name;
    int noQuestion, keep, answer;
    size_t questions;
    bool appended;
  } cases[] = {
      {"no question, not kept", 1, 0, IDYES, 0, false},
      {"no question, kept by the setting", 1, 1, IDNO, 0, true},
      {"asked, Yes", 0, 0, IDYES, 1, true},
      {"asked, No", 0, 0, IDNO, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes(c.answer);
    CFaceVirtChnlWaveqv set;
    set.keepAverageChannel = c.keep;
    add(set, {2, -4});
    add(set, {-2, 0});
    add(set, {6, 6, 6}, "hidden", 0);
    EXPECT_EQ(set.amplifyChnlAverage(-1, c.noQuestion, -1), 1);
    EXPECT_EQ(boxes.count(), c.questions);
    if (c.questions) {
      EXPECT_EQ(boxes.last(), CString("Add the amplifying data as a channel?"));
    }
    ASSERT_EQ(set.GetSize(), c.appended ? 4 : 3);
    // avg = {2, 2, 0}: x |x| / 2, and x |x| where the average is 0.
    EXPECT_EQ(samplesOf(set.channelAt(0)), (Samples{2, -8}));
    EXPECT_EQ(samplesOf(set.channelAt(1)), (Samples{-2, 0}));
    EXPECT_EQ(samplesOf(set.channelAt(2)), (Samples{18, 18, 36}));
    if (c.appended) {
      EXPECT_EQ(samplesOf(set.channelAt(3)), (Samples{2, 2, 0}));
      EXPECT_EQ(set.channelAt(3)->showName, CString("Average2 visible VC"));
      EXPECT_NE(set.channelAt(3)->montage, nullptr);
    }
    EXPECT_EQ(set.montageState, 7);
  }
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv hidden;
  add(hidden, {1}, "a", 0);
  EXPECT_EQ(hidden.amplifyChnlAverage(1, 1, 0), 0);
  EXPECT_EQ(boxes.last(), CString("No visiable channel to make Average Virtual Channel for removal"));
  EXPECT_EQ(samplesOf(hidden.channelAt(0)), (Samples{1}));
}

TEST(FaceVirtChnlWave2FocalAmplify, AmplifyByChosenChannels) {
  auto makeSet = [](CFaceVirtChnlWaveqv& set) {
    add(set, {4}, Sensor{kPrimary, 1});
    add(set, {100}, Sensor{kMirror, 1});
    add(set, {100}, Sensor{kSurround, 1});
    add(set, {2});
  };
  {
    CFaceVirtChnlWaveqv set;
    makeSet(set);
    EXPECT_EQ(set.amplifyChnlPrimaryAverage(-1, 1, 1, 1), 1);  // a = (4 + 2) / 2
    EXPECT_EQ(allSamples(set), (std::vector<Samples>{{4 / 3.0}, {100}, {100}, {2 / 3.0}}));
    EXPECT_EQ(set.focalPeak, 1);
    EXPECT_EQ(set.montageState, 7);
    EXPECT_EQ(set.GetSize(), 4);  // the average never joins the set
  }
  {
    CFaceVirtChnlWaveqv set;
    makeSet(set);
    EXPECT_EQ(set.amplifyChnlPrimaryAverage(-1, 0, 1, 1), 1);  // a = (4 + 100 + 2) / 3
    EXPECT_EQ(allSamples(set), (std::vector<Samples>{{4 / (106 / 3.0)}, {100 / (106 / 3.0)}, {100}, {2 / (106 / 3.0)}}));
  }
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv hidden;
  add(hidden, {1}, "a", 0);
  add(hidden, {2}, "b", 0);
  EXPECT_EQ(hidden.amplifyChnlPrimaryAverage(1, 1, 1, -1), 0);
  EXPECT_EQ(boxes.last(), CString("No visiable primary channel to make Average Virtual Channel for removal"));
  EXPECT_EQ(allSamples(hidden), (std::vector<Samples>{{1}, {2}}));
  EXPECT_EQ(hidden.montageState, 0);
}

// An existing average channel is reused without a question: it takes no part in the average,
// is not amplified, and holds the new average afterwards (working and raw samples) even when it
// is not kept under a new name.
TEST(FaceVirtChnlWave2FocalAmplify, ReusesTheAverageChannel) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv set;
  add(set, {2, 6});
  CVirtChnlWaveqv* avg = add(set, {100, 100, 100}, "old average");
  avg->montage = new ChnlMontage;
  add(set, {-2, 2});
  EXPECT_EQ(set.amplifyChnlAverage(0, 1, 1), 1);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(set.GetSize(), 3);
  EXPECT_EQ(samplesOf(set.channelAt(0)), (Samples{1, 1.5}));
  EXPECT_EQ(samplesOf(set.channelAt(2)), (Samples{-1, 0.5}));
  // Sized to the longest channel of the set, itself included.
  EXPECT_EQ(samplesOf(avg), (Samples{2, 4, 0}));
  EXPECT_EQ(vsfix::rawOf(avg), (Samples{2, 4, 0}));
  EXPECT_EQ(avg->showName, CString("old average"));
  EXPECT_EQ(set.montageVisibleOnly, 0);
  EXPECT_EQ(set.focalPeak, 1);
}
