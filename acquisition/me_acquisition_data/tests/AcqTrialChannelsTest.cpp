// The trial's channel array, current channel, name lookups, trigger search and bulk setting.
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

using namespace trialtest;

namespace {
// A trial of n channels named C0, C1, ... of kind 302.
void fill(CMeAcqTrialqv& t, int n) {
  // The table holds six names, so n may be at most 6; a larger n would read past its end.
  static const char* names[] = {"C0", "C1", "C2", "C3", "C4", "C5"};
  for (int i = 0; i < n; ++i) add(t, 302, names[i]);
}
}  // namespace

// A position of -1 appends, and other values are clamped to the ends. With three channels, 10
// becomes 3, -5 becomes 0, and 1 puts the new channel before C1, which moves up to index 2.
TEST(AcqTrialChannels, AddingInsertsAtTheClampedPositionKeepsTheOthersAndMakesItCurrent) {
  struct Case {
    int position, expectedIndex;
  };
  for (const Case c : {Case{-1, 3}, Case{10, 3}, Case{-5, 0}, Case{1, 1}, Case{3, 3}}) {
    CMeAcqTrialqv t;
    fill(t, 3);
    // The pointers are copied out first because an add may replace the array itself, while the
    // channel objects have to survive it.
    std::vector<CMeAcgChannelqv*> before(t.channels, t.channels + 3);
    CMeAcgChannelqv* added = channel(302, "New");
    ASSERT_EQ(t._addChnl(added, c.position), 1) << c.position;
    ASSERT_EQ(t.getTotalChannel(), 4);
    EXPECT_EQ(t.getChannel(c.expectedIndex), added) << c.position;
    EXPECT_EQ(t.getCurntChnlIndx(), c.expectedIndex);
    std::vector<CMeAcgChannelqv*> others;
    for (int i = 0; i < 4; ++i)
      if (i != c.expectedIndex) others.push_back(t.getChannel(i));
    EXPECT_EQ(others, before) << "the old channels stay alive, in order";
  }
}

// Deleting must destroy the channel object as well as close the gap, and must leave the current
// index valid for the shorter array.
TEST(AcqTrialChannels, DeletingRebuildsTheArrayDeletesTheChannelAndKeepsTheCurrentInside) {
  CMeAcqTrialqv t;
  fill(t, 5);
  int deaths = 0;
  watch(t.getChannel(4), deaths);
  t.setCurrentChannel(4);
  CMeAcgChannelqv* third = t.getChannel(3);
  // Here -1 reaches channel 4, which is both the current and the last one. Only indexes 0 to 3
  // remain, so the current index has to drop to 3.
  ASSERT_EQ(t._deleteChnl(-1), 1);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(t.getTotalChannel(), 4);
  EXPECT_EQ(t.currentChannel, 3);
  EXPECT_EQ(t.getChannel(3), third);

  // A position past the end deletes the last; one below 0 the first.
  ASSERT_EQ(t._deleteChnl(99), 1);
  EXPECT_EQ(t.getChannelName(2), "C2");
  ASSERT_EQ(t._deleteChnl(-7), 1);
  // C0 to C3 were left after the first deletion; 99 took C3 and -7 took C0, so C1 now stands first
  // and C2 second.
  EXPECT_EQ(t.getChannelName(0), "C1");
  EXPECT_EQ(t.getTotalChannel(), 2);

  // Removing the only channel frees the array too. The stored index then rests at 0, while the
  // getter reports -1 so that callers can tell there is no current channel.
  CMeAcqTrialqv one;
  fill(one, 1);
  int onlyDeaths = 0;
  watch(one.getChannel(0), onlyDeaths);
  ASSERT_EQ(one._deleteChnl(0), 1);
  EXPECT_EQ(onlyDeaths, 1);
  EXPECT_EQ(one.channels, nullptr);
  EXPECT_EQ(one.getTotalChannel(), 0);
  EXPECT_EQ(one.currentChannel, 0);
  EXPECT_EQ(one.getCurntChnlIndx(), -1);
}

TEST(AcqTrialChannels, AFailedArrayAllocationLeavesTheTrialUnchanged) {
  CMeAcqTrialqv t;
  fill(t, 3);
  CMeAcgChannelqv** array = t.channels;
  // Created before the failure is armed, since its own allocation has to succeed.
  CMeAcgChannelqv* extra = channel(302, "X");
  {
    // The failure lasts only for this block, so later allocations in the test work normally.
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(t._addChnl(extra, -1), 0);
    // Confirms that an allocation really failed; without this, a 0 from some other refusal would
    // pass unnoticed.
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(t.channels, array);
  EXPECT_EQ(t.getTotalChannel(), 3);
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(t._deleteChnl(0), 0);
  }
  EXPECT_EQ(t.getTotalChannel(), 3);
  EXPECT_EQ(t.getChannelName(0), "C0");
  // A refused add does not take ownership, so the channel still belongs to the test.
  delete extra;
}

TEST(AcqTrialChannels, DestroyingAndClearingDeleteEveryChannel) {
  int deaths = 0;
  {
    // The inner scope runs the trial's destructor before the deaths are counted.
    CMeAcqTrialqv t;
    fill(t, 3);
    for (int i = 0; i < 3; ++i) watch(t.getChannel(i), deaths);
    // Reference channels are owned by the trial as well: three ordinary channels and this one make
    // the four deaths expected below.
    t.montageRefChannels[0] = channel(302, "Ref");
    watch(t.montageRefChannels[0], deaths);
  }
  EXPECT_EQ(deaths, 4);

  CMeAcqTrialqv t;
  fill(t, 2);
  int cleared = 0;
  watch(t.getChannel(1), cleared);
  t.setCurrentChannel(1);
  EXPECT_EQ(t._cleanTrialChannels(), 1);
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(t.channels, nullptr);
  EXPECT_EQ(t.currentChannel, 0);
}

TEST(AcqTrialChannels, IndexesOutsideTheArrayGiveNeutralResults) {
  // With no channels the neutral value depends on the return type: null, -1, "Unknown" or 0. The
  // list lookup gives 0 here, but -1 when channels exist and none matches.
  CMeAcqTrialqv empty;
  EXPECT_EQ(empty.getChannel(-1), nullptr);
  EXPECT_EQ(empty.getChannType(0), -1);
  EXPECT_EQ(empty.getChannelName(-1), "Unknown");
  EXPECT_EQ(empty.setCurntChannel2MegListID(1), 0);
  EXPECT_EQ(empty.getTotalSample(-1), 0);

  CMeAcqTrialqv t;
  fill(t, 4);
  // Slot 1 keeps its kind but loses its name, while slot 2 becomes null and has neither. The case
  // table tells the two apart: 302 for index 1 and -1 for index 2.
  t.channels[1]->showName.Empty();
  delete t.channels[2];
  // The slot must be nulled after the delete, or the trial's destructor would delete the same
  // channel again.
  t.channels[2] = nullptr;
  struct Case {
    int index;
    const char* name;
    int kind;
  };
  t.setCurrentChannel(3);
  // -1 resolves to channel 3, set as current just above. -2 is no shorthand and counts as outside.
  for (const Case c : {Case{-1, "C3", 302}, Case{0, "C0", 302}, Case{1, "Unknown", 302}, Case{2, "Unknown", -1},
                       Case{4, "Unknown", -1}, Case{-2, "Unknown", -1}}) {
    EXPECT_EQ(t.getChannelName(c.index), c.name) << c.index;
    EXPECT_EQ(t.getChannType(c.index), c.kind) << c.index;
  }
  EXPECT_EQ(t.setCurrentChannel(4), 0);
  EXPECT_EQ(t.setChannelName("Z", -1, false), 0) << "no -1 shorthand";
  // The flag selects which name is written: true changes the raw name and leaves the shown name as
  // it was.
  ASSERT_EQ(t.setChannelName("Raw", 0, true), 1);
  EXPECT_EQ(t.getChannel(0)->rawName, "Raw");
  EXPECT_EQ(t.getChannel(0)->showName, "C0");

  // The getter also repairs the field: 9 is past the four channels, so it returns 3 and stores 3.
  t.currentChannel = 9;
  EXPECT_EQ(t.getCurntChnlIndx(), 3);
  EXPECT_EQ(t.currentChannel, 3);
}

TEST(AcqTrialChannels, NameLookupsAreCaseSensitiveSubstringsTakingTheFirstMatch) {
  CMeAcqTrialqv t;
  // The single sample differs per channel, so a lookup that returns data shows which channel it
  // picked.
  add(t, 302, "EEG Fz", {1});
  add(t, 302, "EEG Cz", {2});
  add(t, 302, "EEG Cz2", {3});
  add(t, 100, "MEG011", {4});
  struct Case {
    const char* text;
    int nameContains;  // setCurrentChannel2Name / findChnlID4NameS
    int textContains;  // getChannelID4Name
  };
  // The two lookups test containment in opposite directions: whether the shown name contains the
  // text, or the text contains the shown name. "EEG Cz2 extra" contains both "EEG Cz" and "EEG
  // Cz2", and the lower index, 1, wins.
  for (const Case c : {Case{"Cz", 1, -1}, Case{"cz", -1, -1}, Case{"EEG", 0, -1}, Case{"EEG Cz2 extra", -1, 1},
                       Case{"xMEG011y", -1, 3}, Case{"MEG01", 3, -1}, Case{"Pz", -1, -1}}) {
    EXPECT_EQ(t.findChnlID4NameS(c.text), c.nameContains) << c.text;
    EXPECT_EQ(t.getChannelID4Name(c.text), c.textContains) << c.text;
  }
  ASSERT_EQ(t.setCurrentChannel2Name("Cz"), 1);
  EXPECT_EQ(t.currentChannel, 1);
  // A failed lookup returns -1 and must leave the current channel alone.
  EXPECT_EQ(t.setCurrentChannel2Name("none"), -1);
  EXPECT_EQ(t.currentChannel, 1);
  double* data = t.getChannMEGData4Name("Cz2");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], 3);
  EXPECT_EQ(t.getChannelPt4Name("EEG Cz2 and more"), t.getChannel(1)) << "EEG Cz is contained first";

  // An empty shown name is contained in every text.
  t.getChannel(0)->showName.Empty();
  EXPECT_EQ(t.getChannelID4Name("anything"), 0);
}

TEST(AcqTrialChannels, ListNumberLookupsMatchTheirKindOfChannel) {
  CMeAcqTrialqv t;
  // This EEG channel carries the MEG number 7 ahead of the real MEG channel, so a search that
  // ignored the kind would stop at 0 instead of 1.
  add(t, 302, "E1")->megListNumber = 7;
  add(t, 100, "M1")->megListNumber = 7;
  add(t, 302, "E2")->eegListNumber = 7;
  EXPECT_EQ(t.setCurntChannel2MegListID(7), 1) << "only MEG channels count";
  EXPECT_EQ(t.setCurntChannel2EegListID(7), 2);
  EXPECT_EQ(t.currentChannel, 2);
  EXPECT_EQ(t.setCurntChannel2MegListID(8), -1);
  EXPECT_EQ(t.setSensorListID(0, 8), 1);
  // Numbering channel 0 succeeded, but it is an EEG channel, so the MEG lookup still finds no 8.
  EXPECT_EQ(t.setCurntChannel2MegListID(8), -1);
  EXPECT_EQ(t.setSensorListID(-1, 8), 0);
}

TEST(AcqTrialChannels, TriggerSearchTruncatesSamplesAndReadsOnlyKind600) {
  CMeAcqTrialqv t;
  // The first two channels hold 5 but are not of kind 600, so a search reading every channel would
  // report position 0.
  add(t, 601, "T601", {5, 5, 5});
  add(t, 302, "E", {5, 5});
  add(t, 600, "T1", {0, 1, 5.7, 9});
  add(t, 600, "T2", {5, 0, -3.5});
  struct Case {
    int code;
    int found;
    LONGLONG position, remaining;
  };
  // Samples are cut toward zero: 5.7 matches 5 at position 2 of T1, leaving 4 - 2 = 2 samples
  // including the match, and -3.5 matches -3. Nothing rounds up to 6. When nothing matches, both
  // outputs keep their -7.
  for (const Case c : {Case{5, 1, 2, 2}, Case{9, 1, 3, 1}, Case{-3, 1, 2, 1}, Case{6, 0, -7, -7}, Case{2, 0, -7, -7}}) {
    LONGLONG pos = -7, rem = -7;
    EXPECT_EQ(t.find1stTrig(c.code, pos, rem), c.found) << c.code;
    EXPECT_EQ(pos, c.position) << c.code;
    EXPECT_EQ(rem, c.remaining) << c.code;
    EXPECT_EQ(t.isSameTrig(c.code), c.found) << c.code;
  }

  // Samples that are no integer at all match no code.
  add(t, 600, "T3", {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300});
  LONGLONG pos = 0, rem = 0;
  // Converting such doubles to an integer is undefined in C++ and commonly yields the smallest
  // int, so this code is the one most likely to match by mistake.
  EXPECT_EQ(t.find1stTrig(INT32_MIN, pos, rem), 0);

  // The table variant reads channel i's sample j at i * (its count) + j.
  CMeAcqTrialqv hd;
  add(hd, 302, "E", {0, 0});
  add(hd, 600, "T", {0, 0, 0});
  std::vector<int32_t> table(6, 0);
  // Index 1 * 3 + 2 = 5 uses channel 1's own three samples, although channel 0 has only two.
  table[1 * 3 + 2] = 42;
  EXPECT_EQ(hd.find1stTrigHD(42, pos, rem, table.data()), 1);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(rem, 1);
  EXPECT_EQ(hd.find1stTrigHD(42, pos, rem, nullptr), 0);
}

TEST(AcqTrialChannels, AllocatingMakesDefaultChannelsAndReportsMemoryFailure) {
  CMeAcqTrialqv t;
  fill(t, 2);
  int deaths = 0;
  watch(t.getChannel(0), deaths);
  ASSERT_EQ(t.allocateChannels(3), 1);
  EXPECT_EQ(deaths, 1);
  ASSERT_EQ(t.getTotalChannel(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_NE(t.getChannel(i), nullptr);
  // A count of 0 is reported as failure, yet the old channels are still removed.
  EXPECT_EQ(t.allocateChannels(0), 0);
  EXPECT_EQ(t.channels, nullptr);

  testsupport::MessageBoxRecorder boxes;
  allocfail::FailNothrowAllocation fail(2);
  // After a failed allocation the trial is empty; it does not keep a part of the four channels.
  EXPECT_EQ(t.allocateChannels(4), 0);
  EXPECT_EQ(boxes.last(), "Not enough memory?");
  EXPECT_EQ(t.channels, nullptr);
  EXPECT_EQ(t.getTotalChannel(), 0);
}

TEST(AcqTrialChannels, BulkWaveDataFillsEachChannelFromItsBlock) {
  CMeAcqTrialqv t;
  const std::vector<double> data = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_EQ(t.setChnlWaveData(3, 2, data.data()), 1);
  ASSERT_EQ(t.getTotalChannel(), 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(t.getTotalSample(i), 2);
    // Blocks lie one after another: with two samples per channel, channel 2 starts at index 4 and
    // gets 5 and 6.
    EXPECT_EQ(t.getChannMEGData(i)[0], data[2 * i]);
    EXPECT_EQ(t.getChannMEGData(i)[1], data[2 * i + 1]);
    EXPECT_EQ(t.getChnlBkDataSz(i), 2);
  }
  CMeAcgChannelqv* first = t.getChannel(0);
  ASSERT_EQ(t.setChnlWaveData(3, 3, data.data()), 1);
  EXPECT_EQ(t.getChannel(0), first) << "the same count keeps the channels";
  EXPECT_EQ(t.getChannMEGData(2)[2], 9);
  // A refused call can still change the trial: the channel count has become 2 before the sample
  // count of 0 is rejected.
  EXPECT_EQ(t.setChnlWaveData(2, 0, data.data()), 0);
  EXPECT_EQ(t.getTotalChannel(), 2) << "another count reallocates first";
  EXPECT_EQ(t.setChnlWaveData(2, 3, nullptr), 0);
  EXPECT_EQ(t.setChnlWaveData(0, 3, data.data()), 0);
  EXPECT_EQ(t.getTotalChannel(), 0);
}

TEST(AcqTrialChannels, RawRestoreFollowsTheKindFlags) {
  struct Case {
    bool meg, eeg, third, all;
    bool megRestored, eegRestored, trigRestored;
  };
  // The third flag alone restores nothing, not even the trigger channel, which comes back only
  // with the last flag.
  for (const Case c : {Case{false, false, true, false, false, false, false}, Case{true, false, false, false, true, false, false},
                       Case{false, true, false, false, false, true, false}, Case{false, false, false, true, true, true, true}}) {
    CMeAcqTrialqv t;
    CMeAcgChannelqv* chans[3] = {add(t, 100, "M", {1, 2}), add(t, 302, "E", {3, 4}), add(t, 600, "T", {5, 6})};
    // No wave in this test holds -1, so any other value afterwards must have come from the backup.
    for (auto* ch : chans) ch->dataWave[0] = -1;
    EXPECT_EQ(t.copyRawData(c.meg, c.eeg, c.third, c.all), 1);
    EXPECT_EQ(chans[0]->dataWave[0] != -1, c.megRestored);
    EXPECT_EQ(chans[1]->dataWave[0] != -1, c.eegRestored);
    EXPECT_EQ(chans[2]->dataWave[0] != -1, c.trigRestored);
  }
  CMeAcqTrialqv t;
  CMeAcgChannelqv* m = add(t, 100, "M", {1, 2});
  add(t, 302, "E");
  m->dataWave[1] = 9;
  EXPECT_EQ(t.backupAllChnlData(), 1) << "a channel without samples is not copied";
  EXPECT_EQ(m->bkData[1], 9);
}

TEST(AcqTrialChannels, ElectrodeSettersMatchByRawNameAndDigitiserNumber) {
  CMeAcqTrialqv t;
  // A MEG channel with the same name stands first; the setter must get past it to the EEG channel.
  add(t, 100, "Fz");
  CEEGelectrodeqv* fz = placeElectrode(add(t, 302, "Fz"), 0, 0, 0);
  CEEGelectrodeqv* cz = placeElectrode(add(t, 302, "Cz"), 0, 0, 0);
  cz->digitizerId = 12;
  CEEGelectrodeqv given;
  given.givenName = "Fz";
  given.position[0] = 33;
  EXPECT_EQ(t.setEEG_electrodes(&given), 1);
  EXPECT_EQ(fz->position[0], 33);
  EXPECT_EQ(cz->position[0], 0);
  given.givenName = "fz";
  given.position[0] = 44;
  EXPECT_EQ(t.setEEG_electrodes(&given), 1) << "1 even without a match";
  EXPECT_EQ(fz->position[0], 33) << "the match is exact";
  EXPECT_EQ(t.setEEG_electrodes(nullptr), 0);

  // This setter matches by digitiser number instead of by name, so only the electrode numbered 12
  // moves.
  EXPECT_EQ(t.setEEG_electrodesPositionPohemus(12, 1, 2, 3), 1);
  EXPECT_EQ(cz->position[1], 2);
  EXPECT_EQ(fz->position[1], 0);
}

TEST(AcqTrialChannels, CopyingTrialInfoCoversTheIndexesPresentInBoth) {
  CMeAcqTrialqv a, b;
  add(a, 302, "A0");
  add(a, 302, "A1");
  add(b, 100, "B0");
  EXPECT_EQ(a.copyTrialInfo(&b), 1);
  EXPECT_EQ(a.getChannType(0), 100);
  EXPECT_EQ(a.getChannelName(0), "B0");
  // Channel 1 has no counterpart in the source and keeps its own name.
  EXPECT_EQ(a.getChannelName(1), "A1");
}

TEST(AcqTrialChannels, BufferHandOverAndNamedPositionLists) {
  CMeAcqTrialqv t;
  add(t, 302, "A", {1, 2});
  CEEGelectrodeqv* cz = placeElectrode(add(t, 302, "B"), 0, 0, 0);
  cz->electrodeName = "Cz";
  t.setCurrentChannel(0);
  // The channel takes over this buffer, so the test must not delete it.
  auto* buffer = new double[3]{4, 5, 6};
  ASSERT_EQ(t.setChannelSizeData(3, buffer, -1), 1);
  double* out = nullptr;
  ASSERT_EQ(t.getChannMEGDataS(out, 0), 1);
  // The caller gets the channel's own storage, not a copy; a failed call sets the pointer to null.
  EXPECT_EQ(out, t.getChannMEGData(0));
  EXPECT_EQ(t.getTotalSample(0), 3);
  EXPECT_EQ(out[2], 6);
  EXPECT_EQ(t.getChannMEGDataS(out, 5), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(t.setChannelSizeData(1, nullptr, 5), 0);

  ELCTD_POS_NAME_PXYZ fp1{"Fp1", 1, 1, 1}, czPos{"Cz", 7, 8, 9};
  CPtrArray list;
  // No electrode is called Fp1, so this entry is passed over and the call still returns 1.
  list.Add(&fp1);
  list.Add(&czPos);
  EXPECT_EQ(t.setEEG_electrodesPositionMe(&list), 1);
  EXPECT_EQ(cz->position[0], 7);
  EXPECT_EQ(cz->position[2], 9);
  EXPECT_EQ(t.setEEG_electrodesPositionMe(nullptr), 0);
}
