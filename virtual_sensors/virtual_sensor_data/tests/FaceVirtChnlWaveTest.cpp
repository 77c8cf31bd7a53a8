/*
 * Checks the set of channel waves in memory, without any archive: defaults, index limits,
 * selection, cached sample range, latency conversion, channel moves and sorting. Helpers build
 * channels with known names, sample counts or measures, and names turns the list into strings so
 * that order and empty slots can be compared at once. Most tests run a table of cases and make a
 * fresh set or reset current for each, because the methods share current and the list. Several
 * expectations depend on the steps before them, as the cache, the selection and the last sort key
 * stay in the set between calls.
 */
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

CVirtChnlWaveqv* channel(const char* name, INT64 samples = 0, int shown = 1) {
  auto* w = new CVirtChnlWaveqv;
  w->showName = name;
  w->shown = shown;
  // Without samples addData is not called at all, so such a channel keeps whatever a new one
  // holds.
  if (samples > 0) {
    std::vector<double> v(static_cast<size_t>(samples));
    for (INT64 i = 0; i < samples; ++i) v[static_cast<size_t>(i)] = static_cast<double>(i) + 0.5;
    w->addData(samples, v.data());
  }
  return w;
}

// A set of channels "c0", "c1", ...; a null name leaves that slot empty.
void fill(CFaceVirtChnlWaveqv& set, std::initializer_list<const char*> names) {
  // Adds to what the set already has and leaves current alone, so tests set current themselves
  // afterwards.
  for (const char* n : names) set.Add(n ? channel(n) : nullptr);
}

std::vector<CString> names(const CFaceVirtChnlWave& set) {
  std::vector<CString> out;
  // An empty slot becomes "-", which keeps its position visible; no channel in these tests may
  // therefore have that name.
  for (INT_PTR i = 0; i < set.GetSize(); ++i) out.push_back(set.channelAt(i) ? set.channelAt(i)->showName : CString("-"));
  return out;
}

std::vector<CString> strings(std::initializer_list<const char*> s) {
  std::vector<CString> out;
  for (const char* c : s) out.emplace_back(c);
  return out;
}

}  // namespace

TEST(FaceVirtChnlWave, Defaults) {
  CFaceVirtChnlWaveqv set;
  EXPECT_EQ(set.getTotalSns(), 0);
  EXPECT_EQ(set.current, -1);
  EXPECT_EQ(set.setValueA, 80.0);
  EXPECT_EQ(set.setValueB, 3.0);
  EXPECT_EQ(set.sampleRate, 1.0);
  // With both caches at -1, the first getMaxSample or getMinSample has to compute its value even
  // when it is not asked to refresh.
  EXPECT_EQ(set.minSampleCache, -1);
  EXPECT_EQ(set.maxSampleCache, -1);
  EXPECT_EQ(set.amplitudeScale, 0.001);
  EXPECT_EQ(set.setName, CString("Virtual Channels"));
  EXPECT_EQ(set.montageWeight, 1.0);
  EXPECT_EQ(set.montageVisibleOnly, 1);
  EXPECT_EQ(set.montageExcludeAverage, 1);
  EXPECT_EQ(set.montagePrimaryOnly, 0);
  EXPECT_EQ(set.currentEffectPasses, 3);
  EXPECT_EQ(set.redrawNeeded, 1);
  EXPECT_EQ(set.grpTwoColumn, 1);
  EXPECT_EQ(set.busy, 0);
  EXPECT_EQ(set.managerDlg, nullptr);
  for (const CMarkerManagerqv& m : set.markerManagers) EXPECT_EQ(m.getTotalMarkqv(), 0);
}

// -1 means current (and current -1 the first channel); other indexes are limited into the list.
TEST(FaceVirtChnlWave, GettersLimitTheIndex) {
  CFaceVirtChnlWaveqv empty;
  EXPECT_EQ(empty.getVirtChnlWaveqv(-1), nullptr);
  EXPECT_EQ(empty.getVirtChnlWaveData(0), nullptr);
  EXPECT_EQ(empty.getChannelName(0), CString());

  CFaceVirtChnlWaveqv set;
  fill(set, {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"});
  struct Case {
    INT64 current;
    INT64 index;
    int expected;
  } cases[] = {{-1, -1, 0}, {4, -1, 4}, {-1, 50, 9}, {-1, -7, 0}, {2, 3, 3}, {99, -1, 9}};
  // Only -1 stands for current; -7 is limited to 0 whatever current is. A current of 99 is itself
  // limited, giving slot 9 of ten.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " " << c.index);
    set.current = c.current;
    EXPECT_EQ(set.getVirtChnlWaveqv(c.index), set.channelAt(c.expected));
    EXPECT_EQ(set.getChannelName(c.index), set.channelAt(c.expected)->showName);
    // The limit applies to the lookup only, so even an invalid current such as 99 stays as it was.
    EXPECT_EQ(set.current, c.current);
  }

  CFaceVirtChnlWaveqv holes;
  holes.Add(channel("a", 3));
  holes.Add(nullptr);
  // Indexes count slots, not channels: slot 1 is empty and gives null instead of moving on to a
  // neighbour.
  EXPECT_EQ(holes.getVirtChnlWaveqv(1), nullptr);
  EXPECT_EQ(holes.getChannelName(1), CString());
  EXPECT_EQ(holes.getVirtChnlWaveData(1), nullptr);
  EXPECT_EQ(holes.getVirtChnlWaveData(0), holes.channelAt(0)->samples);
}

TEST(FaceVirtChnlWave, CurrentAndSlotMaintenance) {
  CFaceVirtChnlWaveqv set;
  // Without slots there is no valid index, so current becomes -1 whatever was asked for.
  EXPECT_EQ(set.setCurrent(3), -1);
  set.current = 5;
  // The return value is the number of slots, not the corrected index; that one is read from
  // current.
  EXPECT_EQ(set.checkCurrentID(), 0);
  EXPECT_EQ(set.current, -1);

  fill(set, {"a", nullptr, "b"});
  struct Case {
    INT64 current;
    int index;
    int expected;
  } cases[] = {{0, 1, 1}, {0, 7, 2}, {0, -4, 0}, {1, -1, 1}, {9, -1, 2}};
  // Here -1 keeps current, after limiting it: 9 becomes 2. An empty slot is a valid choice, as the
  // first case shows with slot 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " " << c.index);
    set.current = c.current;
    EXPECT_EQ(set.setCurrent(c.index), c.expected);
    EXPECT_EQ(set.current, c.expected);
  }
  set.current = 8;
  // Three slots, the empty one included, so 8 is limited to 2.
  EXPECT_EQ(set.checkCurrentID(), 3);
  EXPECT_EQ(set.current, 2);

  // Drops the empty slot and returns the number of channels that remain.
  EXPECT_EQ(set.checkVirtChnl(), 2);
  EXPECT_EQ(names(set), strings({"a", "b"}));
  // Index 2 now lies behind the last of two channels, so code that uses current directly has to
  // call checkCurrentID first.
  EXPECT_EQ(set.current, 2);  // not adjusted

  EXPECT_EQ(set.cleanVirtSnsWav(), 1);
  EXPECT_EQ(set.getTotalSns(), 0);
  EXPECT_EQ(set.current, -1);
}

TEST(FaceVirtChnlWave, Selection) {
  CFaceVirtChnlWaveqv set;
  // Values other than 0, to show that getSelect writes both outputs even for an empty set.
  INT64 start = 5;
  INT64 end = 6;
  EXPECT_EQ(set.getSelect(start, end), 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(set.setSelect(1, 2), 0);

  set.Add(channel("short", 20));
  set.Add(channel("long", 100));
  set.current = 1;
  struct Case {
    INT64 a, b, start, end;
  } cases[] = {{30, 10, 10, 10}, {10, 500, 10, 99}, {-5, -2, 0, 0}, {200, 300, 99, 99}, {0, 99, 0, 99}};
  // Both bounds are limited to the current channel's 0 to 99, and a start behind the end is pulled
  // down to it: 30 and 10 give 10 and 10, without a swap.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
    ASSERT_EQ(set.setSelect(c.a, c.b), 1);
    EXPECT_EQ(set.selectStart, c.start);
    EXPECT_EQ(set.selectEnd, c.end);
  }
  ASSERT_EQ(set.setSelect(10, 500), 1);
  // Both ends count: 99 - 10 + 1 = 90.
  EXPECT_EQ(set.getSelect(start, end), 90);
  EXPECT_EQ(start, 10);
  EXPECT_EQ(end, 99);

  set.current = -1;  // limited to the first channel, of 20 samples
  ASSERT_EQ(set.setSelect(10, 500), 1);
  EXPECT_EQ(set.selectEnd, 19);

  set.Add(nullptr);
  set.current = 7;  // the last slot, which is empty
  set.selectStart = 3;
  // A refused call keeps the old selection, as the 3 set above shows.
  EXPECT_EQ(set.setSelect(1, 2), 0);
  EXPECT_EQ(set.selectStart, 3);

  // Bounds as a damaged archive may leave them: the count saturates.
  set.selectStart = std::numeric_limits<INT64>::min();
  set.selectEnd = std::numeric_limits<INT64>::max();
  // The full 64-bit span does not fit the int result, and the plain difference would overflow, so
  // the largest int comes back; with the bounds swapped, the smallest.
  EXPECT_EQ(set.getSelect(start, end), std::numeric_limits<int>::max());
  std::swap(set.selectStart, set.selectEnd);
  EXPECT_EQ(set.getSelect(start, end), std::numeric_limits<int>::min());
}

TEST(FaceVirtChnlWave, SampleRangeIsCachedUntilRefreshed) {
  CFaceVirtChnlWaveqv set;
  // No channels give 0 here, not the -1 of an unfilled cache.
  EXPECT_EQ(set.getMaxSample(0), 0);
  EXPECT_EQ(set.getMinSample(0), 0);
  EXPECT_EQ(set.updateSampleRange(), 0);

  CFaceVirtChnlWaveqv filled;
  filled.Add(channel("a", 40));
  filled.Add(nullptr);
  filled.Add(channel("b", 15));
  filled.Add(channel("c", 70));
  EXPECT_EQ(filled.getMaxSample(0), 70);
  // The empty slot is skipped; counted as length 0, it would make the minimum 0 instead of 15.
  EXPECT_EQ(filled.getMinSample(0), 15);
  filled.channelAt(2)->addData(3, std::vector<double>{1, 2, 3}.data());
  EXPECT_EQ(filled.getMinSample(0), 15);  // cached
  // A nonzero argument forces a new search, which finds the 3 samples just put into "b".
  EXPECT_EQ(filled.getMinSample(1), 3);
  filled.channelAt(3)->addData(2, std::vector<double>{1, 2}.data());
  EXPECT_EQ(filled.getMaxSample(0), 70);
  // Refreshes both caches and returns their difference. The lengths are now 40, 3 and 2, so the
  // range is 38.
  EXPECT_EQ(filled.updateSampleRange(), 40 - 2);
  EXPECT_EQ(filled.maxSampleCache, 40);
  EXPECT_EQ(filled.minSampleCache, 2);
}

TEST(FaceVirtChnlWave, LatencyConversion) {
  struct Case {
    double rate, start;
    INT64 sample;
    double seconds;
    double latency;
    INT64 point;
  } cases[] = {
      {1000, -0.2, 500, 0.3, 0.3, 500},
      {0, -0.2, 500, 0.3, 0, 0},
      {-10, 0, 500, 0.3, 0, 0},
      {250, 0.5, 25, 0.25, 0.6, -62},  // -62.5 truncated toward zero
      {200, 0, 0, 0.0074, 0, 1},  // truncated toward zero
  };
  // Latency is sample / rate + start, as in 25 / 250 + 0.5 = 0.6, and the way back is (seconds -
  // start) * rate, as in (0.25 - 0.5) * 250 = -62.5. A rate of 0 or less gives 0 both ways.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " " << c.start);
    CFaceVirtChnlWaveqv set;
    set.sampleRate = c.rate;
    set.startTime = c.start;
    EXPECT_NEAR(set.getLatency4PtSecond(c.sample), c.latency, 1e-12);
    EXPECT_EQ(set.getDataPt4LatencySecond(c.seconds), c.point);
  }
  // A latency no recording reaches, or not a number, gives a limit or 0 instead of an overflow.
  CFaceVirtChnlWaveqv set;
  set.sampleRate = 1e300;
  // The product 1e310 is beyond the range of double and becomes infinite, which must be caught
  // before the conversion to an integer.
  EXPECT_EQ(set.getDataPt4LatencySecond(1e10), std::numeric_limits<INT64>::max());
  EXPECT_EQ(set.getDataPt4LatencySecond(-1e10), std::numeric_limits<INT64>::min());
  EXPECT_EQ(set.getDataPt4LatencySecond(std::nan("")), 0);
}

TEST(FaceVirtChnlWave, LongestShownName) {
  CFaceVirtChnlWaveqv set;
  EXPECT_EQ(set.getLongestChannelName(), CString("Non"));
  set.Add(channel("abc"));
  set.Add(channel("hidden-longest", 0, 0));
  // "Non" is also the name to beat: "abc" has the same length and does not replace it, and the
  // hidden channel does not count.
  EXPECT_EQ(set.getLongestChannelName(), CString("Non"));
  set.Add(nullptr);
  set.Add(channel("abcd"));
  set.Add(channel("first"));
  set.Add(channel("later"));
  // Only a strictly longer name wins, so "first" stays ahead of the equally long "later".
  EXPECT_EQ(set.getLongestChannelName(), CString("first"));
}

TEST(FaceVirtChnlWave, FilterParametersOnARange) {
  CFaceVirtChnlWaveqv set;
  fill(set, {"a", nullptr, "c", "d"});
  // The last two arguments are the first and last slot, both included and limited to the list: -3
  // to 2 becomes 0 to 2, passing over the empty slot 1.
  EXPECT_EQ(set.setFilterParam(1.5, 2.5, -3, 2), 1);
  // Limited to slot 3 alone, so the values set on slots 0 and 2 must stay.
  EXPECT_EQ(set.setFilterParam(7.5, 8.5, 3, 40), 1);
  EXPECT_EQ(set.channelAt(0)->filterParam1, 1.5);
  EXPECT_EQ(set.channelAt(2)->filterParam2, 2.5);
  EXPECT_EQ(set.channelAt(3)->filterParam1, 7.5);
  EXPECT_EQ(set.channelAt(3)->filterParam2, 8.5);
}

TEST(FaceVirtChnlWave, WorkChannelRules) {
  struct Case {
    int visibleOnly, excludeAverage, primaryOnly;
    int shown;
    bool montage;
    int kind;  // -1: no sensor record
    int expected;
  } cases[] = {
      {1, 1, 0, 1, false, -1, 1}, {1, 1, 0, 0, false, -1, 0}, {0, 1, 0, 0, false, -1, 1},
      {1, 1, 0, 1, true, -1, 0},  {1, 0, 0, 1, true, -1, 1},  {1, 1, 1, 1, false, -1, 1},
      {1, 1, 1, 1, false, 5, 1},  {1, 1, 1, 1, false, 7, 0},  {1, 1, 1, 1, false, 0, 0},
      {1, 1, 0, 1, false, 9, 1},
  };
  // Each rule rejects on its own: hidden under visibleOnly, a montage under excludeAverage, and
  // under primaryOnly a sensor record of kind 7 or 0. Kind 5 passes, and so does a channel without
  // a sensor record.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.visibleOnly << c.excludeAverage << c.primaryOnly << " shown " << c.shown
                                    << " montage " << c.montage << " kind " << c.kind);
    CFaceVirtChnlWaveqv set;
    set.montageVisibleOnly = c.visibleOnly;
    set.montageExcludeAverage = c.excludeAverage;
    set.montagePrimaryOnly = c.primaryOnly;
    CVirtChnlWaveqv w;
    w.shown = c.shown;
    if (c.montage) w.montage = new ChnlMontage;
    if (c.kind >= 0) {
      CVirtSnsParamqv p;
      p.kind = c.kind;
      w.setVirtSnsParamqv(&p);
    }
    EXPECT_EQ(set.isWorkVirtSns(&w), c.expected);
  }
  CFaceVirtChnlWaveqv set;
  EXPECT_EQ(set.isWorkVirtSns(nullptr), 0);
}

TEST(FaceVirtChnlWave, MoveCurrentChannel) {
  struct Case {
    INT64 current;
    int newIndex;
    int result;
    INT64 currentAfter;
    std::vector<CString> order;
    const char* message;
  } cases[] = {
      {3, 0, 0, 0, strings({"d", "a", "b", "c", "e"}), nullptr},
      {3, -4, -4, -4, strings({"d", "a", "b", "c", "e"}), nullptr},
      {1, 9, 9, 9, strings({"a", "c", "d", "e", "b"}), nullptr},
      {1, 5, 5, 5, strings({"a", "c", "d", "e", "b"}), nullptr},
      {0, 3, 3, 3, strings({"b", "c", "d", "a", "e"}), nullptr},
      {4, 1, 1, 1, strings({"a", "e", "b", "c", "d"}), nullptr},
      {2, 2, 0, 2, strings({"a", "b", "c", "d", "e"}), "New ID equal to the old one!?"},
      {7, 1, 0, 0, strings({"a", "b", "c", "d", "e"}), "Current ID error, correcting!?"},
      {-1, 1, 0, 0, strings({"a", "b", "c", "d", "e"}), "Current ID error, correcting!?"},
  };
  // The new index counts after the channel is taken out: moving slot 0 to 3 gives b, c, d, a, e. A
  // target outside the list puts the channel at the nearest end, yet is returned and kept in
  // current unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.newIndex);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    fill(set, {"a", "b", "c", "d", "e"});
    set.current = c.current;
    // Left null when a message is expected, because current may then be 7 or -1, which is no slot.
    CVirtChnlWaveqv* moved = c.message ? nullptr : set.channelAt(static_cast<INT_PTR>(c.current));
    EXPECT_EQ(set.moveCurrent2VsID(c.newIndex), c.result);
    EXPECT_EQ(set.current, c.currentAfter);
    EXPECT_EQ(names(set), c.order);
    if (moved) {
      // After a move to 9, current is 9; the getter limits it to slot 4, where the channel now is.
      EXPECT_EQ(set.getVirtChnlWaveqv(-1), moved);  // the getters find the moved channel
    }
    if (c.message) {
      // An invalid current is set to 0 and nothing moves, so the caller has to ask again for the
      // move.
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv one;
  fill(one, {"a"});
  one.current = 4;
  // With a single channel there is nothing to move: the call returns before it checks current, so
  // 4 stays and no message appears.
  EXPECT_EQ(one.moveCurrent2VsID(0), 0);
  EXPECT_EQ(one.current, 4);
  EXPECT_EQ(boxes.count(), 0u);
}

namespace {

// Channels named after their measures, so the order after a sort reads directly.
void addMeasured(CFaceVirtChnlWaveqv& set, const char* name, double kurtosis, double skewness, double sd, double rms,
                 double absMax) {
  CVirtChnlWaveqv* w = channel(name);
  w->waveParam.kurtosis = kurtosis;
  w->waveParam.skewness = skewness;
  w->waveParam.standardDeviation = sd;
  w->waveParam.rms = rms;
  w->waveParam.absTriple[2] = absMax;
  // Runs opposite to kurtosis, so sorting key 0 by variance would give q, r, p, s instead of s, p,
  // r, q.
  w->waveParam.variance = -kurtosis;  // never a sort measure
  set.Add(w);
}

// Chosen so that the five measures give five different orders; a key that reads the wrong measure
// therefore fails. The empty slot tests its removal by the sort.
void measuredSet(CFaceVirtChnlWaveqv& set) {
  addMeasured(set, "p", 3, 40, 0.5, 7, -1);
  set.Add(nullptr);
  addMeasured(set, "q", 1, 10, 0.9, 9, 5);
  addMeasured(set, "r", 2, 30, 0.1, 8, 3);
  addMeasured(set, "s", 5, 20, 0.3, 6, 4);
}

}  // namespace

TEST(FaceVirtChnlWave, SortLargestFirstByKey) {
  struct Case {
    int key;
    std::vector<CString> order;
  } cases[] = {
      {0, strings({"s", "p", "r", "q"})}, {1, strings({"p", "r", "s", "q"})}, {2, strings({"q", "p", "s", "r"})},
      {3, strings({"q", "r", "p", "s"})}, {4, strings({"q", "s", "r", "p"})}, {17, strings({"s", "p", "r", "q"})},
  };
  // Keys 0 to 4 stand for kurtosis, skewness, standardDeviation, rms and absTriple[2]. The unknown
  // key 17 sorts like 0 but is stored as 17.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CFaceVirtChnlWaveqv set;
    measuredSet(set);
    set.current = 4;
    EXPECT_EQ(set.sorter.sort(&set, c.key), 1);
    EXPECT_EQ(names(set), c.order);
    EXPECT_EQ(set.sortKey, c.key);
    // The sort removes the empty slot and leaves four channels, but current keeps its number 4: it
    // neither follows its channel nor gets limited.
    EXPECT_EQ(set.current, 4);
  }
}

TEST(FaceVirtChnlWave, SortRepeatsTheLastKeyAndNeedsTwoSlots) {
  CFaceVirtChnlWaveqv set;
  measuredSet(set);
  ASSERT_EQ(set.shortVs(3), 1);
  // The first sort by rms gave q, r, p, s, which puts "p" at index 2.
  set.channelAt(2)->waveParam.rms = 100;  // "p", now largest by rms
  // A key of -1 means the stored one, so the new rms of 100 takes effect and sortKey stays 3.
  EXPECT_EQ(set.shortVs(-1), 1);
  EXPECT_EQ(set.sortKey, 3);
  EXPECT_EQ(names(set), strings({"p", "q", "r", "s"}));

  CFaceVirtChnlWaveqv one;
  addMeasured(one, "only", 1, 1, 1, 1, 1);
  // One slot cannot be sorted, so the result is 0, but the key is remembered all the same.
  EXPECT_EQ(one.shortVs(2), 0);
  EXPECT_EQ(one.sortKey, 2);
  EXPECT_EQ(one.getTotalSns(), 1);
  EXPECT_EQ(one.sorter.sort(nullptr, 1), 0);
}

// Equal and reversed measures over many channels: the result is ordered and nothing is lost.
TEST(FaceVirtChnlWave, SortManyChannels) {
  CFaceVirtChnlWaveqv set;
  const int n = 3000;
  for (int i = 0; i < n; ++i) {
    auto* w = new CVirtChnlWaveqv;
    // The first 1500 channels tie at 1, and the rest fall from 1500 to 1, so the larger values
    // must pass a long run of equal ones.
    w->waveParam.rms = i < n / 2 ? 1.0 : static_cast<double>(n - i);
    w->listRow = i;
    set.Add(w);
  }
  ASSERT_EQ(set.shortVs(3), 1);
  ASSERT_EQ(set.getTotalSns(), n);
  std::vector<bool> seen(n, false);
  for (int i = 0; i < n; ++i) {
    // listRow holds the original position. With the total still n and every position seen, each
    // channel is there exactly once.
    seen[static_cast<size_t>(set.channelAt(i)->listRow)] = true;
    if (i > 0) {
      EXPECT_GE(set.channelAt(i - 1)->waveParam.rms, set.channelAt(i)->waveParam.rms);
    }
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
}

TEST(FaceVirtChnlWave, SortWithoutMemoryChangesNothing) {
  CFaceVirtChnlWaveqv set;
  measuredSet(set);
  // Created after the set is filled, so that the allocation it fails belongs to the sort.
  allocfail::FailNothrowAllocation fail;
  EXPECT_EQ(set.shortVs(3), 0);
  EXPECT_TRUE(fail.happened());
  // The "-" is still in place, so the empty slot must not be removed before the memory for the
  // sort is there.
  EXPECT_EQ(names(set), strings({"p", "-", "q", "r", "s"}));
}
