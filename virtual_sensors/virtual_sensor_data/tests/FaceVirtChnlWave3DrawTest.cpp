// Show selection and measurements of virtual wave sets.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/tests/VirtWaveSetFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using vsfix::add;
using vsfix::Samples;
using vsfix::Sensor;

namespace {

std::vector<int> shownFlags(const CFaceVirtChnlWave& set) {
  std::vector<int> out;
  for (INT_PTR i = 0; i < set.GetSize(); ++i) out.push_back(set.channelAt(i) ? set.channelAt(i)->shown : -1);
  return out;
}

}  // namespace

// One channel of each kind (primary, SEEG-extended, both mirror kinds, surround, none), all
// shown or all hidden before the operation.
TEST(FaceVirtChnlWave3Draw, ShowAndHideByKind) {
  struct Case {
    const char* name;
    int shownBefore;
    std::function<int(CFaceVirtChnlWaveqv&)> run;
    std::vector<int> after;
  };
  const Case cases[] = {
      // Hiding "mirror" hides every channel that is not a mirror one.
      {"hide mirror", 1, [](CFaceVirtChnlWaveqv& s) { return s.HideMirrorChannels(); }, {0, 0, 1, 1, 0, 0, -1}},
      {"hide mirror, hidden", 0, [](CFaceVirtChnlWaveqv& s) { return s.HideMirrorChannels(); }, {0, 0, 0, 0, 0, 0, -1}},
      {"hide surround", 1, [](CFaceVirtChnlWaveqv& s) { return s.HideSurroundChannels(); }, {1, 1, 1, 1, 0, 1, -1}},
      {"hide SEEG", 1, [](CFaceVirtChnlWaveqv& s) { return s.HideSeegExtendChannels(); }, {1, 0, 1, 1, 1, 1, -1}},
      {"show primary", 0, [](CFaceVirtChnlWaveqv& s) { return s.showAllPrimaryChannels(); }, {1, 0, 0, 0, 0, 0, -1}},
      {"show secondary", 0, [](CFaceVirtChnlWaveqv& s) { return s.showAllSecondaryChannels(); }, {0, 1, 1, 1, 1, 1, -1}},
      {"show all", 0, [](CFaceVirtChnlWaveqv& s) { return s.showAllChannels(1); }, {1, 1, 1, 1, 1, 1, -1}},
      {"hide all", 1, [](CFaceVirtChnlWaveqv& s) { return s.showAllChannels(0); }, {0, 0, 0, 0, 0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFaceVirtChnlWaveqv set;
    for (int kind : {CVirtSnsParam::kindPrimaryLast, CVirtSnsParam::kindSeegExtended, CVirtSnsParam::kindMirror,
                     CVirtSnsParam::kindMirrorLast, CVirtSnsParam::kindSurround}) {
      add(set, {1}, Sensor{kind}, c.shownBefore);
    }
    add(set, {1}, "none", c.shownBefore);
    set.Add(nullptr);
    EXPECT_EQ(c.run(set), 1);
    EXPECT_EQ(shownFlags(set), c.after);
    EXPECT_EQ(set.getNumShowSns(), std::count(c.after.begin(), c.after.end(), 1));
  }
}

TEST(FaceVirtChnlWave3Draw, ShowChannelByName) {
  CFaceVirtChnlWaveqv set;
  EXPECT_EQ(set.getNumShowSns(), 0);
  add(set, {1}, "VS1");
  add(set, {1}, "VS2", 0);
  add(set, {1}, "VS1");
  set.current = 1;
  EXPECT_EQ(set.showChannel("vs1"), 1);  // names compare case-sensitively
  EXPECT_EQ(set.current, 1);
  EXPECT_EQ(set.showChannel("nobody"), 1);
  EXPECT_EQ(set.current, 1);
  EXPECT_EQ(set.showChannel("VS1"), 1);
  EXPECT_EQ(set.current, 2);  // the last match
}

// Across channels at the selection start: each shown channel gives one sample.
TEST(FaceVirtChnlWave6Measure, ValuesAtTheSelection) {
  CFaceVirtChnlWaveqv set;
  set.setName = "Set A";
  add(set, {0, 1, 5}, "L1");
  add(set, {9, 2}, "R1");
  add(set, {7, -3, 8}, "L2");
  add(set, {100, 100, 100}, "L3", 0);
  set.selectStart = 1;
  set.selectEnd = 2;
  double min, mean, max, rms;
  EXPECT_EQ(set.getMeasurementResultsT(min, mean, max, rms, true), 1);
  EXPECT_EQ(min, -3);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(max, 2);
  EXPECT_DOUBLE_EQ(rms, std::sqrt(14.0 / 3));
  CString expected;
  expected.Format(" Name,ID,Min,Mean,Max,RMS:Set A   1   -3   0   2   %.9g   \n", std::sqrt(14.0 / 3));
  EXPECT_EQ(set.getMeasurementResultsT(), expected);

  EXPECT_EQ(set.getMeasurementResultsT(min, mean, max, rms, false), 1);
  EXPECT_EQ(max, 100);

  // Only shown channels whose name holds a capital L.
  EXPECT_EQ(set.getMeasurementResultsTSN("L", min, mean, max, rms, false), 1);
  EXPECT_EQ(min, -3);
  EXPECT_EQ(max, 1);
  EXPECT_EQ(mean, -1);

  // selectStart -1 reads each channel's current sample; a position past the end its last one.
  set.selectStart = -1;
  set.channelAt(0)->currentSample = 2;
  set.channelAt(1)->currentSample = 7;
  set.channelAt(2)->currentSample = 0;
  EXPECT_EQ(set.getMeasurementResultsT(min, mean, max, rms, true), 1);
  EXPECT_EQ(min, 2);
  EXPECT_EQ(max, 7);
  EXPECT_DOUBLE_EQ(mean, 14 / 3.0);
}

// A measure to which no channel contributes says so and leaves zeros, not a division by zero.
TEST(FaceVirtChnlWave6Measure, EmptyMeasurementsSaySo) {
  double min = 1, mean = 1, max = 1, rms = 1;
  CFaceVirtChnlWaveqv empty;
  EXPECT_EQ(empty.getMeasurementResultsT(), CString("No data"));
  EXPECT_EQ(empty.getMeasurementResultsT(min, mean, max, rms, true), 0);
  EXPECT_EQ(empty.getMeasurementResults(min, mean, max, rms, true, 1, 0), 0);

  CFaceVirtChnlWaveqv hidden;
  add(hidden, {1, 2, 3}, "L", 0);
  EXPECT_EQ(hidden.getMeasurementResultsT(), CString("No data"));
  struct Case {
    const char* name;
    std::function<int(double&, double&, double&, double&)> run;
  };
  const Case cases[] = {
      {"at selection", [&](double& a, double& b, double& c, double& d) { return hidden.getMeasurementResultsT(a, b, c, d, true); }},
      {"by name", [&](double& a, double& b, double& c, double& d) { return hidden.getMeasurementResultsTSN("L", a, b, c, d, true); }},
      {"selection", [&](double& a, double& b, double& c, double& d) { return hidden.getMeasurementResults(a, b, c, d, true, 0, 0); }},
      {"window", [&](double& a, double& b, double& c, double& d) { return hidden.getMeasurementResults(a, b, c, d, true, 1, 0); }},
      {"group", [&](double& a, double& b, double& c, double& d) { return hidden.getMeasurementResultsSN(0, a, b, c, d, false, 1, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    min = mean = max = rms = 1;
    EXPECT_EQ(c.run(min, mean, max, rms), 0);
    for (double v : {min, mean, max, rms}) EXPECT_EQ(v, 0.0);
  }
  // A selection that ends before it starts measures nothing.
  CFaceVirtChnlWaveqv reversed;
  add(reversed, {1, 2, 3});
  reversed.selectStart = 2;
  reversed.selectEnd = 1;
  EXPECT_EQ(reversed.getMeasurementResultsT(min, mean, max, rms, true), 0);
}

// Over the selection: mode 0 takes each channel's mean, window mode each channel's extremes,
// mean and mean square (the largest of which is the fourth value).
TEST(FaceVirtChnlWave6Measure, SelectionMeasures) {
  CFaceVirtChnlWaveqv set;
  add(set, {5, 2, -2, 2, 5}, Sensor{1, 0, 1, 0, -1});   // left front
  add(set, {0, 3, 3, 3, 0}, Sensor{1, 0, -1, 0, 1});    // right back
  add(set, {}, "no samples");
  add(set, {50, 50, 50, 50, 50}, Sensor{1, 0, 1, 0, 1}, 0);
  set.selectStart = 1;
  set.selectEnd = 3;
  double min, mean, max, fourth;
  EXPECT_EQ(set.getMeasurementResults(min, mean, max, fourth, true, 0, 0), 2);
  EXPECT_DOUBLE_EQ(min, 2 / 3.0);
  EXPECT_EQ(max, 3);
  EXPECT_DOUBLE_EQ(mean, (2 / 3.0 + 3) / 2);
  EXPECT_DOUBLE_EQ(fourth, std::sqrt((4 / 9.0 + 9) / 2));

  // Mean squares 4 and 9 over the selection: the fourth value is 9.
  EXPECT_EQ(set.getMeasurementResults(min, mean, max, fourth, true, 1, 0), 2);
  EXPECT_EQ(min, -2);
  EXPECT_EQ(max, 3);
  EXPECT_DOUBLE_EQ(mean, (2 / 3.0 + 3) / 2);
  EXPECT_EQ(fourth, 9);

  EXPECT_EQ(set.getMeasurementResults(min, mean, max, fourth, false, 1, 0), 3);
  EXPECT_EQ(max, 50);

  // Head groups: 0 left, 1 right, then the quadrants.
  EXPECT_EQ(set.getMeasurementResultsSN(0, min, mean, max, fourth, true, 1, 0), 1);
  EXPECT_EQ(min, -2);
  EXPECT_EQ(set.getMeasurementResultsSN(5, min, mean, max, fourth, true, 1, 0), 1);
  EXPECT_EQ(min, 3);
  EXPECT_EQ(set.getMeasurementResultsSN(3, min, mean, max, fourth, true, 1, 0), 0);

  // A selection end before its start counts the start sample alone.
  set.selectStart = 4;
  set.selectEnd = 0;
  EXPECT_EQ(set.getMeasurementResults(min, mean, max, fourth, true, 1, 0), 2);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 5);
  EXPECT_EQ(fourth, 25);
}

TEST(FaceVirtChnlWave6Measure, OneChannelOverARange) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv set;
  double v[6];
  EXPECT_EQ(set.getMeasurementParam1ChnlSD(-1, 0, 2, v[0], v[1], v[2], v[3], v[4], v[5]), 0);
  add(set, {1, 2, 3, 4, 5, 6});
  add(set, {4, 8, 6, 2});
  set.current = 1;
  EXPECT_EQ(set.getMeasurementParam1ChnlSD(-1, 0, 2, v[0], v[1], v[2], v[3], v[4], v[5]), 3);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("More than 3 samples are typically requred for calcualte Standard deviation!?")});
  EXPECT_EQ(v[0], 4);
  EXPECT_EQ(v[1], 6);
  EXPECT_EQ(v[2], 8);
  EXPECT_DOUBLE_EQ(v[3], 116 / 3.0);

  // -1 takes the set's selection; the index is limited into the list.
  boxes.clear();
  set.selectStart = 1;
  set.selectEnd = 4;
  EXPECT_EQ(set.getMeasurementParam1ChnlSD(-5, -1, 9, v[0], v[1], v[2], v[3], v[4], v[5]), 4);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[2], 5);
  EXPECT_EQ(v[1], 3.5);

  // A channel without samples uses none: the message still comes, and 0 is returned.
  boxes.clear();
  add(set, {});
  EXPECT_EQ(set.getMeasurementParam1ChnlSD(2, 0, 2, v[0], v[1], v[2], v[3], v[4], v[5]), 0);
  EXPECT_EQ(boxes.count(), 1u);
}
