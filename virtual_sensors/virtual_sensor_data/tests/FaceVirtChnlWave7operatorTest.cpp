// Group analysis of virtual wave sets: lobe groups, the mean, maximum and minimum summaries and
// their table.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "testsupport/TestSupport.h"
#include "ui/DlgRichInfo.h"
#include "virtual_sensors/virtual_sensor_data/tests/VirtWaveSetFixture.h"

#include <gtest/gtest.h>

#include <vector>

using vsfix::add;
using vsfix::Sensor;

namespace {

// count, then kurtosis, skewness, variance, sd, rms, min, mean, max, absMin, absMean, absMax.
WAVE_PARAMX param(int count, std::vector<double> v) {
  // The list must hold eleven values. The reserved fields are left as WAVE_PARAMX starts them, so
  // a test that needs them sets them itself.
  WAVE_PARAMX p;
  p.count = count;
  p.kurtosis = v[0];
  p.skewness = v[1];
  p.variance = v[2];
  p.standardDeviation = v[3];
  p.rms = v[4];
  // One index fills both triples: v[5] to v[7] give min, mean and max, and v[8] to v[10] their
  // absolute counterparts.
  for (int i = 0; i < 3; ++i) {
    p.valueTriple[i] = v[5 + static_cast<size_t>(i)];
    p.absTriple[i] = v[8 + static_cast<size_t>(i)];
  }
  return p;
}

// Flattens a record to sixteen numbers so that one comparison covers it whole. Entry 0 is the
// count, 6 to 8 the value triple, 9 to 11 the absolute triple and 12 to 15 the reserved fields;
// tests index by these positions.
std::vector<double> fields(const WAVE_PARAMX& p) {
  return {static_cast<double>(p.count), p.kurtosis, p.skewness, p.variance, p.standardDeviation, p.rms,
          p.valueTriple[0], p.valueTriple[1], p.valueTriple[2], p.absTriple[0], p.absTriple[1], p.absTriple[2],
          static_cast<double>(p.reserved), p.reservedTriple[0], p.reservedTriple[1], p.reservedTriple[2]};
}

// Sixteen entries to match the length of fields(); a new field there needs one more here.
const std::vector<double> kZero(16, 0.0);

// Closes each info dialog the finders open and keeps its text.
struct InfoDialogs {
  testsupport::DialogScript script;
  std::vector<CString> texts;
  // Queues n handlers, one for each dialog a test will open, so call it before the finder runs.
  // The handlers hold a pointer to this object, which therefore has to stay in place until they
  // have run.
  void expect(int n) {
    for (int i = 0; i < n; ++i) {
      script.then([this](CDialog& d) {
        CString text = testsupport::textOf(d, IDC_RICHEDIT_INFO);
        text.Remove('\r');  // the edit control shows each line end as CR LF
        texts.push_back(text);
        testsupport::clickButton(d, IDOK);
      });
    }
  }
};

// Two left parietal channels, one without a sensor record, and an empty slot.
void fillThree(CFaceVirtChnlWaveqv& set) {
  // The last three Sensor numbers are x, y and z. Both positions, (1, 50, 1) and (2, 60, 1), fall
  // in group 4 and in no other lobe group.
  add(set, {1}, Sensor{1, 0, 1, 50, 1})->waveParam = param(10, {1, 2, 3, 4, 5, 1, 2, 3, 1, 2, 3});
  add(set, {1}, Sensor{1, 0, 2, 60, 1})->waveParam = param(10, {3, 4, 5, 6, 7, 2, 4, 6, 0.5, 4, 6});
  set.Add(nullptr);
  // With no sensor record this channel counts in the All_Channels group only, which is why the
  // expected counts are 2 for parietal and 3 for all.
  CVirtChnlWaveqv* w = add(set, {1});
  w->waveParam = param(10, {-1, 0, 1, 1, 1, -5, 0, 5, 0, 2.5, 5});
  // Set on the last member on purpose: the expected reserved fields are 0 throughout, so a finder
  // that took them from a later member would fail.
  w->waveParam.reserved = 7;
  w->waveParam.reservedTriple[1] = 8;
}

}  // namespace

// One side rule for every lobe: left is x >= 0, right x < 0.
TEST(FaceVirtChnlWave7operator, LobeGroups) {
  struct Case {
    double x, y, z;
    std::vector<int> groups;
  } cases[] = {
      {0, 0, -1, {0, 2}},   {1, 50, 1, {4}},        {-1, 40, 0, {7}},  {-1, 10, -2, {1, 3}},
      {2, 45, 0, {}},       {-3, 35, 5, {7}},       {0, 20, 3, {2, 6}}, {0, 50, 0, {4}},
      {3, 35, -1, {0}},     {-0.5, 34.9, 0, {3, 7}},
  };
  // Lobes may overlap or leave gaps: (0, 0, -1) is both left frontal and left temporal, while (2,
  // 45, 0) is in none. The rows at y 34.9 and 35 pin the temporal limit, since 35 is already
  // outside it.
  for (const Case& c : cases) {
    const double location[3] = {c.x, c.y, c.z};
    std::vector<int> in;
    // Even indexes are left and odd ones right. Index 8, All_Channels, is no lobe and is left out
    // here.
    for (int g = 0; g < 8; ++g) {
      if (CFaceVirtChnlWave7operator::isInLobeGroup(location, g)) in.push_back(g);
    }
    EXPECT_EQ(in, c.groups) << c.x << ", " << c.y << ", " << c.z;
  }
  EXPECT_EQ(CFaceVirtChnlWave7operator::isInLobeGroup(nullptr, 0), 0);
  EXPECT_STREQ(CFaceVirtChnlWave7operator::lobeGroupLabel(2), "Left_temporal");
  EXPECT_STREQ(CFaceVirtChnlWave7operator::lobeGroupLabel(8), "All_Channels");
}

// Mean groups are seeded from their first member, so their extremes are the members' own, and
// divided by the real member count; maximum and minimum groups keep the first member's
// reserved fields, mean groups none.
TEST(FaceVirtChnlWave7operator, GroupSummaries) {
  // Member pointers let one loop body run each finder and then read the group array which that
  // finder fills.
  struct Case {
    const char* name;
    int (CFaceVirtChnlWave7operator::*run)();
    WAVE_PARAMX (CFaceVirtChnlWave::*target)[CFaceVirtChnlWave::kGroups];
    const char* caption;
    std::vector<double> parietal, all;
  };
  // The mean row of all three channels divides by 3: the standard deviations 4, 6 and 1 give 11/3,
  // and the rms values 5, 7 and 1 give 13/3. In the minimum row even the max field takes the
  // smallest, so 3, 6 and 5 give 3.
  const double third = 1 / 3.0;
  const Case cases[] = {
      {"mean", &CFaceVirtChnlWave7operator::findGrpAverage, &CFaceVirtChnlWave::grpMeanParam, "Virtual ChannelsGroupMean",
       {2, 2, 3, 4, 5, 6, 1, 3, 6, 0.5, 3, 6, 0, 0, 0, 0},
       {3, 1, 2, 3, 11 * third, 13 * third, -5, 2, 6, 0, 8.5 / 3, 6, 0, 0, 0, 0}},
      {"max", &CFaceVirtChnlWave7operator::findGrpMax, &CFaceVirtChnlWave::grpMaxParam, "Virtual ChannelsGroupMax",
       {2, 3, 4, 5, 6, 7, 2, 4, 6, 1, 4, 6, 0, 0, 0, 0},
       {3, 3, 4, 5, 6, 7, 2, 4, 6, 1, 4, 6, 0, 0, 0, 0}},
      {"min", &CFaceVirtChnlWave7operator::findGrpMin, &CFaceVirtChnlWave::grpMinParam, "Virtual ChannelsGroupMin",
       {2, 1, 2, 3, 4, 5, 1, 2, 3, 0.5, 2, 3, 0, 0, 0, 0},
       {3, -1, 0, 1, 1, 1, -5, 0, 3, 0, 2, 3, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InfoDialogs dialogs;
    dialogs.expect(1);
    CFaceVirtChnlWaveqv set;
    fillThree(set);
    EXPECT_EQ((set.*c.run)(), 1);
    // Must stop the test on failure, because the next lines index the first caption and text.
    ASSERT_EQ(dialogs.script.captions().size(), 1u);
    EXPECT_EQ(dialogs.script.captions()[0], CString(c.caption));
    EXPECT_EQ(dialogs.texts[0], set.grpText);
    const WAVE_PARAMX* groups = set.*c.target;
    for (int g = 0; g < 8; ++g) {
      SCOPED_TRACE(g);
      // Exact comparison works here because the parietal means are halves, which a double holds
      // exactly; the thirds in group 8 need the tolerant comparison below.
      EXPECT_EQ(fields(groups[g]), g == 4 ? c.parietal : kZero);
    }
    std::vector<double> all = fields(groups[8]);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_DOUBLE_EQ(all[i], c.all[i]) << i;
    EXPECT_EQ(fields(set.waveParamAll), all);
  }
}

TEST(FaceVirtChnlWave7operator, ReservedFieldsAndRunsSideBySide) {
  InfoDialogs dialogs;
  dialogs.expect(2);
  CFaceVirtChnlWaveqv set;
  // The leading empty slot makes the first member differ from the first slot, so the 9s channel
  // sits at index 1.
  set.Add(nullptr);
  add(set, {1})->waveParam = param(4, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  set.channelAt(1)->waveParam.reserved = 7;
  fillThree(set);
  EXPECT_EQ(set.findGrpAverage(), 1);
  const std::vector<double> mean = fields(set.grpMeanParam[8]);
  EXPECT_EQ(mean[12], 0);  // a mean group keeps no reserved field
  EXPECT_EQ(set.findGrpMax(), 1);
  EXPECT_EQ(fields(set.grpMeanParam[8]), mean);  // the other finder's groups stay
  // waveParamAll is shared by the finders and holds the latest run's group 8, unlike the separate
  // group arrays.
  EXPECT_EQ(set.waveParamAll.reserved, 7);       // the first member's, in the maximum group
  // The 9s channel and the three from fillThree; the two empty slots do not count.
  EXPECT_EQ(set.waveParamAll.count, 4);
  EXPECT_EQ(set.waveParamAll.kurtosis, 9);
  EXPECT_EQ(set.grpMinParam[8].count, 0);
}

TEST(FaceVirtChnlWave7operator, TableLayouts) {
  const CString zeros("0 0 0 0 0 0 0 0 0 0 ");
  // Ten columns for eleven statistics: the absolute mean, 1 here, is not printed, and rms, 3,
  // moves to the end.
  const CString values("1.5 -0.25 4 2 -1 0.5 2 0.125 2 3 ");
  InfoDialogs dialogs;
  dialogs.expect(2);
  CFaceVirtChnlWaveqv set;
  // The position (-1, 10, -2) lies in right frontal and right temporal, so the same values appear
  // in two lobe rows. The table prints 1 as the channel count, not the record's own count of 3.
  add(set, {1}, Sensor{1, 0, -1, 10, -2})->waveParam = param(3, {1.5, -0.25, 4, 2, 3, -1, 0.5, 2, 0.125, 1, 2});

  ASSERT_EQ(set.findGrpAverage(), 1);
  // Left and right share a line in this layout, which is the one in force until grpTwoColumn is
  // set to 0. The spacing after the labels is uneven and compared exactly.
  const CString two = CString(
                          "\nGroup, Channels, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, AbsMin, "
                          "AbsMax, Rms, Group, Channels, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, "
                          "AbsMin, AbsMax, Rms \n") +
                      "Left_frontal:  0  " + zeros + "Right_frontal: 1  " + values + "\n" + "Left_temporal: 0  " + zeros +
                      "Right_temporal: 1  " + values + "\n" + "Left_parietal: 0  " + zeros + "Right_parietal: 0  " + zeros +
                      "\n" + "Left_occipital:  0  " + zeros + "Right_occipital: 0  " + zeros + "\n" + "All_Channels: 1 " +
                      values + "\n";
  EXPECT_EQ(set.grpText, two);

  set.grpTwoColumn = 0;
  // With a single channel the minimum equals the mean, so the same value text serves both layouts.
  ASSERT_EQ(set.findGrpMin(), 1);
  const CString one =
      CString("\nChannel_group,Total_Channel, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, AbsMin, "
              "AbsMax, Rms \n") +
      "Left_frontal:  0  " + zeros + "\n" + "Right_frontal: 1  " + values + "\n" + "Left_temporal: 0  " + zeros + "\n" +
      "Right_temporal: 1  " + values + "\n" + "Left_parietal: 0  " + zeros + "\n" + "Right_parietal: 0  " + zeros + "\n" +
      "Left_occipital:  0  " + zeros + "\n" + "Right_occipital: 0  " + zeros + "\n" + "All_Channels: 1 " + values + "\n";
  EXPECT_EQ(set.grpText, one);
}

// A list of empty slots still runs and shows zero groups; an empty list changes nothing and
// shows nothing.
TEST(FaceVirtChnlWave7operator, EmptySets) {
  InfoDialogs dialogs;
  dialogs.expect(1);
  CFaceVirtChnlWaveqv nulls;
  nulls.Add(nullptr);
  nulls.Add(nullptr);
  // A stale value, to show that a run without members still resets the overall record.
  nulls.waveParamAll.count = 5;
  EXPECT_EQ(nulls.findGrpAverage(), 1);
  for (const WAVE_PARAMX& g : nulls.grpMeanParam) EXPECT_EQ(fields(g), kZero);
  EXPECT_EQ(fields(nulls.waveParamAll), kZero);
  EXPECT_EQ(dialogs.script.runs(), 1);

  CFaceVirtChnlWaveqv empty;
  empty.grpText = "before";
  EXPECT_EQ(empty.findGrpAverage(), 0);
  EXPECT_EQ(empty.findGrpMax(), 0);
  EXPECT_EQ(empty.findGrpMin(), 0);
  EXPECT_EQ(empty.grpText, CString("before"));
  EXPECT_EQ(dialogs.script.runs(), 1);
}

TEST(FaceVirtChnlWave7operator, MergeRules) {
  WAVE_PARAMX group;
  // The count of 9 must not reach the group, whose own count goes up by one per merged record.
  WAVE_PARAMX a = param(9, {1, -1, 2, 3, 4, 0.5, 1, 2, 0.25, 1, 2});
  WAVE_PARAMX b = param(9, {3, 1, 4, 1, 2, -0.5, 3, 1, 0.5, 2, 3});
  EXPECT_EQ(CFaceVirtChnlWave7operator::addVsw2Gvsw(a, group), 1);
  EXPECT_EQ(CFaceVirtChnlWave7operator::addVsw2Gvsw(b, group), 1);
  // Averaged fields hold plain sums at this stage, such as kurtosis 1 + 3 = 4, while extremes are
  // already final. The absolute minimum of 0.25 shows that the empty group's zero is not taken as
  // a candidate.
  EXPECT_EQ(fields(group), (std::vector<double>{2, 4, 0, 6, 4, 6, -0.5, 4, 2, 0.25, 3, 3, 0, 0, 0, 0}));
  // A factor of -1 divides by the group's own count, here 2, so rms 6 becomes 3; the extremes and
  // the count stay as they are.
  EXPECT_EQ(CFaceVirtChnlWave7operator::scaleWaveParameters(group, -1), 1);
  EXPECT_EQ(fields(group), (std::vector<double>{2, 2, 0, 3, 2, 3, -0.5, 2, 2, 0.25, 1.5, 3, 0, 0, 0, 0}));
  WAVE_PARAMX none;
  // With a count of 0 there is nothing to divide by, so the call reports 0.
  EXPECT_EQ(CFaceVirtChnlWave7operator::scaleWaveParameters(none, -1), 0);
  EXPECT_EQ(CFaceVirtChnlWave7operator::scaleWaveParameters(group, 0), 0);

  WAVE_PARAMX high, low;
  for (WAVE_PARAMX* p : {&a, &b}) {
    CFaceVirtChnlWave7operator::setMaxVsw2Gvsw(*p, high);
    CFaceVirtChnlWave7operator::setMinVsw2Gvsw(*p, low);
  }
  EXPECT_EQ(fields(high), (std::vector<double>{2, 3, 1, 4, 3, 4, 0.5, 3, 2, 0.5, 2, 3, 0, 0, 0, 0}));
  // Every field is compared on its own, so one result can mix records: kurtosis 1 comes from a,
  // standard deviation 1 from b.
  EXPECT_EQ(fields(low), (std::vector<double>{2, 1, -1, 2, 1, 2, -0.5, 1, 1, 0.25, 1, 2, 0, 0, 0, 0}));
}
