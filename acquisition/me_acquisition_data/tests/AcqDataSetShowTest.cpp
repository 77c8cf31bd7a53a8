// The display settings of the acquired data set: zooms by kind, shown channels, viewers and the
// colours of the 2D maps.
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data/tests/DataSetFixture.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/Wnd.h"
#include "testsupport/TestSupport.h"

using namespace datasettest;
using testsupport::MessageBoxRecorder;

namespace {

// Pairs a channel kind with a display name. The kind picks the zoom or group a channel belongs to,
// and the name matters to the word search and the longest-name tests.
struct Chan {
  int kind;
  const char* name;
};

// One trial in one slot with channels of those kinds and names (two samples each).
CMeAcqTrialqv* oneTrial(CMeAcqDataqv& d, const std::vector<Chan>& channels) {
  // The slot has to exist before putTrial can fill it. The returned pointer is the trial held in
  // slot 0, so a test can edit its channels after the data set has them.
  makeSlots(d, 1);
  CMeAcqTrialqv* t = putTrial(d, 0);
  for (const Chan& c : channels) trialtest::add(*t, c.kind, c.name, {1.0, 2.0});
  return t;
}

// Copies the show flags into a vector so that a whole flag row is compared at once. With a count
// of 0 the range is empty, which matches the empty row expected for a trial without channels.
std::vector<int> shown(const CMeAcqDataqv& d) { return std::vector<int>(d.showChnl, d.showChnl + d.chnlParamCount); }

}  // namespace

TEST(AcqDataSetShow, ZoomOfEachKindIsSetAndReadThroughItsChannel) {
  // Writing and reading are listed apart because they do not cover the same kinds. Kind 17, for
  // example, reads zoomMEGRef, yet setting a zoom through such a channel leaves zoomMEGRef as it
  // was.
  struct Case {
    int kind;
    double CMeAcqData::*set;  // null: the kind sets no zoom
    double CMeAcqData::*get;
  } cases[] = {
      {10, &CMeAcqData::zoomMEGRef, &CMeAcqData::zoomMEGRef},
      {13, &CMeAcqData::zoomMEGRef, &CMeAcqData::zoomMEGRef},
      {17, nullptr, &CMeAcqData::zoomMEGRef},
      {101, &CMeAcqData::zoomMEGSensor, &CMeAcqData::zoomMEGSensor},
      {110, nullptr, &CMeAcqData::zoomMEGSensor},
      {300, &CMeAcqData::zoomEEGRef, &CMeAcqData::zoomEEGRef},
      {301, nullptr, &CMeAcqData::zoomEEGRef},
      {310, nullptr, &CMeAcqData::zoomEEGRef},
      {354, nullptr, &CMeAcqData::zoomEEGRef},
      {302, &CMeAcqData::zoomEEGSensor, &CMeAcqData::zoomEEGSensor},
      {303, &CMeAcqData::zoomEEGSensor, &CMeAcqData::zoomEEGSensor},
      {401, &CMeAcqData::zoomOthers, &CMeAcqData::zoomOthers},
      {420, &CMeAcqData::zoomKind420, &CMeAcqData::zoomKind420},
      {600, &CMeAcqData::zoomTrig, &CMeAcqData::zoomTrig},
      {603, nullptr, &CMeAcqData::zoomOthers},
      {902, &CMeAcqData::zoomAccelerometer, &CMeAcqData::zoomAccelerometer},
      {700, nullptr, &CMeAcqData::zoomOthers},
  };
  // The check walks this whole list, so a write that lands in the wrong zoom is noticed as well as
  // one that does not happen. A new zoom member needs an entry here to be covered.
  double CMeAcqData::*all[] = {&CMeAcqData::zoomMEGSensor, &CMeAcqData::zoomMEGRef, &CMeAcqData::zoomEEGSensor,
                               &CMeAcqData::zoomEEGRef,    &CMeAcqData::zoomTrig,   &CMeAcqData::zoomAccelerometer,
                               &CMeAcqData::zoomKind420,   &CMeAcqData::zoomOthers};
  for (const Case& c : cases) {
    for (bool record : {false, true}) {
      CMeAcqDataqv d;
      CMeAcqTrialqv* t = oneTrial(d, {{c.kind, "A"}});
      // Index -1 stands for the current channel, so one must be chosen before the calls below.
      t->currentChannel = 0;
      // An untouched data set supplies the default zooms, which keeps the defaults out of this
      // test.
      CMeAcqDataqv fresh;
      const int r = record ? d.setShowZoomChnlRecord(-1, 0.02) : d.setShowZoomChnlMonitor(-1, 0.02);
      // The result says that a channel was found, not that a zoom changed: kind 700 sets nothing
      // and still gives 1.
      EXPECT_EQ(r, 1) << c.kind;
      // Comparing member pointers selects the one zoom that must hold 0.02. For a kind whose set
      // entry is null no pointer matches, so the eight zooms must all equal their defaults.
      for (double CMeAcqData::*m : all)
        EXPECT_EQ(d.*m, m == c.set ? 0.02 : fresh.*m) << "kind " << c.kind << (record ? " record" : " monitor");
      // The value is written straight into the member, bypassing the setters, and differs from
      // 0.02. Both getters must therefore read this very member, one by index 0 and the other
      // through the current channel.
      d.*c.get = 7.5;
      EXPECT_EQ(d.getShowZoomChnlMonit(0), 7.5) << c.kind;
      EXPECT_EQ(d.getShowZoomChnlRecord(-1), 7.5) << c.kind;
    }
  }
}

TEST(AcqDataSetShow, ZoomOperationsWithoutTrialOrChannelAreNeutral) {
  CMeAcqDataqv none;
  // Without a trial the setters refuse with 0, while the getters give 1.0, a factor that leaves a
  // drawing's scale unchanged. The zoom in use reports 0.0 instead, so a caller that divides by it
  // has to test it first.
  EXPECT_EQ(none.setShowZoomChnlMonitor(-1, 2), 0);
  EXPECT_EQ(none.setShowZoomChnlRecord(0, 2), 0);
  EXPECT_EQ(none.getShowZoomChnlMonit(0), 1.0);
  EXPECT_EQ(none.getShowZoomChnlRecord(-1), 1.0);
  EXPECT_EQ(none.getShowZoomUsed(), 0.0);

  CMeAcqDataqv d;
  CMeAcqTrialqv* t = oneTrial(d, {{302, "E1"}, {302, "E2"}});
  // Deleting the channel and clearing its pointer leaves a hole inside the list. An index within
  // the channel count is thus no proof that there is a channel.
  delete t->channels[1];
  t->channels[1] = nullptr;
  // The indices stand for below the -1 marker, the hole, the first position past the end and one
  // far beyond it.
  for (int index : {-2, 1, 2, 50}) {
    EXPECT_EQ(d.setShowZoomChnlMonitor(index, 3), 0) << index;
    EXPECT_EQ(d.getShowZoomChnlMonit(index), 1.0) << index;
  }
  // Still the default, so the refused calls wrote nothing before they returned.
  EXPECT_EQ(d.zoomEEGSensor, 0.001);
  // A trial with no channels, and a null slot: no trial for the record side either.
  makeSlots(d, 2);
  putTrial(d, 0);
  EXPECT_EQ(d.setShowZoomChnlRecord(-1, 3), 0);
  EXPECT_EQ(d.getShowZoomUsed(), 0.0);
  // The current trial moves from one without channels to a slot without a trial; both must be
  // refused alike.
  d.currentTrial = 1;
  EXPECT_EQ(d.setShowZoomChnlRecord(-1, 3), 0);
  EXPECT_EQ(d.getShowZoomChnlRecord(-1), 1.0);
}

TEST(AcqDataSetShow, AllZoomsScaleTogetherAndTheTimeScaleStaysPositive) {
  CMeAcqDataqv d;
  // The factor multiplies what is stored and does not replace it: the trigger zoom goes from 180
  // to 360 and the EEG sensor zoom from 0.001 to 0.002. The time scale is not among the zooms and
  // stays at 1.
  EXPECT_EQ(d.zoomAllChnlShow(2), 1);
  EXPECT_DOUBLE_EQ(d.zoomMEGSensor, 0.01);
  EXPECT_DOUBLE_EQ(d.zoomMEGRef, 0.002);
  EXPECT_DOUBLE_EQ(d.zoomEEGSensor, 0.002);
  EXPECT_DOUBLE_EQ(d.zoomEEGRef, 0.002);
  EXPECT_DOUBLE_EQ(d.zoomTrig, 360.0);
  EXPECT_DOUBLE_EQ(d.zoomAccelerometer, 256.0);
  EXPECT_DOUBLE_EQ(d.zoomKind420, 2.0);
  EXPECT_DOUBLE_EQ(d.zoomOthers, 0.002);
  EXPECT_EQ(d.getShowTimeScaleX(), 1.0);
  // A negative scale is accepted and its magnitude stored, so -3 becomes 3 and the time axis is
  // not mirrored.
  EXPECT_EQ(d.setShowTimeScaleX(-3), 1);
  EXPECT_EQ(d.getShowTimeScaleX(), 3.0);
  EXPECT_EQ(d.setShowZoomTrig(5), 1);
  EXPECT_EQ(d.getShowZoomTrig(), 5.0);
}

TEST(AcqDataSetShow, ZoomInUseFollowsTheShownChannels) {
  // Shown MEG sensors decide first, then MEG references, EEG sensors and EEG references; a hidden
  // channel does not count. With kinds 11 and 101 both shown the result is 0.005, and hiding the
  // 101 drops it to the reference's 0.002. Kinds 700 and 900 select no zoom, which gives 1.0.
  struct Case {
    std::vector<int> kinds;
    std::vector<int> flags;  // shorter than the channels: the rest count as shown
    double expect;
  } cases[] = {
      {{11, 101, 302}, {1, 1, 1}, 0.005},
      {{11, 101, 302}, {1, 0, 1}, 0.001 * 2},  // MEG reference first
      {{302, 300, 601}, {1, 1, 1}, 0.001 * 3},
      {{300, 601}, {1, 1}, 0.001 * 4},
      {{300, 601}, {0, 1}, 180.0},
      {{401, 700}, {1, 1}, 0.001 * 5},
      {{700, 900}, {1, 1}, 1.0},
      {{11, 101}, {1, 0}, 0.001 * 2},
      {{11, 101}, {0}, 0.005},  // the MEG sensor lies beyond the flags
  };
  for (const Case& c : cases) {
    CMeAcqDataqv d;
    std::vector<Chan> chans;
    for (int k : c.kinds) chans.push_back({k, "X"});
    oneTrial(d, chans);
    // Distinct values make the result tell which zoom was chosen. The MEG sensor zoom keeps its
    // default 0.005, equal to the value given to zoomOthers, so those two are told apart by the
    // channel kinds of the case.
    d.zoomMEGRef = 0.002, d.zoomEEGSensor = 0.003, d.zoomEEGRef = 0.004, d.zoomOthers = 0.005;
    // The flag arrays are built by hand because checkInitChnlParam would size them to the trial,
    // and the last case needs one flag for two channels. The good flags stay 0 here, so the
    // expected zooms do not depend on them.
    d._cleanChnlParam();
    d.chnlParamCount = int(c.flags.size());
    d.goodChnl = new int[c.flags.size()]();
    d.selectChnl = new int[c.flags.size()]();
    d.enableChnl = new int[c.flags.size()]();
    d.showChnl = new int[c.flags.size()];
    for (size_t i = 0; i < c.flags.size(); ++i) d.showChnl[i] = c.flags[i];
    EXPECT_DOUBLE_EQ(d.getShowZoomUsed(), c.expect) << testing::PrintToString(c.kinds) << testing::PrintToString(c.flags);
  }
}

TEST(AcqDataSetShow, GroupsShowExactlyTheirChannels) {
  const std::vector<Chan> channels = {{11, "REF1"}, {101, "MLC11"}, {102, "MRC12"}, {150, "G150"}, {300, "Ref"},
                                      {302, "Fz"},  {310, "EOG"},   {330, "EKG"},   {340, "IEEG"}, {350, "SEEG"},
                                      {601, "STI"}, {900, "ACC"}};
  // The lambdas capture nothing, which lets them convert to the plain function pointer. In the
  // rows, the measure groups are narrower than the full ones: MEG keeps kinds 101 and 102 but
  // drops 11 and 150, and EEG keeps 302 alone. A word matches anywhere in a name, so "C1" finds
  // both MLC11 and MRC12.
  struct Case {
    const char* what;
    int (*run)(CMeAcqDataqv&);
    int result;
    std::vector<int> show;
  } cases[] = {
      {"MEG all", [](CMeAcqDataqv& d) { return d.setShowChannelType(1, 1); }, 1, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"MEG measure", [](CMeAcqDataqv& d) { return d.setShowChannelType(1, 0); }, 1, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"EEG all", [](CMeAcqDataqv& d) { return d.setShowChannelType(2, 1); }, 1, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
      {"EEG measure", [](CMeAcqDataqv& d) { return d.setShowChannelType(2, 0); }, 1, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
      {"trigger", [](CMeAcqDataqv& d) { return d.setShowChannelType(3, 0); }, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"other group", [](CMeAcqDataqv& d) { return d.setShowChannelType(7, 1); }, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"word", [](CMeAcqDataqv& d) { return d.setShowGroup4Word("LC"); }, 1, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"word is case-sensitive", [](CMeAcqDataqv& d) { return d.setShowGroup4Word("lc"); }, 1,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"word of a trial", [](CMeAcqDataqv& d) { return d.setShowGroup4WordTrial("C1", -1, 0); }, 1,
       {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"word of no trial", [](CMeAcqDataqv& d) { return d.setShowGroup4WordTrial("C1", 1, 0); }, 0,
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"EEG 1", [](CMeAcqDataqv& d) { return d.setShowGroup4WordEeg("", 1); }, 1, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
      {"EEG 2", [](CMeAcqDataqv& d) { return d.setShowGroup4WordEeg("x", 2); }, 1, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
      {"EEG 3", [](CMeAcqDataqv& d) { return d.setShowGroup4WordEeg("", 3); }, 1, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"EEG 4", [](CMeAcqDataqv& d) { return d.setShowGroup4WordEeg("", 4); }, 1, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"EEG 5", [](CMeAcqDataqv& d) { return d.setShowGroup4WordEeg("", 5); }, 1, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {"EEG 6", [](CMeAcqDataqv& d) { return d.setShowGroup4WordEeg("", 6); }, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
      {"EEG other", [](CMeAcqDataqv& d) { return d.setShowGroup4WordEeg("", 0); }, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"one channel", [](CMeAcqDataqv& d) { return d.setMEGSensorShow(0, 3); }, 1, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"current channel", [](CMeAcqDataqv& d) { return d.setMEGSensorShow(0, -1); }, 1, {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"channel outside", [](CMeAcqDataqv& d) { return d.setMEGSensorShow(0, 12); }, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    CMeAcqDataqv d;
    // Position 2 is what the -1 in the "current channel" case must resolve to, so MRC12 is the one
    // hidden there.
    oneTrial(d, channels)->currentChannel = 2;
    d.checkInitChnlParam(nullptr);
    // Every group hides what a previous one showed.
    std::fill(d.showChnl, d.showChnl + d.chnlParamCount, 1);
    // With the flags all 1 beforehand, a refused call is recognised by a row of ones, as for the
    // trial index 1 and channel 12, and a group that merely switched its own channels on would
    // fail.
    EXPECT_EQ(c.run(d), c.result) << c.what;
    EXPECT_EQ(shown(d), c.show) << c.what;
  }
  CMeAcqDataqv none;
  EXPECT_EQ(none.setShowChannelType(1, 1), 0);
  EXPECT_EQ(none.setShowGroup4Word("A"), 0);
  EXPECT_EQ(none.setShowGroup4WordEeg("A", 1), 0);
  EXPECT_EQ(none.setMEGSensorShow(1, 0), 0);
  EXPECT_EQ(none.setShowMEGMeasureChannel(), 0);
}

TEST(AcqDataSetShow, GroupsMakeTheFlagsForTheTrial) {
  CMeAcqDataqv d;
  oneTrial(d, {{101, "A"}, {601, "T"}, {302, "E"}});
  // No flags exist yet, which proves that the group call below makes them for the three channels
  // before it writes to them.
  ASSERT_EQ(d.chnlParamCount, 0);
  EXPECT_EQ(d.setShowChannelType(3, 0), 1);
  EXPECT_EQ(shown(d), (std::vector<int>{0, 1, 0}));
  // Channel 0 is hidden by the trigger group but keeps its good flag: showing and being good are
  // independent.
  EXPECT_EQ(d.goodChnl[0], 1);
}

TEST(AcqDataSetShow, SensibleSetAsksForEachWiderSet) {
  // Each entry in texts is one question, in the order asked, and answers are the replies to them.
  // The result is not simply whether something is shown: with triggers only, agreeing to show all
  // channels sets both flags and still returns 0.
  struct Case {
    const char* what;
    std::vector<Chan> channels;
    std::vector<int> answers;
    int result;
    std::vector<const char*> texts;
    std::vector<int> show;
  } cases[] = {
      {"MEG", {{101, "A"}, {302, "E"}, {601, "T"}}, {}, 1, {}, {1, 0, 0}},
      {"EEG", {{11, "R"}, {302, "E"}, {601, "T"}}, {IDYES}, 1, {"No MEG measure channels, show EEG?"}, {0, 1, 0}},
      {"EEG refused", {{11, "R"}, {302, "E"}}, {IDNO}, 0, {"No MEG measure channels, show EEG?"}, {0, 0}},
      {"MEG/EEG",
       {{11, "R"}, {300, "Ref"}, {601, "T"}},
       {IDYES, IDYES},
       1,
       {"No MEG measure channels, show EEG?", "No MEG/EEG measure channels, show all MEG/EEG?"},
       {1, 1, 0}},
      {"triggers only",
       {{601, "T"}, {602, "U"}},
       {IDYES, IDYES, IDYES},
       0,
       {"No MEG measure channels, show EEG?", "No MEG/EEG measure channels, show all MEG/EEG?",
        "No MEG/EEG channels, show all channels?"},
       {1, 1}},
      {"triggers, all refused",
       {{601, "T"}},
       {IDYES, IDYES, IDNO},
       0,
       {"No MEG measure channels, show EEG?", "No MEG/EEG measure channels, show all MEG/EEG?",
        "No MEG/EEG channels, show all channels?"},
       {0}},
      {"no channel",
       {},
       {IDYES, IDYES, IDYES},
       0,
       {"No MEG measure channels, show EEG?", "No MEG/EEG measure channels, show all MEG/EEG?",
        "No MEG/EEG channels, show all channels?", "No channel to show"},
       {}},
  };
  for (const Case& c : cases) {
    // The last case raises four boxes but queues three answers, since the final one merely reports
    // that there is no channel.
    MessageBoxRecorder boxes(IDNO);
    for (int a : c.answers) boxes.answer(a);
    CMeAcqDataqv d;
    oneTrial(d, c.channels);
    EXPECT_EQ(d.setShowMEGMeasureChannel(), c.result) << c.what;
    // The count must stop the test when it differs, because the loop below indexes the recorded
    // texts by the expected number.
    ASSERT_EQ(boxes.count(), c.texts.size()) << c.what;
    for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(boxes.texts()[i], CString(c.texts[i])) << c.what;
    // Refusing does not bring back earlier flags: after "EEG refused" both channels are hidden.
    EXPECT_EQ(shown(d), c.show) << c.what;
  }
}

TEST(AcqDataSetShow, ShownChannelsGiveSamplesNamesAndTheLongestName) {
  CMeAcqDataqv d;
  CMeAcqTrialqv* t = oneTrial(d, {{101, "ABCDE"}, {101, "ABCDEFGHI"}, {101, "ABCDEFG"}, {101, "XYZWVUTSRQ"}, {101, "N"}});
  d.checkInitChnlParam(t);
  d.showChnl[3] = 0;  // the longest name is hidden
  // The name lengths are 5, 9, 7, 10 and 1. With the ten-letter name hidden, the nine-letter one
  // wins.
  EXPECT_EQ(d.getLongestChannelName(), CString("ABCDEFGHI"));
  // Two names of nine letters differ in their last letter, so the result shows which of the tied
  // channels was taken.
  t->channels[1]->showName = "ABCDEFGHJ";
  t->channels[2]->showName = "ABCDEFGHI";  // equal length: the first wins
  EXPECT_EQ(d.getLongestChannelName(), CString("ABCDEFGHJ"));

  EXPECT_TRUE(d.getChnlShow_PhycVirt(0));
  EXPECT_FALSE(d.getChnlShow_PhycVirt(3));
  // The last argument decides whether the show flag matters. Channel 3 is hidden: 0 still returns
  // its samples, 1 returns null. The name getters follow the same rule with an empty text.
  EXPECT_EQ(d.getMonitTrlChnlDataWave(3, 0), t->channels[3]->dataWave);
  EXPECT_EQ(d.getMonitTrlChnlDataWave(3, 1), nullptr);
  EXPECT_EQ(d.getRecordTrlChnlDataWave(0, 1), t->channels[0]->dataWave);
  EXPECT_EQ(d.getChnlNameMonit(3, 0), CString("XYZWVUTSRQ"));
  EXPECT_EQ(d.getChnlNameRecord(3, 1), CString());
  for (int index : {-1, 5, 9}) {
    EXPECT_FALSE(d.getChnlShow_PhycVirt(index)) << index;
    EXPECT_EQ(d.getMonitTrlChnlDataWave(index, 0), nullptr) << index;
    EXPECT_EQ(d.getChnlNameMonit(index, 0), CString()) << index;
  }
  // A channel beyond the flags is not shown for these, and an empty entry is no channel.
  trialtest::add(*t, 101, "LONGER_THAN_ALL", {1.0});
  EXPECT_FALSE(d.getChnlShow_PhycVirt(5));
  EXPECT_EQ(d.getMonitTrlChnlDataWave(5, 1), nullptr);
  // The trial has this channel, so it is found as long as the flags are not asked about.
  EXPECT_NE(d.getMonitTrlChnlDataWave(5, 0), nullptr);
  // The fifteen-letter name does not win because channel 5 has no flag. getShowZoomUsed treats the
  // same situation the other way and counts such a channel as shown.
  EXPECT_EQ(d.getLongestChannelName(), CString("ABCDEFGHJ"));
  delete t->channels[0];
  t->channels[0] = nullptr;
  EXPECT_FALSE(d.getChnlShow_PhycVirt(0));
  EXPECT_EQ(d.getChnlNameMonit(0, 0), CString());

  CMeAcqDataqv shortNames;
  oneTrial(shortNames, {{101, "ABC"}, {101, "AB"}});
  shortNames.checkInitChnlParam(nullptr);
  // "Non" is also the length to beat: "ABC" is shown and has three letters, but only a longer name
  // replaces the default text.
  EXPECT_EQ(shortNames.getLongestChannelName(), CString("Non"));
  CMeAcqDataqv none;
  EXPECT_EQ(none.getLongestChannelName(), CString("Non"));
  EXPECT_EQ(none.getShowVirtChnl(), 1);
  EXPECT_EQ(none.setShowVirtChnl(0), 1);
  EXPECT_EQ(none.getShowVirtChnl(), 0);
}

TEST(AcqDataSetShow, ViewersAreListedOnceAndInvalidated) {
  CMeAcqDataqv d;
  CWnd a, b, c;
  // Adding returns the new number of viewers, or 0 when nothing was added. Removing returns how
  // many are left, or -1 for a window that is not listed.
  EXPECT_EQ(d.viewerAdd(&a), 1);
  EXPECT_EQ(d.viewerAdd(&a), 0);
  EXPECT_EQ(d.viewerAdd(&b), 2);
  EXPECT_EQ(d.viewerAdd(nullptr), 0);  // a null window is never listed
  EXPECT_EQ(d.viewerRemove(&c, 0), -1);
  EXPECT_EQ(d.viewerRemove(&a, 0), 1);
  EXPECT_EQ(d.viewers[0], &b);
  // Invalidating adds the window first; windows without a handle are passed over.
  EXPECT_EQ(d.viewerInvalidate(1, &c, 1), 2);
  // With a last argument of 0 just the given window is handled, hence 1 although three are listed
  // by now. With 1 the whole list is handled, hence 3 for the null window below.
  EXPECT_EQ(d.viewerInvalidate(0, &a, 0), 1);
  EXPECT_EQ(d.viewers.GetSize(), 3);
  EXPECT_EQ(d.viewerInvalidate(0, nullptr, 0), 0);
  EXPECT_EQ(d.viewerInvalidate(0, nullptr, 1), 3);
  // The flag 1 empties the list: three windows were in it and none is left, although one was
  // named.
  EXPECT_EQ(d.viewerRemove(&b, 1), 0);
  EXPECT_EQ(d.viewers.GetSize(), 0);
}

TEST(AcqDataSetShow, MapColoursComeFromTheTableByStep) {
  CMeAcqDataqv d;
  const CM3DIndex2Colorqv& map = d.colourMap;
  // Expected colours are looked up in the data set's own table by step, so the test checks the
  // choice of step and not the colours themselves.
  auto positive = [&](int i) { return COLORREF(map.colorNpPositive[i]); };
  auto negative = [&](int i) { return COLORREF(map.colorNpNegative[i]); };
  // MEG: N = -4, P = 2, U = 10, L = -10. EEG keeps its new settings N = -1, P = 1, U = 1, L = -1.
  d.megMapColour[0] = -4, d.megMapColour[1] = 2, d.megMapColour[2] = 10, d.megMapColour[3] = -10;
  // Result 2 means above U, 1 below L and 0 between them, with the limits themselves counted as
  // between. For 15 the brush divides, (15 - 10) / 2 = 2.5, and takes step 2; the pen multiplies,
  // 5 * 2, and takes step 10. Steps stop at 510, the last one used, so 5000 cannot run past it.
  struct Case {
    bool eeg;
    double v;
    int result;
    COLORREF brush, pen;
  } cases[] = {
      {false, 15, 2, positive(2), positive(10)},
      {false, 5000, 2, positive(510), positive(510)},
      {false, 10, 0, positive(0), positive(0)},
      {false, -10, 0, positive(0), positive(0)},
      {false, 0, 0, positive(0), positive(0)},
      {false, -30, 1, negative(5), negative(0)},  // the pen's negative product is clamped to 0
      {false, -1e9, 1, negative(510), negative(0)},
      {true, 3.5, 2, positive(2), positive(2)},
      {true, -3.5, 1, negative(2), negative(0)},  // the brush grades by the absolute quotient
      {true, -600, 1, negative(510), negative(0)},
      {true, 0.5, 0, positive(0), positive(0)},
  };
  CDC dc;
  for (const Case& c : cases) {
    CBrush brush;
    CPen pen;
    const int rb = c.eeg ? d.set2DElectrodeColorBrush(&dc, &brush, c.v) : d.set2DSensorColorBrush(&dc, &brush, c.v);
    const int rp = c.eeg ? d.set2DElectrodeColorPen(&dc, &pen, c.v) : d.set2DSensorColorPen(&dc, &pen, c.v);
    EXPECT_EQ(rb, c.result) << c.v;
    EXPECT_EQ(rp, c.result) << c.v;
    EXPECT_EQ(brush.logBrush().lbColor, c.brush) << c.v;
    EXPECT_EQ(brush.logBrush().lbStyle, UINT(BS_SOLID)) << c.v;
    EXPECT_EQ(pen.logPen().lopnColor, c.pen) << c.v;
    EXPECT_EQ(pen.logPen().lopnStyle, UINT(PS_SOLID)) << c.v;
    EXPECT_EQ(pen.logPen().lopnWidth.x, 1) << c.v;
    EXPECT_EQ(dc.GetCurrentBrush(), &brush) << c.v;
    EXPECT_EQ(dc.GetCurrentPen(), &pen) << c.v;
    // The stock objects go back into the device context before the brush and pen leave scope,
    // because a GDI object should not be destroyed while it is selected.
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
  }
  // A new data set's MEG settings are all 0: the steps divide by zero without harm.
  CMeAcqDataqv fresh;
  CBrush brush;
  // 1.0 lies above the limit 0, the division by 0 gives infinity, and the step ends at 510.
  // Not-a-number compares false with both limits, so it counts as between them.
  EXPECT_EQ(fresh.set2DSensorColorBrush(&dc, &brush, 1.0), 2);
  EXPECT_EQ(brush.logBrush().lbColor, positive(510));
  EXPECT_EQ(fresh.set2DSensorColorBrush(&dc, &brush, std::nan("")), 0);
  EXPECT_EQ(brush.logBrush().lbColor, positive(0));
  // Map colours off: nothing is made.
  fresh.showMEGSensorActive = 0;
  CPen pen;
  EXPECT_EQ(fresh.set2DSensorColorPen(&dc, &pen, 100), 0);
  // The MEG switch turns off the electrode colours too. A value of 100 would be above the limits
  // of both maps, so the 0 comes from the switch.
  EXPECT_EQ(fresh.set2DElectrodeColorBrush(&dc, &brush, 100), 0);
  EXPECT_FALSE(pen.isCreated());
}
