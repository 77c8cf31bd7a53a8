// Tests of the dataset's display layer: zoom by channel kind, shown channels and their group
// selections, channel queries, 2D colours on known values, and the viewer list with its
// invalidation from the user-interface thread and from a worker.
#include "dataset/megdata/MEGData8Show.h"

#include "afxui/DC.h"
#include "afxui/Dialog.h"
#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The type number alone decides which family and zoom slot a channel falls into. The name is a
// borrowed pointer, so the tests fill it with string literals, which outlive every use.
struct Chan {
  int type;
  const char* name;
};

// One trial in memory whose channels have the given types and names, 4 samples each.
void build(CMEGData8Show& data, const std::vector<Chan>& channels) {
  // A fatal ASSERT returns only from the function it stands in, so a failure here leaves build()
  // but lets the calling test run on. ASSERT also needs the function to return void.
  ASSERT_EQ(data.initMEGData(1, static_cast<int>(channels.size()), 4), 1);
  CMDTrialqv* trial = data.getMDTrial(0);
  for (size_t c = 0; c < channels.size(); ++c) {
    CMDChannelqv* ch = trial->getChannel(static_cast<int>(c));
    ch->setChannelType(channels[c].type);
    ch->setChannelName(channels[c].name, false);
  }
}

void buildTypes(CMEGData8Show& data, const std::vector<int>& types) {
  std::vector<Chan> channels;
  // Every channel gets the same name, so a test built this way can only tell its channels apart by
  // type and index.
  for (int t : types) channels.push_back({t, "X"});
  build(data, channels);
}

// Per-channel flags for `count` channels with the given shown flags (others of the four as a
// new dataset makes them).
void giveShownFlags(CMEGData& data, const std::vector<int>& shown) {
  // The flag arrays take their length from `shown`, not from the trial. Passing fewer flags than
  // there are channels is how tests reach the "beyond the flag arrays" cases, and an empty vector
  // gives a count of 0.
  const std::vector<int> good(shown.size(), 1), cleared(shown.size(), 0);
  ASSERT_EQ(
      data.setChannelFlags(static_cast<int>(shown.size()), good.data(), shown.data(), cleared.data(), cleared.data()),
      1);
}

// The indices whose shown flag is set.
std::set<int> shownSet(const CMEGData& data) {
  // The walk runs over the flag arrays, not over the trial's channels. A channel past their end is
  // therefore missing from the set, even where a query would treat it as shown.
  std::set<int> s;
  for (int i = 0; i < data.getChannelFlags().count(); ++i)
    if (data.getChannelFlags().values(CChannelFlags::shown)[i]) s.insert(i);
  return s;
}

// Each zoom slot a value of its own, so that a look-up in the wrong slot shows.
void distinctZooms(CMEGData& data) {
  // Slot k holds 10 + k, so slot 0 reads 10.0 and slot 3 reads 13.0. None of these equals 1.0, the
  // answer for an absent channel, or 999.0, the value the set test writes.
  datasettest::changeDisplay(data, [](CDatasetDisplay& s) {
    for (int k = 0; k < CMEGData::zoomKinds; ++k) s.waves.zoom[k] = 10.0 + k;
  });
}

// Deletes a channel of the trial and leaves its entry empty.
void dropChannel(CMEGData& data, int index) {
  CMDTrialqv* trial = data.getCurrentTrialPt();
  // The entry stays in the trial, so the channel count and the indices of the later channels do
  // not move. The dataset must already have a current trial.
  trial->setChannelPt(index, nullptr);
}

}  // namespace

TEST(MEGData8Show, ANewDatasetHasItsDisplayDefaults) {
  // No trial is made here: the display settings exist and can be read before initMEGData() is
  // called.
  CMEGData8Show data;
  EXPECT_EQ(data.getSessionName(), CString("Unknown"));
  EXPECT_DOUBLE_EQ(data.getShowZoomMEGSensor(), 0.005);
  EXPECT_DOUBLE_EQ(data.getShowZoomMEGRef(), 0.001);
  EXPECT_DOUBLE_EQ(data.getShowZoomTrig(), 180.0);
  EXPECT_DOUBLE_EQ(data.getShowTimeScaleX(), 1.0);
  EXPECT_TRUE(data.getShowVirtChnl());
}

// ---- Zoom ----

TEST(MEGData8Show, EachChannelTypeReadsAndSetsItsOwnZoom) {
  // -1 matches no slot index, so for these types the comparison loop below expects all the slots
  // to be unchanged.
  constexpr int none = -1;
  using D = CMEGData;
  // Reading and setting are separate mappings. Types such as 14, 104 or 301 read the zoom of their
  // family but cannot change it, so the two slots are listed apart. The numbers next to each
  // range, such as 9 and 21 around 10 to 20, pin down where the range ends.
  struct Case {
    int type;
    int read;  // slot getShowZoomChnl returns
    int set;   // slot setShowZoomChnl changes
  } cases[] = {
      {10, D::zoomMEGRef, D::zoomMEGRef},         {13, D::zoomMEGRef, D::zoomMEGRef},
      {14, D::zoomMEGRef, none},                  {20, D::zoomMEGRef, none},
      {100, D::zoomMEGSensor, D::zoomMEGSensor},  {103, D::zoomMEGSensor, D::zoomMEGSensor},
      {104, D::zoomMEGSensor, none},              {120, D::zoomMEGSensor, none},
      {300, D::zoomEEGRef, D::zoomEEGRef},        {301, D::zoomEEGRef, none},
      {310, D::zoomEEGRef, none},                 {354, D::zoomEEGRef, none},
      {302, D::zoomEEGSensor, D::zoomEEGSensor},  {303, D::zoomEEGSensor, D::zoomEEGSensor},
      {304, D::zoomOthers, none},                 {309, D::zoomOthers, none},
      {400, D::zoomOthers, D::zoomOthers},        {402, D::zoomOthers, D::zoomOthers},
      {403, D::zoomOthers, none},                 {420, D::zoomType420, none},
      {600, D::zoomTrig, D::zoomTrig},            {602, D::zoomTrig, D::zoomTrig},
      {603, D::zoomOthers, none},                 {900, D::zoomSourceSns, none},
      {901, D::zoomSourceSns, none},              {902, D::zoomType902, D::zoomType902},
      {903, D::zoomVirtual, D::zoomVirtual},      {904, D::zoomType904, D::zoomType904},
      {0, D::zoomOthers, none},                   {9, D::zoomOthers, none},
      {21, D::zoomOthers, none},                  {99, D::zoomOthers, none},
      {-1, D::zoomOthers, none},
  };
  std::vector<int> types;
  // All the types go into a single trial, so the index of a case is also the index of its channel.
  for (const Case& c : cases) types.push_back(c.type);
  CMEGData8Show data;
  buildTypes(data, types);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.type);
    // The slots are filled anew in each round, because the previous case may have left 999.0 in
    // one of them.
    distinctZooms(data);
    EXPECT_EQ(data.getShowZoomChnl(i), 10.0 + c.read);
    EXPECT_EQ(data.setShowZoomChnl(i, 999.0), 1);  // 1 also when nothing was set
    // All slots are compared, not just the expected one. Type 100 must turn slot 0 from 10.0 into
    // 999.0 and leave the rest; type 104 reads 10.0 from the same slot, but setting it changes
    // nothing although the call returns 1.
    for (int k = 0; k < CMEGData::zoomKinds; ++k)
      EXPECT_EQ(data.getDisplaySettings().waves.zoom[k], k == c.set ? 999.0 : 10.0 + k) << "slot " << k;
  }
}

// Waveforms scale a stored sample by the zoom of its kind times the channel's unit factor, so
// that counts are drawn at the size of their value; the zoom itself stays per unit.
TEST(MEGData8Show, DrawScaleIsTheZoomInTheChannelsUnit) {
  CMEGData8Show data;
  buildTypes(data, {100, 100, 302});
  distinctZooms(data);
  // Channel 1 is given no unit on purpose: its factor stays 1, so its scale equals its plain zoom.
  data.getCurrentTrialPt()->getChannel(0)->setUnit(0.017, "femtotesla");
  data.getCurrentTrialPt()->getChannel(2)->setUnit(-2.0, "microvolt");
  // For channel 0 this is 10.0 * 0.017 = 0.17. The cast makes the enumerator an int before it is
  // added to a double, a mix of enumeration and floating point that C++20 deprecates.
  EXPECT_DOUBLE_EQ(data.getShowScaleChnl(0), (10.0 + static_cast<int>(CMEGData::zoomMEGSensor)) * 0.017);
  EXPECT_DOUBLE_EQ(data.getShowScaleChnl(1), 10.0 + static_cast<int>(CMEGData::zoomMEGSensor));
  // A negative unit factor keeps its sign, so such a channel is drawn upside down relative to its
  // stored samples.
  EXPECT_DOUBLE_EQ(data.getShowScaleChnl(2), (10.0 + static_cast<int>(CMEGData::zoomEEGSensor)) * -2.0);
  EXPECT_DOUBLE_EQ(data.getShowZoomChnl(0), 10.0 + static_cast<int>(CMEGData::zoomMEGSensor));
  // Index 7 lies past the three channels. The scale falls back to the neutral 1.0, as the zoom
  // does for an absent channel.
  EXPECT_DOUBLE_EQ(data.getShowScaleChnl(7), 1.0);
}

TEST(MEGData8Show, ZoomOfAChannelThatIsNotThereIsOne) {
  // The recorder is created before the datasets, so that the count at the end covers every call in
  // the test. These look-ups must fail quietly, without a message to the user.
  testsupport::MessageBoxRecorder boxes;
  CMEGData8Show empty;
  EXPECT_EQ(empty.getShowZoomChnl(0), 1.0);
  EXPECT_EQ(empty.setShowZoomChnl(0, 5.0), 0);
  // Without a trial the zoom in use is 0.0. That differs from the 1.0 returned for a trial whose
  // channels are all of kinds that do not count.
  EXPECT_EQ(empty.getShowZoomUsed(), 0.0);

  CMEGData8Show data;
  buildTypes(data, {600, 100, 10});
  dropChannel(data, 2);
  distinctZooms(data);
  // The indices are one past the end, an emptied entry, the first value below the special -1, and
  // one far out of range.
  for (int index : {3, 2, -2, 1000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(data.getShowZoomChnl(index), 1.0);
    EXPECT_EQ(data.setShowZoomChnl(index, 5.0), 0);
  }
  // The rejected calls above tried to write 5.0. Every slot must still hold its own value.
  for (int k = 0; k < CMEGData::zoomKinds; ++k) EXPECT_EQ(data.getDisplaySettings().waves.zoom[k], 10.0 + k);
  // -1 is the trial's current channel.
  ASSERT_EQ(data.setCurrentChannel(0, 1), 1);
  // Channel 1 has type 100, so -1 resolves to the MEG sensor slot for reading and for setting.
  EXPECT_EQ(data.getShowZoomChnl(-1), 10.0 + static_cast<int>(CMEGData::zoomMEGSensor));
  EXPECT_EQ(data.setShowZoomChnl(-1, 7.0), 1);
  EXPECT_EQ(data.getShowZoomMEGSensor(), 7.0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData8Show, ZoomInUseFollowsTheShownChannelsByPrecedence) {
  using D = CMEGData;
  const double one = 1.0;
  // The first kind in the order MEG sensor, MEG reference, EEG sensor, EEG reference, trigger,
  // others that has a shown channel decides, whatever the order of the channels. Types 903, 420,
  // 104 and 14 do not take part, although each of them reads a zoom slot of its own through
  // getShowZoomChnl().
  struct Case {
    const char* what;
    std::vector<int> types;
    std::vector<int> shown;  // flag arrays; channels beyond them count as shown
    int slot;                // -1: the result is 1.0
  } cases[] = {
      {"a MEG sensor after a reference wins", {10, 600, 100}, {1, 1, 1}, D::zoomMEGSensor},
      {"references before EEG, trigger, others", {400, 600, 300, 302, 10}, {1, 1, 1, 1, 1}, D::zoomMEGRef},
      {"EEG sensors before EEG references", {400, 600, 300, 303}, {1, 1, 1, 1}, D::zoomEEGSensor},
      {"EEG references before triggers", {400, 600, 300}, {1, 1, 1}, D::zoomEEGRef},
      {"triggers before other channels", {401, 602}, {1, 1}, D::zoomTrig},
      {"other channels", {903, 402}, {1, 1}, D::zoomOthers},
      {"no kind that counts", {903, 420, 104, 14}, {1, 1, 1, 1}, -1},
      {"hidden channels do not count", {100, 10, 302}, {0, 1, 0}, D::zoomMEGRef},
      {"beyond the flag arrays is shown", {302, 100}, {1}, D::zoomMEGSensor},
      {"without flag arrays all are shown", {600, 101}, {}, D::zoomMEGSensor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMEGData8Show data;
    buildTypes(data, c.types);
    // In the case with types {302, 100} and flags {1}, channel 1 has no flag and still counts as
    // shown, so the MEG sensor slot wins. getLongestChannelName() treats such a channel the other
    // way round, as hidden.
    giveShownFlags(data, c.shown);
    distinctZooms(data);
    EXPECT_EQ(data.getShowZoomUsed(), c.slot < 0 ? one : 10.0 + c.slot);
    // The kind is -1 where the zoom is 1.0, which lets a caller tell "no kind in use" from a slot
    // that happens to hold 1.0.
    EXPECT_EQ(data.getShowZoomKindUsed(), c.slot);
  }
}

TEST(MEGData8Show, ZoomKindsAreReadAndSetByIndexAndMatchTheChannelTypes) {
  CMEGData8Show data;
  buildTypes(data, {600, 100, 10, 302, 310, 903, 400, 77});
  distinctZooms(data);
  // A channel is drawn with the gain of its type's kind.
  for (int i = 0; i < 8; ++i) {
    // This ties the type-to-kind mapping to the per-channel look-up: both must name the same slot,
    // also for 310, which shares a slot with 300, and for 77, a type that belongs to none of the
    // listed ranges.
    const int kind = CMEGData8Show::zoomKindOfType(data.getCurrentTrialPt()->getChannel(i)->getChannelType());
    EXPECT_EQ(data.getShowZoomKind(kind), data.getShowZoomChnl(i)) << "channel " << i;
  }
  EXPECT_EQ(data.setShowZoomKind(CMEGData::zoomEEGRef, 0.25), 1);
  EXPECT_EQ(data.getShowZoomEEGRef(), 0.25);
  EXPECT_EQ(data.getShowZoomChnl(4), 0.25);  // type 310 reads the EEG reference gain
  // A gain must be positive and finite. Zero, negative, infinite and NaN values are all refused
  // with 0.
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
    EXPECT_EQ(data.setShowZoomKind(CMEGData::zoomMEGSensor, bad), 0) << bad;
  EXPECT_EQ(data.setShowZoomKind(-1, 1.0), 0);
  // zoomKinds is the number of slots, so as an index it is the first one past the end. Reading it
  // gives 0.0, not the 1.0 that an absent channel gives.
  EXPECT_EQ(data.setShowZoomKind(CMEGData::zoomKinds, 1.0), 0);
  EXPECT_EQ(data.getShowZoomKind(CMEGData::zoomKinds), 0.0);
  // Slot 0 still holds the 10.0 from distinctZooms(), so none of the refused values reached it.
  EXPECT_EQ(data.getShowZoomMEGSensor(), 10.0);
}

TEST(MEGData8Show, ZoomAllMultipliesAllButSourceAndType420) {
  CMEGData8Show data;
  distinctZooms(data);
  EXPECT_EQ(data.zoomAllChnlShow(2.0), 1);
  for (int k = 0; k < CMEGData::zoomKinds; ++k) {
    // These two slots keep their value under a common zoom. With a factor of 2, slot 0 goes from
    // 10.0 to 20.0, while a kept slot stays at 10 + k.
    const bool kept = k == CMEGData::zoomSourceSns || k == CMEGData::zoomType420;
    EXPECT_EQ(data.getDisplaySettings().waves.zoom[k], kept ? 10.0 + k : 2.0 * (10.0 + k)) << "slot " << k;
  }
  // A factor of 0 or one that is not finite would ruin every zoom for good.
  for (double bad : {0.0, std::nan(""), kInf, -kInf}) {
    SCOPED_TRACE(bad);
    // The slots are filled again for each bad factor, so that one factor getting through would not
    // also fail the rounds after it.
    distinctZooms(data);
    EXPECT_EQ(data.zoomAllChnlShow(bad), 0);
    for (int k = 0; k < CMEGData::zoomKinds; ++k) EXPECT_EQ(data.getDisplaySettings().waves.zoom[k], 10.0 + k);
  }
}

TEST(MEGData8Show, ZoomSettersAndTimeScale) {
  CMEGData8Show data;
  EXPECT_EQ(data.setShowZoomMEGSensor(1.5), 1);
  EXPECT_EQ(data.setShowZoomMEGRef(2.5), 1);
  EXPECT_EQ(data.setShowZoomEEGSensor(3.5), 1);
  EXPECT_EQ(data.setShowZoomEEGRef(4.5), 1);
  EXPECT_EQ(data.setShowZoomTrig(5.5), 1);
  EXPECT_EQ(data.setShowZoomOthers(6.5), 1);
  // The six setters reach slots 0 to 3, 7 and 8. The other five entries are the defaults of a new
  // dataset, and listing them shows that no setter touches a neighbouring slot.
  const double expected[CMEGData::zoomKinds] = {1.5, 2.5, 3.5, 4.5, 0.005, 0.005, 0.005, 5.5, 6.5, 128.0, 1.0};
  for (int k = 0; k < CMEGData::zoomKinds; ++k)
    EXPECT_EQ(data.getDisplaySettings().waves.zoom[k], expected[k]) << "slot " << k;
  EXPECT_EQ(data.getShowZoomEEGRef(), 4.5);
  EXPECT_EQ(data.getShowZoomOthers(), 6.5);

  // The sign is dropped and only the size is kept: -2.5 is stored as 2.5. The call still reports
  // success.
  EXPECT_EQ(data.setShowTimeScaleX(-2.5), 1);
  EXPECT_EQ(data.getShowTimeScaleX(), 2.5);
  EXPECT_EQ(data.setShowTimeScaleX(0.75), 1);
  EXPECT_EQ(data.getShowTimeScaleX(), 0.75);
  // -0.0 compares equal to 0.0 and must be refused like it. After each refusal the last good
  // scale, 0.75, stays in force.
  for (double bad : {0.0, -0.0, std::nan(""), kInf, -kInf}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(data.setShowTimeScaleX(bad), 0);
    EXPECT_EQ(data.getShowTimeScaleX(), 0.75);
  }

  EXPECT_EQ(data.setShowVirtChnl(false), 1);
  EXPECT_FALSE(data.getShowVirtChnl());
  // The setting is stored as an integer flag, so both written values are checked as exactly 0 and
  // 1 and not just as false and true.
  EXPECT_EQ(data.getDisplaySettings().waves.showVirtualChannels, 0);
  EXPECT_EQ(data.setShowVirtChnl(true), 1);
  EXPECT_EQ(data.getDisplaySettings().waves.showVirtualChannels, 1);
}

// ---- Shown channels ----

namespace {

// MEG sensors, a MEG reference and EEG kinds of every family, with names to select by word.
const std::vector<Chan> kMixed = {
    {100, "MLC11"}, {100, "MRC11"}, {101, "MLT12"}, {10, "BG1"},  {302, "Fz"},  {300, "REF"},
    {330, "ECG"},   {600, "STIM"},  {340, "IE1"},   {350, "SE1"}, {303, "C3-C4"}, {103, "MZC01"},
};

}  // namespace

TEST(MEGData8Show, ShowByWordShowsOnlyMatchingMEGMeasuringChannels) {
  // The MEG measuring channels of kMixed are indices 0, 1, 2 and 11. The word may stand anywhere
  // in the name and its case matters: "C1" finds MLC11 and MRC11, while "ml" finds nothing. The
  // type is tested as well, so "M" does not bring in the trigger STIM.
  struct Case {
    const char* word;
    std::set<int> shown;
  } cases[] = {
      {"ML", {0, 2}},       {"C1", {0, 1}},  {"", {0, 1, 2, 11}}, {"ml", {}},
      {"BG", {}},  // a MEG reference is not a measuring channel
      {"Fz", {}},  // nor an EEG channel
      {"M", {0, 1, 2, 11}}, {"Z", {11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    CMEGData8Show data;
    build(data, kMixed);
    // build() sets no channel flags, so the selection starts without arrays and has to make them
    // in the length of the trial.
    EXPECT_EQ(data.getChannelFlags().count(), 0);
    EXPECT_EQ(data.setShowGroup4Word(c.word), 1);
    EXPECT_EQ(data.getChannelFlags().count(), static_cast<int>(kMixed.size()));  // the arrays were fitted
    EXPECT_EQ(shownSet(data), c.shown);
  }
}

TEST(MEGData8Show, ShowByEegKind) {
  // Kind 1 takes all the EEG families, 2 the sensors (302, 303), 3 the reference (300), and 4, 5
  // and 6 the types 330, 340 and 350. The values on either side, 0 and 7, select no kind and show
  // every channel, MEG and trigger included.
  struct Case {
    int kind;
    std::set<int> shown;
  } cases[] = {
      {1, {4, 5, 6, 8, 9, 10}}, {2, {4, 10}}, {3, {5}}, {4, {6}}, {5, {8}}, {6, {9}},
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  {7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CMEGData8Show data;
    build(data, kMixed);
    // All flags start set, so a correct result proves that the other channels were actively
    // hidden.
    giveShownFlags(data, std::vector<int>(kMixed.size(), 1));
    EXPECT_EQ(data.setShowGroup4WordEeg("MLC", c.kind), 1);  // the word plays no part
    EXPECT_EQ(shownSet(data), c.shown);
  }
}

TEST(MEGData8Show, GroupSelectionsHideMissingChannels) {
  CMEGData8Show data;
  build(data, kMixed);
  // Channel 0 would match both selections below. With its entry empty it must drop out of "all
  // channels" and out of "ML", which leaves only index 2 there.
  dropChannel(data, 0);
  EXPECT_EQ(data.setShowGroup4WordEeg("", 0), 1);
  EXPECT_EQ(shownSet(data), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(data.setShowGroup4Word("ML"), 1);
  EXPECT_EQ(shownSet(data), (std::set<int>{2}));
}

TEST(MEGData8Show, GroupSelectionsFailWhenTheFlagArraysCannotBeMade) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData8Show data;
  build(data, kMixed);
  giveShownFlags(data, {0, 1});  // arrays of another trial: they must be made anew
  // The check runs after each failed call. A selection must get its new arrays before it gives up
  // the old ones, or a failed allocation would lose the two flags that were there.
  const auto unchanged = [&data] {
    EXPECT_EQ(data.getChannelFlags().count(), 2);
    EXPECT_EQ(shownSet(data), (std::set<int>{1}));
  };
  {
    // The inner block limits the induced failure to one call, so that the checks after it run with
    // normal allocation.
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(data.setShowGroup4Word("ML"), 0);
    // A return of 0 alone could come from an earlier refusal. This shows that the call really got
    // as far as allocating.
    EXPECT_TRUE(fail.happened());
  }
  unchanged();
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(data.setShowGroup4WordEeg("", 1), 0);
    EXPECT_TRUE(fail.happened());
  }
  unchanged();
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(data.setShowMEGMeasureChannel(), 0);
    EXPECT_TRUE(fail.happened());
  }
  unchanged();
  EXPECT_EQ(boxes.count(), 0u);  // no question about channels that were never looked at
}

TEST(MEGData8Show, ShowByWordOfATrialNeedsThatTrial) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData8Show none;
  // With no trial at all, even -1 for the current trial has nothing to refer to, and every
  // selection returns 0 without a message.
  EXPECT_EQ(none.setShowGroup4WordTrial("ML", -1, false), 0);
  EXPECT_EQ(none.setShowGroup4Word("ML"), 0);
  EXPECT_EQ(none.setShowGroup4WordEeg("", 1), 0);
  EXPECT_EQ(none.setShowMEGMeasureChannel(), 0);

  CMEGData8Show data;
  build(data, kMixed);
  giveShownFlags(data, std::vector<int>(kMixed.size(), 1));
  // The dataset holds only trial 0, so 1 is one past the end, and -2 lies just below the special
  // -1.
  for (int trial : {1, -2, 5}) {
    SCOPED_TRACE(trial);
    EXPECT_EQ(data.setShowGroup4WordTrial("ML", trial, true), 0);
    EXPECT_EQ(shownSet(data).size(), kMixed.size());  // nothing changed
  }
  EXPECT_EQ(data.setShowGroup4WordTrial("MR", 0, false), 1);
  EXPECT_EQ(shownSet(data), (std::set<int>{1}));
  // -1 selects the current trial, which is trial 0 here. The new group replaces the one before it:
  // MRC11 is no longer shown.
  EXPECT_EQ(data.setShowGroup4WordTrial("ML", -1, false), 1);
  EXPECT_EQ(shownSet(data), (std::set<int>{0, 2}));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData8Show, ShowMeasuringChannelsFallsBackAsTheUserAgrees) {
  // The texts are compared in full and in order, so rewording a question in the dataset means
  // changing it here too.
  const CString askEeg("No MEG measure channels, show EEG?");
  const CString askMegEeg("No MEG/EEG measure channels, show all MEG/EEG?");
  const CString askAll("No MEG/EEG channels, show all channels?");
  // The search widens step by step: MEG measuring channels, then EEG measuring, then all MEG and
  // EEG, then everything, with a question before each wider step. For {300, 600, 10}, the first
  // yes finds no EEG sensor, and the second shows 0 and 2 but not the trigger. A no leaves nothing
  // shown and returns 0. Showing everything also returns 0, so 0 does not mean that the picture is
  // empty.
  struct Case {
    const char* what;
    std::vector<int> types;
    std::vector<int> answers;
    int result;
    std::set<int> shown;
    std::vector<CString> texts;
  } cases[] = {
      {"MEG measuring channels at once", {302, 100, 10, 103}, {}, 1, {1, 3}, {}},
      {"EEG-only trial, yes", {302, 300, 600, 303}, {IDYES}, 1, {0, 3}, {askEeg}},
      {"EEG-only trial, no", {302, 300, 600}, {IDNO}, 0, {}, {askEeg}},
      {"references only", {300, 600, 10}, {IDYES, IDYES}, 1, {0, 2}, {askEeg, askMegEeg}},
      {"references only, no", {300, 600, 10}, {IDYES, IDNO}, 0, {}, {askEeg, askMegEeg}},
      {"no MEG or EEG: all shown, still 0", {600, 400, 903}, {IDYES, IDYES, IDYES}, 0, {0, 1, 2},
       {askEeg, askMegEeg, askAll}},
      {"no MEG or EEG, no", {600, 400}, {IDYES, IDYES, IDNO}, 0, {}, {askEeg, askMegEeg, askAll}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own recorder, so leftover answers or recorded texts cannot run into the
    // next case.
    testsupport::MessageBoxRecorder boxes;
    // The answers have to be queued before the selection runs, because the questions are asked
    // inside that call.
    for (int a : c.answers) boxes.answer(a);
    CMEGData8Show data;
    buildTypes(data, c.types);
    giveShownFlags(data, std::vector<int>(c.types.size(), 1));
    EXPECT_EQ(data.setShowMEGMeasureChannel(), c.result);
    EXPECT_EQ(shownSet(data), c.shown);
    EXPECT_EQ(boxes.texts(), c.texts);
    // The low four bits of a message box type hold its button set. Masking them out ignores icon
    // and default-button flags.
    for (UINT type : boxes.types()) EXPECT_EQ(type & 0xF, static_cast<UINT>(MB_YESNO));
  }
}

// A group that hides the trial's current channel makes its first shown channel current, so that
// the channel the picture marks and the channel commands act on is one the picture shows; a
// current channel the group shows stays current.
TEST(MEGData8Show, TheCurrentChannelIsOneTheGroupShows) {
  struct Case {
    const char* what;
    int current;
    // A callable per case lets the different selection methods share one set of checks.
    std::function<int(CMEGData8Show&)> group;
    // The first shown channel takes over: EEG kind 2 shows 4 and 10, so current channel 11 gives
    // way to 4. A group that shows nothing has no channel to offer, so channel 3 stays current and
    // the call still returns 1.
    int after;
  } cases[] = {
      {"trigger current, MEG measuring shown", 7, [](CMEGData8Show& d) { return d.setShowMEGMeasureChannel(); }, 0},
      {"shown current stays", 2, [](CMEGData8Show& d) { return d.setShowMEGMeasureChannel(); }, 2},
      {"by word", 0, [](CMEGData8Show& d) { return d.setShowGroup4Word(CString("MR")); }, 1},
      {"EEG kind", 11, [](CMEGData8Show& d) { return d.setShowGroup4WordEeg(CString(), 2); }, 4},
      {"a group showing nothing leaves it", 3, [](CMEGData8Show& d) { return d.setShowGroup4Word(CString("ml")); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMEGData8Show data;
    build(data, kMixed);
    CMDTrialqv* trial = data.getTrialqv(-1);
    ASSERT_TRUE(trial);
    // The current channel is set before the group is applied, since it is the selection that moves
    // it.
    trial->setCurrentChannel(c.current);
    EXPECT_EQ(c.group(data), 1);
    EXPECT_EQ(trial->getCurntChnlIndx(), c.after);
  }
}

TEST(MEGData8Show, ShowMeasuringChannelsOfATrialWithoutChannelsSaysSo) {
  testsupport::MessageBoxRecorder boxes;
  // Three answers cover the three questions. The fourth box expected below is the closing message,
  // which asks nothing.
  for (int i = 0; i < 3; ++i) boxes.answer(IDYES);
  CMEGData8Show data;
  buildTypes(data, {600});
  dropChannel(data, 0);  // a channel entry, but no channel
  EXPECT_EQ(data.setShowMEGMeasureChannel(), 0);
  ASSERT_EQ(boxes.count(), 4u);
  EXPECT_EQ(boxes.last(), CString("No channel to show"));
}

TEST(MEGData8Show, SensorShowSetsOneChannelForAllTrials) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData8Show none;
  EXPECT_EQ(none.setMEGSensorShow(true, 0), 0);

  CMEGData8Show data;
  build(data, kMixed);
  // All flags start cleared, so that each later set contains just the channels this test switched
  // on.
  giveShownFlags(data, std::vector<int>(kMixed.size(), 0));
  EXPECT_EQ(data.setMEGSensorShow(true, 4), 1);
  EXPECT_EQ(shownSet(data), (std::set<int>{4}));
  // Channel 7 is made current first, so that -1 has a target different from channel 4, which is
  // already shown.
  ASSERT_EQ(data.setCurrentChannel(0, 7), 1);
  EXPECT_EQ(data.setMEGSensorShow(true, -1), 1);  // the current channel
  EXPECT_EQ(shownSet(data), (std::set<int>{4, 7}));
  EXPECT_EQ(data.setMEGSensorShow(false, 4), 1);
  EXPECT_EQ(shownSet(data), (std::set<int>{7}));
  // kMixed has 12 channels, so 12 is the first index past the end. -2 checks that only -1 stands
  // for the current channel.
  for (int bad : {12, -2, 100}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(data.setMEGSensorShow(true, bad), 0);
  }
  EXPECT_EQ(shownSet(data), (std::set<int>{7}));
  // The processing layer's form, with its two unused arguments, is still reachable.
  EXPECT_EQ(data.setMEGSensorShow(true, 0, 0, false), 1);
  EXPECT_EQ(shownSet(data), (std::set<int>{0, 7}));
  EXPECT_EQ(boxes.count(), 0u);
}

// ---- Channel queries ----

TEST(MEGData8Show, ChannelQueriesAnswerForExistingAndShownChannels) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData8Show data;
  build(data, {{100, "MLC11"}, {302, "Fz"}, {600, "STIM"}, {10, "BG1"}});
  giveShownFlags(data, {1, 0, 1, 1});
  // The flag of channel 2 stays set while its entry is emptied. The queries must therefore check
  // that the channel exists and not rely on the flag alone.
  dropChannel(data, 2);
  CMDTrialqv* trial = data.getCurrentTrialPt();
  // An empty string stands for "no such channel" in `all` and for "absent or hidden" in `shown`.
  // Unlike in the zoom calls, -1 is not the current channel here but simply an index out of range.
  struct Case {
    int channel;
    const char* all;    // name without shownOnly
    const char* shown;  // name with shownOnly
  } cases[] = {
      {0, "MLC11", "MLC11"}, {1, "Fz", ""}, {2, "", ""}, {3, "BG1", "BG1"}, {4, "", ""}, {-1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    EXPECT_EQ(data.getChnlName_PhycVirt(c.channel, false), CString(c.all));
    EXPECT_EQ(data.getChnlName_PhycVirt(c.channel, true), CString(c.shown));
    EXPECT_EQ(data.getChnlShow_PhycVirt(c.channel), *c.shown != 0);
    // The channel is fetched only where a name is expected, so indices 4 and -1 are not passed to
    // getChannel(). A non-empty `shown` goes with a non-empty `all` in the table, so `ch` is not
    // null where the last check uses it.
    CMDChannelqv* ch = *c.all ? trial->getChannel(c.channel) : nullptr;
    EXPECT_EQ(data.getTrlChnlDataWave(c.channel, false), ch ? ch->getDataWave() : nullptr);
    EXPECT_EQ(data.getTrlChnlDataWave(c.channel, true), *c.shown ? ch->getDataWave() : nullptr);
  }
  // The comparisons above would also hold if both sides were null. This makes sure that channel 0
  // really has sample data.
  EXPECT_NE(data.getTrlChnlDataWave(0, true), nullptr);

  CMEGData8Show empty;
  EXPECT_EQ(empty.getChnlName_PhycVirt(0, false), CString());
  EXPECT_FALSE(empty.getChnlShow_PhycVirt(0));
  EXPECT_EQ(empty.getTrlChnlDataWave(0, false), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData8Show, SpectrumPlaneOfAChannel) {
  CMEGData8Show data;
  build(data, {{100, "MLC11"}, {100, "MRC11"}});
  giveShownFlags(data, {1, 0});
  CMDTrialqv* trial = data.getCurrentTrialPt();
  for (int c = 0; c < 2; ++c) {
    // Passing true has the spectrum made for the channel; the look-ups further down pass false and
    // expect it to be there already.
    CSpctmChnlqv* sp = trial->getChannel(c)->getSpctmChnl(true, 2);
    ASSERT_NE(sp, nullptr);
    ASSERT_EQ(sp->initSpctmSpace(3, 5, 1, 0, 0), 1);  // only the real plane
  }
  // The two channels have separate planes, so a look-up that returned the wrong channel's data
  // would not match.
  const double* real = trial->getChannel(0)->getSpctmChnl(false, 2)->getSpctmDataPtr(0);
  const double* hiddenReal = trial->getChannel(1)->getSpctmChnl(false, 2)->getSpctmDataPtr(0);
  struct Case {
    const char* what;
    int channel;
    bool shownOnly;
    int spectrum;
    int part;
    const double* plane;
  } cases[] = {
      {"present", 0, true, 2, 0, real},
      {"hidden, all asked", 1, false, 2, 0, hiddenReal},
      {"hidden, shown asked", 1, true, 2, 0, nullptr},
      {"absent plane", 0, false, 2, 1, nullptr},
      {"plane out of range", 0, false, 2, 4, nullptr},
      {"absent spectrum", 0, false, 0, 0, nullptr},
      {"spectrum out of range", 0, false, 3, 0, nullptr},
      {"channel out of range", 2, false, 2, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The starting value -7 is neither a size nor 0, so the checks show that a failed look-up
    // writes 0 to both outputs and does not leave them alone.
    INT64 times = -7, freqs = -7;
    EXPECT_EQ(data.getChnlSpctmData(c.channel, c.shownOnly, c.spectrum, c.part, &times, &freqs), c.plane);
    EXPECT_EQ(times, c.plane ? 3 : 0);
    EXPECT_EQ(freqs, c.plane ? 5 : 0);
  }
  // Both size outputs are optional: a caller that wants only the plane may pass null for them.
  EXPECT_EQ(data.getChnlSpctmData(0, true, 2, 0, nullptr, nullptr), real);
}

TEST(MEGData8Show, LongestNameOfTheShownChannels) {
  // A name wins only if it is strictly longer than the best so far, and the start is the
  // three-letter "Non". So "BG1" does not replace it, "STIM" does, and MLC11 holds against the
  // equally long MRC11 after it.
  struct Case {
    const char* what;
    std::vector<Chan> channels;
    std::vector<int> shown;
    const char* longest;
  } cases[] = {
      {"first of the longest wins", {{302, "Fz"}, {100, "MLC11"}, {100, "MRC11"}, {302, "Cz"}}, {1, 1, 1, 1}, "MLC11"},
      {"hidden names do not count", {{100, "MLC11"}, {100, "VERYLONG"}}, {1, 0}, "MLC11"},
      {"three characters never win", {{302, "Fz"}, {10, "BG1"}}, {1, 1}, "Non"},
      {"four do", {{302, "Fz"}, {600, "STIM"}}, {1, 1}, "STIM"},
      {"beyond the flag arrays is hidden", {{302, "Fz"}, {600, "STIM"}}, {1}, "Non"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMEGData8Show data;
    build(data, c.channels);
    giveShownFlags(data, c.shown);
    EXPECT_EQ(data.getLongestChannelName(), CString(c.longest));
  }
}

TEST(MEGData8Show, LongestNameDoesNotOpenATrial) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData8Show none;
  EXPECT_EQ(none.getLongestChannelName(), CString("Non"));

  CMEGData8Show data;
  ASSERT_EQ(data.initMEGData(2, 1, 4), 1);
  giveShownFlags(data, {1});
  data.getMDTrial(1)->getChannel(0)->setChannelName("LONGNAME", false);
  // Trial 1 becomes current but lives only in its (missing) file: opening it would complain.
  data.setLoadedTrial(1, nullptr);
  data.setCurrentTrialIndx(1);
  EXPECT_EQ(data.getLongestChannelName(), CString("Non"));
  // Asked after the name look-up, this shows that the look-up itself did not bring trial 1 into
  // memory.
  EXPECT_EQ(data.getCurrentTrialPt(), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

// ---- 2D colours ----

namespace {

// The second ramp of the colour map, entry i, as its rule gives it.
COLORREF positive(int i) { return i <= 255 ? RGB(i, 0, 0) : RGB(255, i - 255, 0); }
// Both ramps run from entry 0, which is black in each, to entry 510. The negative one first raises
// blue, then green: entry 255 is RGB(0, 0, 255), entry 316 is RGB(0, 61, 255) and entry 510 is
// RGB(0, 255, 255).
COLORREF negative(int i) { return i <= 255 ? RGB(0, 0, i) : RGB(0, i - 255, 255); }

// The brush forms divide the distance from the threshold by the step, while the pen forms multiply
// by it. One value can therefore give different entries for a brush and a pen.
enum class Form { sensorBrush, electrodeBrush, sensorPen, electrodePen };

int pick(const CMEGData8Show& data, Form form, double value, COLORREF& colour) {
  switch (form) {
    case Form::sensorBrush: return data.get2DSensorColorBrush(value, colour);
    case Form::electrodeBrush: return data.get2DElectrodeColorBrush(value, colour);
    case Form::sensorPen: return data.get2DSensorColorPen(value, colour);
    case Form::electrodePen: return data.get2DElectrodeColorPen(value, colour);
  }
  // -2 is not a result any colour call is expected to give, so a form that is not handled fails
  // its check.
  return -2;
}

}  // namespace

TEST(MEGData8Show, TwoDimensionalColoursOfKnownValues) {
  CMEGData8Show data;
  // Sensors: upper threshold 1.0 with step 0.5, lower threshold -1.0 with step 0.25.
  datasettest::changeDisplay(data, [](CDatasetDisplay& s) {
    // The steps above and below differ, so that using the step of the wrong side gives another
    // entry.
    s.sensors.colours2D.thresholdPositive = 1.0;
    s.sensors.colours2D.stepPositive = 0.5;
    s.sensors.colours2D.thresholdNegative = -1.0;
    s.sensors.colours2D.stepNegative = 0.25;
  });
  // Electrodes keep their defaults: 1.0 / 1.0 above, -1.0 / -1.0 below.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The result is 2 above the upper threshold, 1 below the lower one and 0 between them. Entries
  // are cut to whole numbers, so 1.8 becomes 1 and 2.4 becomes 2, and they are held within 0 to
  // 510. NaN compares false with both thresholds and so lands in the middle.
  struct Case {
    Form form;
    double value;
    int result;
    COLORREF colour;
  } cases[] = {
      {Form::sensorBrush, 1.0, 0, positive(0)},  // exactly the threshold is not above it
      {Form::sensorBrush, 0.0, 0, positive(0)},
      {Form::sensorBrush, -1.0, 0, positive(0)},
      {Form::sensorBrush, 1.9, 2, positive(1)},     // 0.9 / 0.5 = 1.8
      {Form::sensorBrush, 150.0, 2, positive(298)},  // 149 / 0.5
      {Form::sensorBrush, 1e9, 2, positive(510)},    // limited to 510
      {Form::sensorBrush, -1.6, 1, negative(2)},     // 0.6 / 0.25 = 2.4
      {Form::sensorBrush, -80.0, 1, negative(316)},
      {Form::sensorBrush, -1e9, 1, negative(510)},
      {Form::sensorBrush, nan, 0, positive(0)},
      {Form::sensorPen, 1.9, 2, positive(0)},      // 0.9 * 0.5 = 0.45
      {Form::sensorPen, 150.0, 2, positive(74)},   // 149 * 0.5
      {Form::sensorPen, -41.0, 1, negative(10)},   // 40 * 0.25
      {Form::sensorPen, -1e9, 1, negative(510)},
      {Form::electrodeBrush, 3.5, 2, positive(2)},   // 2.5 / 1
      {Form::electrodeBrush, -4.0, 1, negative(3)},  // |3 / -1|
      {Form::electrodeBrush, 0.5, 0, positive(0)},
      {Form::electrodePen, 3.5, 2, positive(2)},
      {Form::electrodePen, -4.0, 1, negative(0)},   // 3 * -1: a negative step gives entry 0
      {Form::electrodePen, -600.0, 1, negative(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "form " << static_cast<int>(c.form) << " value " << c.value);
    // The start is a value no case expects, so a call that returned 0 without writing a colour
    // would be noticed.
    COLORREF colour = 0xDEADBEEF;
    EXPECT_EQ(pick(data, c.form, c.value, colour), c.result);
    EXPECT_EQ(colour, c.colour);
  }
}

TEST(MEGData8Show, TwoDimensionalColoursWithoutAStepOrSwitchedOff) {
  CMEGData8Show data;  // the sensor scale of a new dataset: thresholds and steps 0
  COLORREF colour = 0;
  // With a step of 0, the brush form puts any value above the threshold at the last entry, 510.
  // The pen form multiplies instead, 0.5 * 0 = 0, and stays at entry 0.
  EXPECT_EQ(data.get2DSensorColorBrush(0.5, colour), 2);
  EXPECT_EQ(colour, positive(510));
  EXPECT_EQ(data.get2DSensorColorBrush(-0.5, colour), 1);
  EXPECT_EQ(colour, negative(510));
  EXPECT_EQ(data.get2DSensorColorBrush(0.0, colour), 0);
  EXPECT_EQ(colour, positive(0));
  EXPECT_EQ(data.get2DSensorColorPen(0.5, colour), 2);
  EXPECT_EQ(colour, positive(0));

  // The switch covers all four forms, the electrode ones included, although its name speaks of
  // sensors.
  datasettest::changeDisplay(data, [](CDatasetDisplay& s) { s.sensors.showActiveSensors = 0; });
  for (Form form : {Form::sensorBrush, Form::electrodeBrush, Form::sensorPen, Form::electrodePen}) {
    SCOPED_TRACE(static_cast<int>(form));
    colour = 0x123456;
    EXPECT_EQ(pick(data, form, 5.0, colour), -1);
    EXPECT_EQ(colour, 0x123456u);  // nothing chosen
  }
}

// A 6 x 6 white memory DC; paint() fills a rectangle with the selected brush (no pen) and draws
// a line with the selected pen, and gives the colours they came out in.
struct ColourCanvas {
  // The bitmap is declared before the DC, so the DC is destroyed first. GDI cannot delete a bitmap
  // that is still selected into a DC.
  CBitmap bitmap;
  CDC dc;
  ColourCanvas() {
    bitmap.CreateCompatibleBitmap(nullptr, 6, 6);
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    // The white ground differs from the colours under test, so a drawing call that painted nothing
    // is seen in the pixel read back.
    dc.FillSolidRect(0, 0, 6, 6, RGB(255, 255, 255));
  }
  COLORREF brushPixel() {
    // Without a pen, the rectangle has no outline and shows only the brush. The pen found here is
    // put back, so the selection under test is as it was.
    CPen* pen = static_cast<CPen*>(dc.SelectStockObject(NULL_PEN));
    dc.Rectangle(0, 0, 4, 4);
    dc.SelectObject(pen);
    return dc.GetPixel(1, 1);
  }
  COLORREF penPixel() {
    CBrush* brush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    dc.MoveTo(0, 5);
    // LineTo() leaves out its end point, so drawing to x = 6 covers columns 0 to 5. Row 5 lies
    // outside the 4 x 4 rectangle that brushPixel() fills.
    dc.LineTo(6, 5);
    dc.SelectObject(brush);
    return dc.GetPixel(2, 5);
  }
};

TEST(MEGData8Show, TwoDimensionalColoursSelectedIntoADeviceContext) {
  CMEGData8Show data;
  datasettest::changeDisplay(data, [](CDatasetDisplay& s) {
    s.sensors.colours2D.thresholdPositive = 1.0;
    s.sensors.colours2D.stepPositive = 0.5;
    s.sensors.colours2D.thresholdNegative = -1.0;
    s.sensors.colours2D.stepNegative = 0.25;
  });
  struct Case {
    Form form;
    double value;
    int result;
    COLORREF colour;
  } cases[] = {
      {Form::sensorBrush, 1.9, 2, positive(1)},    {Form::sensorBrush, -1.6, 1, negative(2)},
      {Form::sensorBrush, 0.0, 0, positive(0)},    {Form::electrodeBrush, 3.5, 2, positive(2)},
      {Form::sensorPen, 150.0, 2, positive(74)},   {Form::sensorPen, -41.0, 1, negative(10)},
      {Form::electrodePen, -4.0, 1, negative(0)},  {Form::electrodePen, 0.5, 0, positive(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "form " << static_cast<int>(c.form) << " value " << c.value);
    ColourCanvas canvas;
    const bool brushForm = c.form == Form::sensorBrush || c.form == Form::electrodeBrush;
    // The brush and the pen are declared after the canvas and so are destroyed before its DC. They
    // must be deselected by the end of each round.
    CBrush brush;
    CPen pen;
    int result = -2;
    switch (c.form) {
      case Form::sensorBrush: result = data.set2DSensorColorBrush(&canvas.dc, &brush, c.value); break;
      case Form::electrodeBrush: result = data.set2DElectrodeColorBrush(&canvas.dc, &brush, c.value); break;
      case Form::sensorPen: result = data.set2DSensorColorPen(&canvas.dc, &pen, c.value); break;
      case Form::electrodePen: result = data.set2DElectrodeColorPen(&canvas.dc, &pen, c.value); break;
    }
    EXPECT_EQ(result, c.result);
    if (brushForm) {
      // The object stays selected when the call returns, so the caller can draw straight away, as
      // the pixel check below does.
      EXPECT_EQ(canvas.dc.GetCurrentBrush(), &brush);
      LOGBRUSH lb;
      ASSERT_NE(brush.GetLogBrush(&lb), 0);
      EXPECT_EQ(lb.lbStyle, BS_SOLID);
      EXPECT_EQ(canvas.brushPixel(), c.colour);
    } else {
      EXPECT_EQ(canvas.dc.GetCurrentPen(), &pen);
      LOGPEN lp;
      ASSERT_NE(pen.GetLogPen(&lp), 0);
      EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
      // The pen has to be one pixel wide, since a wider line would spread beyond row 5.
      EXPECT_EQ(lp.lopnWidth.x, 1);
      EXPECT_EQ(canvas.penPixel(), c.colour);
    }
    canvas.dc.SelectStockObject(WHITE_BRUSH);  // the caller deletes the object it was given
    canvas.dc.SelectStockObject(BLACK_PEN);
  }
}

TEST(MEGData8Show, TwoDimensionalColourObjectsCanBeReusedAndNeedTheirArguments) {
  CMEGData8Show data;  // steps 0: any value above 0 takes the last colour, below 0 the last negative one
  ColourCanvas canvas;
  CBrush brush;
  EXPECT_EQ(data.set2DSensorColorBrush(&canvas.dc, &brush, 0.5), 2);
  // This second call has to replace the GDI brush inside an object that is still selected into the
  // DC. Both the painted pixel and the stored colour must then be the new ones.
  EXPECT_EQ(data.set2DSensorColorBrush(&canvas.dc, &brush, -0.5), 1);  // the brush held one already
  EXPECT_EQ(canvas.brushPixel(), negative(510));
  LOGBRUSH lb;
  ASSERT_NE(brush.GetLogBrush(&lb), 0);
  EXPECT_EQ(lb.lbColor, negative(510));

  CPen pen;
  // Without a DC nothing is made, and the pen object stays without a handle.
  EXPECT_EQ(data.set2DSensorColorPen(nullptr, &pen, 0.5), 0);
  EXPECT_EQ(pen.GetSafeHandle(), nullptr);
  EXPECT_EQ(data.set2DSensorColorBrush(&canvas.dc, nullptr, 0.5), 0);
  // The refused call leaves the earlier selection in place, so the DC still draws with the old
  // brush.
  EXPECT_EQ(canvas.dc.GetCurrentBrush(), &brush);
  canvas.dc.SelectStockObject(WHITE_BRUSH);
}

TEST(MEGData8Show, TwoDimensionalColoursSwitchedOffSelectNothing) {
  CMEGData8Show data;
  datasettest::changeDisplay(data, [](CDatasetDisplay& s) { s.sensors.showActiveSensors = 0; });
  ColourCanvas canvas;
  // The current objects are noted before the calls, since "selects nothing" can only be checked
  // against what was selected earlier.
  CBrush* before = canvas.dc.GetCurrentBrush();
  CPen* penBefore = canvas.dc.GetCurrentPen();
  CBrush brush;
  CPen pen;
  // When the colours are switched off, the selecting calls return 0 where the get2D calls return
  // -1. A value between the thresholds also gives 0, but there a black brush or pen is selected,
  // so the return value does not tell the two apart.
  EXPECT_EQ(data.set2DSensorColorBrush(&canvas.dc, &brush, 5.0), 0);
  EXPECT_EQ(data.set2DElectrodeColorBrush(&canvas.dc, &brush, -5.0), 0);
  EXPECT_EQ(data.set2DSensorColorPen(&canvas.dc, &pen, 5.0), 0);
  EXPECT_EQ(data.set2DElectrodeColorPen(&canvas.dc, &pen, -5.0), 0);
  EXPECT_EQ(canvas.dc.GetCurrentBrush(), before);
  EXPECT_EQ(canvas.dc.GetCurrentPen(), penBefore);
  EXPECT_EQ(brush.GetSafeHandle(), nullptr);  // no brush or pen was made
  EXPECT_EQ(pen.GetSafeHandle(), nullptr);
  EXPECT_EQ(canvas.brushPixel(), RGB(255, 255, 255));  // still the white stock brush
}

// ---- Viewers ----

namespace {

enum : int { IDD_VIEWER = 9611 };

// This object is built during static initialisation, so the template is registered before a test
// calls Create() with its id.
const afxui::DialogTemplateRegistration registerViewer({
    .id = IDD_VIEWER,
    .caption = "Viewer",
    .cx = 80,
    .cy = 40,
    .controls = {},
});

class CViewerDlg : public CDialog {
 public:
  CViewerDlg() : CDialog(IDD_VIEWER) {}
};

}  // namespace

TEST(MEGData8Show, ViewerListAddsEachWindowOnceAndRemovesIt) {
  CMEGData8Show data;
  // These windows are not created. The list works on the object pointers alone, so no real window
  // is needed to add or remove one.
  CWnd a, b, c;
  // viewerAdd() returns the new length of the list, or 0 if nothing was added. viewerRemove()
  // returns the length that is left, or -1 if the window was not in the list. Its 0 therefore
  // means success with an empty list.
  EXPECT_EQ(data.viewerAdd(&a), 1);
  EXPECT_EQ(data.viewerAdd(&a), 0);  // already there
  EXPECT_EQ(data.viewerAdd(&b), 2);
  EXPECT_EQ(data.viewerAdd(nullptr), 0);
  EXPECT_EQ(data.getViewers().GetSize(), 2);
  EXPECT_EQ(data.viewerRemove(&c, false), -1);
  EXPECT_EQ(data.viewerRemove(nullptr, false), -1);
  EXPECT_EQ(data.viewerRemove(&a, false), 1);
  EXPECT_EQ(data.viewerRemove(&a, false), -1);  // removed twice: nothing happens
  EXPECT_EQ(data.getViewers().GetSize(), 1);
  EXPECT_EQ(data.getViewers()[0], &b);
  EXPECT_EQ(data.viewerAdd(&c), 2);
  // With true as second argument the whole list is emptied, not just the given window: it held b
  // and c, and none is left.
  EXPECT_EQ(data.viewerRemove(&b, true), 0);
  EXPECT_EQ(data.getViewers().GetSize(), 0);

  // Entries put in twice by hand all go, so that none is left to dangle.
  data.getViewerArray()->Add(&a);
  data.getViewerArray()->Add(&b);
  data.getViewerArray()->Add(&a);
  EXPECT_EQ(data.viewerRemove(&a, false), 1);
  EXPECT_EQ(data.getViewers().GetSize(), 1);
  EXPECT_EQ(data.getViewers()[0], &b);
}

TEST(MEGData8Show, InvalidateOnTheUiThreadRegistersAndCounts) {
  CMEGData8Show data;
  CViewerDlg shown, hidden, gone;
  ASSERT_TRUE(shown.Create(IDD_VIEWER));
  ASSERT_TRUE(hidden.Create(IDD_VIEWER));
  ASSERT_TRUE(gone.Create(IDD_VIEWER));
  shown.ShowWindow(SW_SHOW);
  CWnd never;  // a window object without a window

  EXPECT_EQ(data.viewerInvalidate(true, nullptr, false), 0);
  // The last argument chooses between the given window alone (false) and all registered viewers
  // (true). A window that is not in the list yet is added to it on the way, so shown is registered
  // here without viewerAdd().
  EXPECT_EQ(data.viewerInvalidate(true, &shown, false), 1);
  EXPECT_EQ(data.viewerInvalidate(false, &shown, false), 1);
  EXPECT_EQ(data.viewerInvalidate(false, &never, false), 0);  // nothing to invalidate
  EXPECT_EQ(data.getViewers().GetSize(), 2);                  // both registered once
  EXPECT_EQ(data.viewerAdd(&hidden), 3);
  EXPECT_EQ(data.viewerAdd(&gone), 4);
  // Destroying the window leaves the C++ object and its list entry as they are. The list does not
  // notice, so the owner has to call viewerRemove() itself.
  gone.DestroyWindow();
  // Every viewer counts, also the hidden one and the one whose window is gone.
  EXPECT_EQ(data.viewerInvalidate(true, nullptr, true), 4);
  EXPECT_EQ(data.viewerInvalidate(false, &hidden, true), 4);
  // The pending repaints are run here, while all the dialog objects still exist.
  afxui::processEvents();
  EXPECT_EQ(data.viewerRemove(&gone, false), 3);
}

TEST(MEGData8Show, InvalidateFromAWorkerCountsAndQueuesTheRepaints) {
  CMEGData8Show data;
  CViewerDlg shown, hidden, gone;
  ASSERT_TRUE(shown.Create(IDD_VIEWER));
  ASSERT_TRUE(hidden.Create(IDD_VIEWER));
  ASSERT_TRUE(gone.Create(IDD_VIEWER));
  shown.ShowWindow(SW_SHOW);
  data.viewerAdd(&shown);
  data.viewerAdd(&hidden);
  data.viewerAdd(&gone);

  // -1 is not an expected count, so a result the worker failed to write would show.
  int all = -1, one = -1;
  // The user-interface thread waits in join() and handles no events meanwhile. viewerInvalidate()
  // must therefore return without waiting for that thread, or the two would block each other for
  // good.
  std::thread worker([&] {
    all = data.viewerInvalidate(true, nullptr, true);
    one = data.viewerInvalidate(false, &hidden, false);
  });
  // The join also makes the worker's writes to `all` and `one` visible here, so plain ints are
  // enough.
  worker.join();
  EXPECT_EQ(all, 3);
  EXPECT_EQ(one, 1);
  // A window destroyed before the queued repaint runs is skipped there.
  gone.DestroyWindow();
  afxui::processEvents();
  // The entry of the destroyed window was still in the list, so removing it leaves shown and
  // hidden.
  EXPECT_EQ(data.viewerRemove(&gone, false), 2);
}
