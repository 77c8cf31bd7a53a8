// Spatial montages of virtual wave sets: nearest neighbours, surround and mirror references, and
// the removal of the current effect.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/tests/VirtWaveSetFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

namespace {

Sensor at(double x, double y, double z, int kind = kPrimary) { return Sensor{kind, 0, x, y, z}; }

}  // namespace

// Each channel is referenced to the mean of its k nearest participating channels; equal
// distances go to the earlier channel.
TEST(FaceVirtChnlWave2SpatialMontage, NearestNeighbours) {
  struct Channel {
    Sensor sensor;
    Samples samples;
    int shown;
  };
  struct Case {
    const char* name;
    int k;
    std::vector<Channel> channels;
    int primaryOnly;
    std::vector<Samples> expected;
  };
  const Case cases[] = {
      // slots: z1 -> z2, z3; z2 -> z1, z3; z3 -> z2, z1; z10 -> z3, z2.
      {"four on a line",
       2,
       {{at(0, 0, 1), {1, 10}, 1}, {at(0, 0, 2), {2, 20}, 1}, {at(0, 0, 3), {4, 40}, 1}, {at(0, 0, 10), {8, 80}, 1}},
       0,
       {{-2, -20}, {-0.5, -5}, {2.5, 25}, {5, 50}}},
      {"equal distances",
       2,
       {{at(0, 0, 0), {0}, 1}, {at(1, 0, 0), {2}, 1}, {at(0, 1, 0), {4}, 1}, {at(0, 0, 1), {8}, 1}},
       0,
       {{-3}, {0}, {3}, {7}}},
      {"hidden channel is no neighbour and keeps its samples",
       2,
       {{at(0, 0, 1), {1}, 1}, {at(0, 0, 1.5), {100}, 0}, {at(0, 0, 2), {2}, 1}, {at(0, 0, 3), {4}, 1}},
       0,
       {{-2}, {100}, {-0.5}, {2.5}}},
      {"primary only: a mirror is neither referenced nor a neighbour",
       2,
       {{at(0, 0, 1), {1}, 1}, {at(0, 0, 1.5, kMirror), {100}, 1}, {at(0, 0, 2), {2}, 1}, {at(0, 0, 3), {4}, 1}},
       1,
       {{-2}, {100}, {-0.5}, {2.5}}},
      {"six on a line, four neighbours",
       4,
       {{at(0, 0, 1), {1}, 1},
        {at(0, 0, 2), {2}, 1},
        {at(0, 0, 3), {4}, 1},
        {at(0, 0, 4), {8}, 1},
        {at(0, 0, 5), {16}, 1},
        {at(0, 0, 20), {32}, 1}},
       0,
       {{-6.5}, {-5.25}, {-2.75}, {2.25}, {12.25}, {24.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    set.montagePrimaryOnly = c.primaryOnly;
    for (const Channel& ch : c.channels) add(set, ch.samples, ch.sensor, ch.shown);
    EXPECT_EQ(c.k == 2 ? set.spatialMontage2neighbor() : set.spatialMontage4neighbor(), 1);
    EXPECT_EQ(allSamples(set), c.expected);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(set.montageState, c.k == 2 ? 8 : 9);
  }
}

// Too few neighbours ask, once per channel: No leaves the whole set unchanged and fails, Yes
// zeroes the channels without a full set of neighbours.
TEST(FaceVirtChnlWave2SpatialMontage, MissingNeighbours) {
  auto makeSet = [](CFaceVirtChnlWaveqv& set) {
    add(set, {1, 1}, at(0, 0, 1));
    add(set, {2, 2}, at(0, 0, 2));
    add(set, {4, 4}, at(0, 0, 3));
    add(set, {8, 8});  // no position: it has no neighbours and is nobody's
  };
  {
    testsupport::MessageBoxRecorder boxes(IDYES);
    boxes.answer(IDNO);  // the first channel already lacks its fourth neighbour
    CFaceVirtChnlWaveqv set;
    makeSet(set);
    EXPECT_EQ(set.spatialMontage4neighbor(), 0);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("No 4 close neighber?!")});
    EXPECT_EQ(allSamples(set), (std::vector<Samples>{{1, 1}, {2, 2}, {4, 4}, {8, 8}}));
    EXPECT_EQ(set.montageState, 0);
  }
  {
    testsupport::MessageBoxRecorder boxes(IDYES);
    CFaceVirtChnlWaveqv set;
    makeSet(set);
    EXPECT_EQ(set.spatialMontage2neighbor(), 1);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("No close neighber?!")});
    EXPECT_EQ(allSamples(set), (std::vector<Samples>{{-2, -2}, {-0.5, -0.5}, {2.5, 2.5}, {0, 0}}));
  }
  {
    testsupport::MessageBoxRecorder boxes(IDNO);
    CFaceVirtChnlWaveqv set;
    makeSet(set);
    EXPECT_EQ(set.spatialMontage2neighbor(), 0);  // the last channel is declined after the others
    EXPECT_EQ(allSamples(set), (std::vector<Samples>{{1, 1}, {2, 2}, {4, 4}, {8, 8}}));
  }
  {
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    makeSet(set);
    int r;
    {
      allocfail::FailNothrowAllocation fail(1);
      r = set.spatialMontage2neighbor();
    }
    EXPECT_EQ(r, 0);
    EXPECT_EQ(boxes.last(), CString("No enough memory?"));
    EXPECT_EQ(allSamples(set), (std::vector<Samples>{{1, 1}, {2, 2}, {4, 4}, {8, 8}}));
  }
}

TEST(FaceVirtChnlWave2SpatialMontage, FewerThanThreeChannelsChangeNothing) {
  const std::function<int(CFaceVirtChnlWaveqv&)> ops[] = {
      [](CFaceVirtChnlWaveqv& s) { return s.spatialMontage2neighbor(); },
      [](CFaceVirtChnlWaveqv& s) { return s.spatialMontage4neighbor(); },
      [](CFaceVirtChnlWaveqv& s) { return s.spatialMontageSurround4(); },
      [](CFaceVirtChnlWaveqv& s) { return s.spatialMontageMirror1(); },
  };
  for (const auto& op : ops) {
    testsupport::MessageBoxRecorder boxes(IDYES);
    CFaceVirtChnlWaveqv set;
    add(set, {1, 2}, Sensor{kPrimary, 1, 0, 0, 1});
    add(set, {3, 4}, Sensor{kMirror, 1, 0, 0, 2});
    EXPECT_EQ(op(set), 0);
    EXPECT_EQ(allSamples(set), (std::vector<Samples>{{1, 2}, {3, 4}}));
    EXPECT_EQ(set.montageState, 0);
  }
}

// A primary with four surround sensors subtracts their mean, even when they are hidden; the
// surround channels and channels of other kinds keep their samples.
TEST(FaceVirtChnlWave2SpatialMontage, Surround4) {
  auto makeSet = [](CFaceVirtChnlWaveqv& set) {
    add(set, {10, 10}, Sensor{kPrimary, 1});
    for (int i = 0; i < 4; ++i) add(set, {2.0 * i + 1, 2.0 * i + 2}, Sensor{kSurround, 1}, 0);
    add(set, {5, 6, 7});
    add(set, {20}, Sensor{kPrimary + 1, 2});  // three surround sensors only
    for (int i = 0; i < 3; ++i) add(set, {1}, Sensor{kSurround, 2});
  };
  {
    testsupport::MessageBoxRecorder boxes(IDYES);
    CFaceVirtChnlWaveqv set;
    makeSet(set);
    EXPECT_EQ(set.spatialMontageSurround4(), 1);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("No 4 surround virtual sensor?!")});
    const std::vector<Samples> after = allSamples(set);
    EXPECT_EQ(after[0], (Samples{6, 5}));
    EXPECT_EQ(after[4], (Samples{7, 8}));
    EXPECT_EQ(after[5], (Samples{5, 6, 7}));
    EXPECT_EQ(after[6], (Samples{0}));  // answered Yes
    EXPECT_EQ(after[7], (Samples{1}));
    EXPECT_EQ(set.montageState, 10);
  }
  {
    testsupport::MessageBoxRecorder boxes(IDNO);
    CFaceVirtChnlWaveqv set;
    makeSet(set);
    const std::vector<Samples> before = allSamples(set);
    EXPECT_EQ(set.spatialMontageSurround4(), 0);
    EXPECT_EQ(allSamples(set), before);
    EXPECT_EQ(set.montageState, 0);
  }
}

// Every channel that is not a mirror, hidden or not, is referenced to its family's mirror.
TEST(FaceVirtChnlWave2SpatialMontage, Mirror1) {
  testsupport::MessageBoxRecorder boxes(IDNO);
  CFaceVirtChnlWaveqv set;
  set.montageWeight = 2;
  add(set, {5, 5}, Sensor{kPrimary, 1}, 0);
  add(set, {1, 2}, Sensor{kMirror, 1});
  add(set, {3}, Sensor{kSurround, 2});
  add(set, {1}, Sensor{kMirror2, 2});
  add(set, {4, 4, 4}, Sensor{kPrimary, 2});
  EXPECT_EQ(set.spatialMontageMirror1(), 1);
  // The last channel's mirror is shorter: its later samples become 0.
  EXPECT_EQ(allSamples(set), (std::vector<Samples>{{9, 8}, {1, 2}, {5}, {1}, {7, 0, 0}}));
  EXPECT_EQ(set.montageState, 11);
  EXPECT_EQ(boxes.count(), 0u);

  set.reloadRawData();
  add(set, {9});  // no family
  EXPECT_EQ(set.spatialMontageMirror1(), 0);
  EXPECT_EQ(boxes.last(), CString("No mirror virtual sensor?!"));
  EXPECT_EQ(allSamples(set), (std::vector<Samples>{{5, 5}, {1, 2}, {3}, {1}, {4, 4, 4}, {9}}));
}

// The mirror amplification first, then passes that divide (focal peak) by the mean absolute
// amplitude of the counting channels: after the first pass that mean is 1, so later passes
// change nothing. Mirror and surround channels keep what the first step left them.
TEST(FaceVirtChnlWave2SpatialMontage, RemoveCurrentEffect) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv set;
  set.focalPeak = 1;
  add(set, {2, -4, 0}, Sensor{kPrimary, 1});
  add(set, {2, 4, 0}, Sensor{kMirror, 1});
  add(set, {1, 1, 0}, Sensor{kPrimary, 2});
  add(set, {-1, 3, 0}, Sensor{kMirror, 2});
  add(set, {5, 5, 5}, Sensor{kSurround, 1});
  EXPECT_EQ(set.removeCurrentEffect(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  const std::vector<Samples> after = allSamples(set);
  const Samples p = {1, -4 / 3.0, 0}, q = {1, 2 / 3.0, 0};
  for (size_t t = 0; t < 3; ++t) {
    EXPECT_NEAR(after[0][t], p[t], 1e-15);
    EXPECT_NEAR(after[2][t], q[t], 1e-15);
  }
  EXPECT_EQ(after[1], (Samples{2, 4, 0}));
  EXPECT_EQ(after[3], (Samples{-1, 3, 0}));
  EXPECT_EQ(after[4], (Samples{5 / 7.0, 5 / 9.0, 1}));  // from the mirror amplification only
  EXPECT_EQ(set.montageState, 7);

  // No counting channel shown: the mirror amplification still runs, each pass says so and
  // changes nothing more.
  CFaceVirtChnlWaveqv hidden;
  add(hidden, {1}, Sensor{kPrimary, 1}, 0);
  add(hidden, {2}, Sensor{kMirror, 1});
  add(hidden, {3}, Sensor{kSurround, 1});
  boxes.clear();
  EXPECT_EQ(hidden.removeCurrentEffect(), 1);
  const CString none("No visiable primary channel to make Average Virtual Channel for removal");
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{none, none, none}));
  EXPECT_EQ(allSamples(hidden), (std::vector<Samples>{{1 * 1 / 3.0}, {2}, {3 * 3 / 5.0}}));
  EXPECT_EQ(hidden.montageState, 11);
}

// The passes run whatever the mirror amplification did: refused below three channels, declined
// at its question, or run before zero passes.
TEST(FaceVirtChnlWave2SpatialMontage, RemoveCurrentEffectRunsItsPassesAfterTheMirrorStep) {
  struct Case {
    const char* what;
    std::vector<Samples> in;
    std::vector<int> kinds;  // 0: no sensor record
    int passes;
    std::vector<Samples> out;
    int state;
    size_t questions;  // "No mirror virtual sensor?!" answered No
  } cases[] = {
      {"one channel", {{2, -4}}, {0}, 3, {{1, -1}}, 7, 0},
      {"two channels", {{1, 2}, {3, 4}}, {0, 0}, 3, {{0.5, 2 / 3.0}, {1.5, 4 / 3.0}}, 7, 0},
      {"primary and its mirror", {{1, 2}, {3, 4}}, {kPrimary, kMirror}, 3, {{1, 1}, {3, 4}}, 7, 0},
      {"mirror question declined", {{1}, {2}, {3}}, {0, 0, 0}, 3, {{0.5}, {1}, {1.5}}, 7, 1},
      {"no passes", {{1}, {2}, {3}}, {0, 0, 0}, 0, {{1}, {2}, {3}}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes(IDNO);
    CFaceVirtChnlWaveqv set;
    set.focalPeak = 1;
    set.currentEffectPasses = c.passes;
    for (size_t i = 0; i < c.in.size(); ++i) {
      if (c.kinds[i])
        add(set, c.in[i], Sensor{c.kinds[i], 1});
      else
        add(set, c.in[i]);
    }
    EXPECT_EQ(set.removeCurrentEffect(), 1);
    EXPECT_EQ(allSamples(set), c.out);
    EXPECT_EQ(set.montageState, c.state);
    EXPECT_EQ(boxes.texts(), std::vector<CString>(c.questions, CString("No mirror virtual sensor?!")));
  }
}

// A set whose average cannot be allocated is left as it was: the mirror step has not run.
TEST(FaceVirtChnlWave2SpatialMontage, RemoveCurrentEffectWithoutMemoryChangesNothing) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv set;
  add(set, {2, -4}, Sensor{kPrimary, 1});
  add(set, {2, 4}, Sensor{kMirror, 1});
  add(set, {1, 1}, Sensor{kPrimary, 2});
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(set.removeCurrentEffect(), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Making new average virtual channel failed!?")});
  EXPECT_EQ(allSamples(set), (std::vector<Samples>{{2, -4}, {2, 4}, {1, 1}}));
  EXPECT_EQ(set.montageState, 0);
}
