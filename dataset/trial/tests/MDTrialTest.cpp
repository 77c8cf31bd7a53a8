// Tests of the trial base and the complete trial: channel access by index and name, the current
// channel, trigger search, channel allocation and ownership, samples and electrodes.
#include "dataset/trial/MDTrialqv.h"

#include "analysis/channel_coherence/GroupMeegCxcFace.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "core/sensors/electric/SeegProbe.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "outside/me_ica_data/FaceIca.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A trial of channels with the given names and type codes.
struct Spec {
  const char* name;
  // Among the codes used here, 100 is treated as MEG and 302 as EEG, while 600 is the one searched
  // for triggers.
  int type;
};

// Allocation replaces whatever channels the trial had, so the specs become entries 0, 1, 2 and so
// on, in order.
void fill(CMDTrialqv& trial, std::initializer_list<Spec> specs) {
  ASSERT_EQ(trial.allocateChannels(static_cast<int>(specs.size())), 1);
  int i = 0;
  for (const Spec& s : specs) {
    CMDChannelqv* c = trial.getChannel(i++);
    // With false the shown name is set, the one getChannelName returns; true would set the
    // recorded name instead.
    c->setChannelName(CString(s.name), false);
    c->setChannelType(s.type);
  }
}

// Makes entry i of the channel array empty, releasing its channel.
void dropChannel(CMDTrialqv& trial, int i) {
  // The entry itself remains and still counts in getTotalChannel, so later indexes do not shift.
  trial.setChannelPt(i, nullptr);
}

// Fills the working samples and the backup alike, which the tests of backup and restoring rely on.
void setSamples(CMDChannelqv* c, std::vector<double> v) { c->addData(static_cast<INT64>(v.size()), v.data()); }

TEST(MDTrial, NewTrialHasItsDefaults) {
  CMDTrialqv t;
  EXPECT_EQ(t.getTotalChannel(), 0);
  EXPECT_EQ(t.getAllChannelPt(), nullptr);
  EXPECT_EQ(t.getChannelArray().current(), 0);
  EXPECT_EQ(t.isGoodTrial(), 1);
  EXPECT_EQ(t.isVirtualTrial(), 0);
  EXPECT_TRUE(t.getTrialName().IsEmpty());
  EXPECT_TRUE(t.getTrialPath().IsEmpty());
  EXPECT_EQ(t.getResampling().step, 1);
  EXPECT_EQ(t.getTrigMark().value4, -1);
  EXPECT_EQ(t.getSeegProbeList().current, 0);
  // Index -1 stands for the current channel. Without channels there is none, so the name falls
  // back to Unknown.
  EXPECT_EQ(t.getChannelName(-1), CString("Unknown"));
  // An empty trial reports -1 here although the stored index is 0, as checked above.
  EXPECT_EQ(t.getCurntChnlIndx(), -1);
  EXPECT_EQ(t.getChannel(0), nullptr);
  EXPECT_EQ(t.getChannType(-1), -1);
  EXPECT_EQ(t.getSensorLayout().megExtent.projScale, 1.0);
  EXPECT_EQ(t.setTrialGood(false), 0);
  EXPECT_EQ(t.isGoodTrial(), 0);
}

TEST(MDTrial, CurrentIndexIsClampedOnReadingOnly) {
  CMDTrialqv t;
  fill(t, {{"A", 100}, {"B", 100}, {"C", 100}, {"D", 100}, {"E", 100}});
  // This setter stores the number without a range check, unlike setCurrentChannel, which makes the
  // states tested here possible.
  t.setStoredCurrentChannel(7);
  EXPECT_EQ(t.getChannel(-1), nullptr);  // no clamping when reading a channel
  // Reading the index also writes the clamped value back: 7 with five channels becomes 4. The
  // getChannel(-1) check must therefore come first, while 7 is still stored.
  EXPECT_EQ(t.getCurntChnlIndx(), 4);
  EXPECT_EQ(t.getChannelArray().current(), 4);
  // 5 is the first index past the end, the closest value that must still give no channel.
  t.setStoredCurrentChannel(5);
  EXPECT_EQ(t.getChannel(-1), nullptr);
  t.setStoredCurrentChannel(-3);
  EXPECT_EQ(t.getCurntChnlIndx(), 0);
  EXPECT_EQ(t.getChannelArray().current(), 0);
  EXPECT_EQ(t.getChannel(5), nullptr);
  // Only -1 means the current channel; other negative indexes are simply out of range.
  EXPECT_EQ(t.getChannel(-2), nullptr);

  EXPECT_EQ(t.setCurrentChannel(5), 0);
  EXPECT_EQ(t.setCurrentChannel(-1), 0);
  EXPECT_EQ(t.setCurrentChannel(3), 1);
  EXPECT_EQ(t.getChannelName(-1), CString("D"));
  dropChannel(t, 2);
  EXPECT_EQ(t.setCurrentChannel(2), 1);  // an empty entry can be current
  EXPECT_EQ(t.getChannel(-1), nullptr);
}

TEST(MDTrial, ChannelLookupsByIndex) {
  CMDTrialqv t;
  fill(t, {{"MLC11", 100}, {"", 302}, {"STIM", 600}});
  // Makes the last channel current, so that -1 below gives 600 and cannot be mistaken for entry 0.
  t.setCurrentChannel(2);
  EXPECT_EQ(t.getChannType(0), 100);
  EXPECT_EQ(t.getChannType(-1), 600);
  EXPECT_EQ(t.getChannType(3), -1);
  EXPECT_EQ(t.getChannelName(0), CString("MLC11"));
  EXPECT_EQ(t.getChannelName(1), CString("Unknown"));  // empty name
  EXPECT_EQ(t.getChannelName(9), CString("Unknown"));
  dropChannel(t, 0);
  EXPECT_EQ(t.getChannType(0), -1);
  EXPECT_EQ(t.getChannelName(0), CString("Unknown"));
}

TEST(MDTrial, IndexedSettersRefuseTheCurrentChannelAndBadEntries) {
  CMDTrialqv t;
  fill(t, {{"A", 100}, {"B", 302}});
  // Gives channel 0 a MEG sensor object, which the position checks below need; channel 1 stays
  // without one.
  t.getChannel(0)->setGeomType(CMDChannel::geomMEGSensor);
  // A valid current channel is set first, so the refusals of -1 below are about the index itself
  // and not about a missing channel.
  t.setCurrentChannel(0);
  EXPECT_EQ(t.setChannelName(CString("X"), -1, false), 0);
  EXPECT_EQ(t.setChannelPos(-1, 1, 2, 3), 0);
  EXPECT_EQ(t.setSensorListID(-1, 9), 0);
  EXPECT_EQ(t.setChannelName(CString("X"), 2, false), 0);

  EXPECT_EQ(t.setChannelName(CString("Rec"), 1, true), 1);
  EXPECT_EQ(t.setChannelName(CString("Shown"), 1, false), 1);
  EXPECT_EQ(t.getChannel(1)->recordedName, CString("Rec"));
  EXPECT_EQ(t.getChannelName(1), CString("Shown"));

  // The sensor's own technology is used: a SQUID sensor takes the position.
  t.getChannel(0)->getMEGSensorqv()->setSnsPos(CMEGSensor::hwSquid, 0, 0, 0, 0);
  EXPECT_EQ(t.setChannelPos(0, 1.5, 2.5, 3.5), 1);
  double x = 0, y = 0, z = 0;
  t.getChannel(0)->getMEGSensorqv()->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, 2.5);
  EXPECT_EQ(z, 3.5);
  EXPECT_EQ(t.setChannelPos(1, 1, 2, 3), 1);  // no MEG sensor: nothing to place, still 1

  EXPECT_EQ(t.setSensorListID(1, 12), 1);
  EXPECT_EQ(t.getChannel(1)->megListIndex, 12);
  dropChannel(t, 1);
  // The same call succeeded just before; an emptied entry is refused like an index out of range.
  EXPECT_EQ(t.setSensorListID(1, 12), 0);
  EXPECT_EQ(t.setChannelName(CString("X"), 1, false), 0);
}

TEST(MDTrial, NameLookupPrefersTheExactName) {
  CMDTrialqv t;
  // MLC1 stands behind two names that contain it. A search that took the first partial match would
  // stop at index 0 instead of 2. The unnamed entry must not match either.
  fill(t, {{"MLC11", 100}, {"MLC12", 100}, {"MLC1", 100}, {"", 100}});
  setSamples(t.getChannel(2), {7.0});

  struct Case {
    const char* text;
    int index;
  };
  // Without an exact name the first one containing the text wins: MLC gives 0, and LC12 is found
  // inside MLC12. Case counts, so mlc1 finds nothing.
  const Case cases[] = {{"MLC1", 2}, {"MLC", 0}, {"LC12", 1}, {"MRC", -1}, {"mlc1", -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    // Parks the current channel on an entry that no case finds, so a miss shows as an unchanged 3.
    t.setStoredCurrentChannel(3);
    EXPECT_EQ(t.setCurrentChannel2Name(CString(k.text)), k.index);
    EXPECT_EQ(t.getChannelArray().current(), k.index >= 0 ? k.index : 3);
  }
  // The pointers are equal, so the caller gets the channel's own buffer and not a copy.
  EXPECT_EQ(t.getChannMEGData4Name(CString("MLC1")), t.getChannel(2)->getDataWave());
  EXPECT_EQ(t.getChannMEGData4Name(CString("ZZZ")), nullptr);
}

TEST(MDTrial, ChannelSamplesByIndex) {
  CMDTrialqv t;
  fill(t, {{"A", 100}, {"B", 100}});
  setSamples(t.getChannel(1), {1, 2, 3});
  double* data = nullptr;
  EXPECT_EQ(t.getChannMEGDataS(data, 1), 1);
  EXPECT_EQ(data, t.getChannel(1)->getDataWave());
  // A failed call sets the pointer to null, so the buffer from the successful call before is not
  // left in it.
  EXPECT_EQ(t.getChannMEGDataS(data, 2), 0);
  EXPECT_EQ(data, nullptr);

  // The channel takes over this very array, as the pointer check below shows, so the test does not
  // delete it.
  double* buffer = new double[2]{4.0, 5.0};
  EXPECT_EQ(t.setChannelSizeData(2, buffer, 0), 1);
  EXPECT_EQ(t.getChannel(0)->getDataWave(), buffer);
  EXPECT_EQ(t.getChannel(0)->getTotalSample(), 2);
  // The backup is filled along with the working samples.
  EXPECT_EQ(t.getChannel(0)->getBkData()[1], 5.0);
  EXPECT_EQ(t.setChannelSizeData(2, nullptr, 5), 0);
}

TEST(MDTrial, ListIdLookups) {
  CMDTrialqv t;
  fill(t, {{"E1", 302}, {"M1", 100}, {"M2", 100}});
  // Channels 0 and 2 share MEG list index 4, and channels 0 and 1 share EEG list index 6, so each
  // lookup has to choose between two candidates.
  t.getChannel(0)->megListIndex = 4;
  t.getChannel(0)->eegListIndex = 6;
  t.getChannel(2)->megListIndex = 4;
  t.getChannel(1)->eegListIndex = 6;
  EXPECT_EQ(t.setCurntChannel2MegListID(4), 2);  // the EEG channel with that index is skipped
  EXPECT_EQ(t.getChannelArray().current(), 2);
  // Channels 0 and 1 both carry 6; the first in order is taken, whatever its type.
  EXPECT_EQ(t.setCurntChannel2EegListID(6), 0);  // any type
  EXPECT_EQ(t.getChannelArray().current(), 0);
  EXPECT_EQ(t.setCurntChannel2MegListID(99), -1);
  EXPECT_EQ(t.getChannelArray().current(), 0);
  CMDTrialqv empty;
  // An empty trial answers 0, not -1, so a 0 means a hit only when the trial has channels.
  EXPECT_EQ(empty.setCurntChannel2MegListID(4), 0);
  EXPECT_EQ(empty.setCurntChannel2EegListID(4), 0);
}

TEST(MDTrial, TriggerSearch) {
  CMDTrialqv t;
  fill(t, {{"S601", 601}, {"MEG", 100}, {"STIM", 600}, {"STIM2", 600}});
  setSamples(t.getChannel(0), {5, 5});
  setSamples(t.getChannel(1), {5, 5});
  // 4.9 does not count as 5, so samples are not rounded to the nearest code. The first hit is
  // index 2, and the rest is 4 - 2 = 2 samples, the hit included.
  setSamples(t.getChannel(2), {0, 4.9, 5.0, 5.7});
  // The code 7 is missing from STIM, so the search has to go on to this second channel of type
  // 600, where it hits at index 3 and leaves 4 - 3 = 1.
  setSamples(t.getChannel(3), {9, 1e300, -1e300, 7});
  INT64 first = -9, rest = -9;
  EXPECT_EQ(t.find1stTrig(5, first, rest), 1);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(rest, 2);
  EXPECT_EQ(t.find1stTrig(7, first, rest), 1);  // huge samples match nothing, no overflow
  EXPECT_EQ(first, 3);
  EXPECT_EQ(rest, 1);
  // Marker values show that a search without a hit leaves both outputs untouched; callers must go
  // by the return value.
  first = rest = -9;
  EXPECT_EQ(t.find1stTrig(3, first, rest), 0);
  EXPECT_EQ(first, -9);
  EXPECT_EQ(rest, -9);
  EXPECT_EQ(t.isSameTrig(5), 1);
  EXPECT_EQ(t.isSameTrig(3), 0);
  dropChannel(t, 2);
  EXPECT_EQ(t.find1stTrig(5, first, rest), 0);  // the 601 channel is never searched
}

TEST(MDTrial, HighDefinitionTriggerSearchReadsValuesPerChannel) {
  CMDTrialqv t;
  fill(t, {{"MEG", 100}, {"STIM", 600}});
  setSamples(t.getChannel(0), {0, 0, 0});
  setSamples(t.getChannel(1), {0, 0, 0});
  // The table holds one row of three values per channel. The 8s of the MEG row are passed over,
  // and the STIM row 1, 2, 8 hits at index 2, leaving 3 - 2 = 1. The channels' own samples are all
  // zero, so the hit can only come from the table.
  const int values[] = {8, 8, 8, 1, 2, 8};  // channel 1 starts at 1 * 3
  INT64 first = -1, rest = -1;
  EXPECT_EQ(t.find1stTrigHD(8, first, rest, values), 1);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(rest, 1);
  EXPECT_EQ(t.find1stTrigHD(8, first, rest, nullptr), 0);
  EXPECT_EQ(t.find1stTrigHD(4, first, rest, values), 0);

  // A stimulus channel past 2^31 samples: the rest is counted whole, not cut to 32 bits.
  CMDTrialqv longTrial;
  fill(longTrial, {{"STIM", 600}});
  longTrial.getChannel(0)->sampleCount = 3'000'000'000LL;  // counted only; the values come from the table
  // One value is enough despite the huge count, because the search stops at its first hit. A code
  // other than 6 would make it read past the array.
  const int code[] = {6};
  EXPECT_EQ(longTrial.find1stTrigHD(6, first, rest, code), 1);
  // Takes back the made-up count, which no sample buffer stands behind, before the trial is
  // destroyed.
  longTrial.getChannel(0)->sampleCount = 0;
  EXPECT_EQ(first, 0);
  EXPECT_EQ(rest, 3'000'000'000LL);
}

TEST(MDTrial, BackupAllCountsPresentChannels) {
  CMDTrialqv t;
  EXPECT_EQ(t.backupAllChnlData(), 0);
  fill(t, {{"A", 100}, {"B", 100}, {"C", 100}});
  setSamples(t.getChannel(0), {1, 2});
  // Changes the working samples only. The backup still holds 1 until backupAllChnlData copies the
  // 9 over.
  t.getChannel(0)->getDataWave()[0] = 9;
  dropChannel(t, 1);
  // The result is the number of channels backed up: two of the three entries, as the empty one is
  // skipped.
  EXPECT_EQ(t.backupAllChnlData(), 2);
  EXPECT_EQ(t.getChannel(0)->getBkData()[0], 9);
}

TEST(MDTrialqv, AllocationReplacesAndOwnsChannels) {
  CMDTrialqv t;
  EXPECT_EQ(t.allocateChannels(3), 1);
  setSamples(t.getChannel(0), {1, 2, 3});
  // Moves the current channel off 0, so that the reset by the next allocation can be seen.
  t.setCurrentChannel(2);
  EXPECT_EQ(t.allocateChannels(3), 1);
  EXPECT_EQ(t.getTotalChannel(), 3);
  EXPECT_EQ(t.getChannelArray().current(), 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(t.getChannel(i), nullptr);
    EXPECT_EQ(t.getChannel(i)->getTotalSample(), 0);
  }
  // Asking for no channels returns 0 like a failure, yet it still releases the old ones and leaves
  // the trial empty.
  EXPECT_EQ(t.allocateChannels(0), 0);
  EXPECT_EQ(t.getTotalChannel(), 0);
  EXPECT_EQ(t.getAllChannelPt(), nullptr);
  EXPECT_EQ(t.allocateChannels(-2), 0);
  EXPECT_EQ(t.getCurntChnlIndx(), -1);
}

TEST(MDTrialqv, ChannelCreationFailureLeavesTheTrialEmpty) {
  CMDTrialqv t;
  fill(t, {{"A", 100}, {"B", 100}});
  testsupport::MessageBoxRecorder boxes;
  {
    // The failure count starts at zero, so one channel has already been made when the second
    // fails, and it must be released again. The block ends the forced failure before the later
    // allocation.
    allocfail::FailNothrowAllocation fail(1);  // the second of three channels
    EXPECT_EQ(t.allocateChannels(3), 0);
    EXPECT_TRUE(fail.happened());
  }
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Not enough memory?"));
  // Neither the two old channels nor the part of the new set remains, so count and array agree.
  EXPECT_EQ(t.getTotalChannel(), 0);
  EXPECT_EQ(t.getAllChannelPt(), nullptr);
  EXPECT_EQ(t.allocateChannels(2), 1);  // and it can be filled again
}

TEST(MDTrialqv, CleaningEmptiesAndToleratesEmptyEntries) {
  CMDTrialqv t;
  fill(t, {{"A", 100}, {"B", 100}});
  dropChannel(t, 0);
  t.setCurrentChannel(1);
  EXPECT_EQ(t._cleanTrialChannels(), 1);
  EXPECT_EQ(t.getAllChannelPt(), nullptr);
  EXPECT_EQ(t.getTotalChannel(), 0);
  EXPECT_EQ(t.getChannelArray().current(), 0);
  // Cleaning a trial that is already empty also counts as success, so it may be called repeatedly.
  EXPECT_EQ(t._cleanTrialChannels(), 1);
}

TEST(MDTrialqv, ChannelsAddedByHandArePassedToTheTrial) {
  // A caller that builds a channel itself hands it over: the trial deletes it, and the one the
  // entry held before (a leak here shows in the sanitizer builds).
  auto* trial = new CMDTrialqv;
  ASSERT_EQ(trial->allocateChannels(2), 1);
  auto* channel = new CMDChannelqv;
  // Entry 0 already holds a channel from the allocation, which this call has to delete before it
  // stores the new one.
  ASSERT_EQ(trial->setChannelPt(0, channel), 1);
  ASSERT_EQ(trial->setChannelPt(1, nullptr), 1);
  EXPECT_EQ(trial->setChannelPt(2, new CMDChannelqv), 0);  // outside the entries: deleted
  // The pointer stays usable after the handover, for as long as the trial keeps the channel.
  setSamples(channel, {1, 2});
  EXPECT_EQ(trial->getTotalChannel(), 2);
  delete trial;
}

TEST(MDTrialqv, DestructionReleasesEverythingTheTrialOwns) {
  // Facades, probes, montage units, spectra, frequency data and channels all go with the trial
  // (a leak here shows in the sanitizer builds).
  auto* trial = new CMDTrialqv;
  ASSERT_EQ(trial->allocateChannels(2), 1);
  setSamples(trial->getChannel(1), {1, 2, 3});
  trial->addSeegProbe(new CSeegProbeqv);
  trial->addSeegProbe(new CSeegProbeqv);
  std::vector<std::unique_ptr<CMtgUnit4IndividualRefqv>> units;
  units.push_back(std::make_unique<CMtgUnit4IndividualRefqv>());
  // The units arrive in a moved vector of unique pointers, whereas the probes and the common
  // reference unit are handed over as raw pointers. The trial has to release both kinds.
  trial->setMontageIrUnits(std::move(units));
  trial->setMontageCrUnit(new CMtgUnit4CommonRefqv);
  // From here on the getters are asked to create what is missing. Most results are ignored, since
  // only their release with the trial matters.
  trial->getSpctmTrial(true, CMDTrial::kindC);
  trial->getFreqDataTrial(CMDTrial::kindR, true);
  trial->getCoherenceFaceqvTime(true);
  trial->getGroupCxcData(1);
  trial->getTrlSpctmCCDataFace(1);
  ASSERT_NE(trial->getFaceVirtChnlWave(-1, 1), nullptr);
  trial->getFaceVirtChnlSpctmqv(1);
  trial->getVolumeSrcFaceqv(true);
  trial->getFaceVolumSourceCoherenceImageqv(1);
  trial->getFaceSrcCoh(1);
  trial->getFaceIca(1);
  delete static_cast<CMDTrial*>(trial);  // through the base, as the chain's virtual destructor allows
}

TEST(MDTrialqv, SampleInstallation) {
  std::vector<double> data(400);
  // Each value equals its own position, so a sample read back tells which part of the block it
  // came from.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<double>(i);
  CMDTrialqv t;
  // The block is laid out channel after channel: channel i takes the 100 values from 100 * i on,
  // so channel 3 ends with 399.
  EXPECT_EQ(t.setChnlWaveData(4, 100, data.data()), 1);
  ASSERT_EQ(t.getTotalChannel(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.getChannel(i)->getTotalSample(), 100);
    EXPECT_EQ(t.getChannel(i)->getDataWave()[0], 100.0 * i);
    EXPECT_EQ(t.getChannel(i)->getDataWave()[99], 100.0 * i + 99);
    EXPECT_EQ(t.getChannel(i)->getBkData()[99], 100.0 * i + 99);
  }
  t.getChannel(0)->setChannelName(CString("Old"), false);
  // The source starts 100 values later, so channel 2 begins with 100 + 2 * 100 = 300.
  EXPECT_EQ(t.setChnlWaveData(3, 100, data.data() + 100), 1);
  ASSERT_EQ(t.getTotalChannel(), 3);
  EXPECT_EQ(t.getChannelName(0), CString("Unknown"));  // fresh channels
  EXPECT_EQ(t.getChannel(2)->getDataWave()[0], 300.0);

  // A sample count of zero or a null source is refused before the channels are replaced, whereas a
  // channel count of zero below empties the trial.
  EXPECT_EQ(t.setChnlWaveData(3, 0, data.data()), 0);
  EXPECT_EQ(t.getTotalChannel(), 3);  // channels stay
  EXPECT_EQ(t.setChnlWaveData(3, 5, nullptr), 0);
  EXPECT_EQ(t.setChnlWaveData(0, 5, data.data()), 0);
  EXPECT_EQ(t.getTotalChannel(), 0);
}

TEST(MDTrialqv, RawDataRestoredByFamily) {
  CMDTrialqv t;
  fill(t, {{"M", 100}, {"E", 302}, {"S", 600}});
  for (int i = 0; i < 3; ++i) setSamples(t.getChannel(i), {1, 1});
  // Overwrites only the first working sample. The backup keeps its 1, so a 1 read later means that
  // the channel was restored.
  auto spoil = [&] {
    for (int i = 0; i < 3; ++i) t.getChannel(i)->getDataWave()[0] = 9;
  };
  auto restored = [&] {
    std::vector<int> r;
    for (int i = 0; i < 3; ++i) r.push_back(t.getChannel(i)->getDataWave()[0] == 1 ? 1 : 0);
    return r;
  };
  struct Case {
    bool meg, eeg, third, all;
    std::vector<int> expected;
  };
  // The third flag alone restores nothing in this trial. The channel of type 600 comes back only
  // with the last flag, which covers all three.
  const Case cases[] = {{false, false, true, false, {0, 0, 0}},
                        {true, false, false, false, {1, 0, 0}},
                        {false, true, false, false, {0, 1, 0}},
                        {false, false, false, true, {1, 1, 1}}};
  for (const Case& k : cases) {
    spoil();
    EXPECT_EQ(t.copyRawData(k.meg, k.eeg, k.third, k.all), 1);
    EXPECT_EQ(restored(), k.expected);
  }
}

TEST(MDTrialqv, CopyTrialInfoStopsAtTheShorterTrial) {
  CMDTrialqv source;
  fill(source, {{"A", 100}, {"B", 302}});
  source.getChannel(0)->setGeomType(CMDChannel::geomMEGSensor);
  source.getChannel(0)->setChannelName(CString("A-1"), true);
  CMDTrialqv target;
  // The target has one channel more than the source; its third must stay unnamed, and the copy
  // must not read past the source's two.
  ASSERT_EQ(target.allocateChannels(3), 1);
  EXPECT_EQ(target.copyTrialInfo(&source), 1);
  EXPECT_EQ(target.getChannelName(0), CString("A"));
  EXPECT_EQ(target.getChannel(0)->recordedName, CString("A-1"));
  ASSERT_NE(target.getChannel(0)->getMEGSensorqv(), nullptr);
  // The sensor is copied and not shared, so each trial can release its own.
  EXPECT_NE(target.getChannel(0)->getMEGSensorqv(), source.getChannel(0)->getMEGSensorqv());
  EXPECT_EQ(target.getChannType(1), 302);
  EXPECT_EQ(target.getChannelName(2), CString("Unknown"));
  EXPECT_EQ(target.copyTrialInfo(nullptr), 0);
}

TEST(MDTrialqv, ElectrodesGoToTheChannelOfTheirName) {
  CMDTrialqv t;
  fill(t, {{"Cz", 302}, {"Fz", 302}, {"Pz", 302}, {"M", 100}});
  // The recorded names set the trap: channel 0 is recorded as Fz but has another geometry type,
  // and channel 2 as Fz1, which merely begins with the name. Only channel 1 may take the
  // electrode.
  t.getChannel(0)->setChannelName(CString("Fz"), true);  // holds no electrode object
  t.getChannel(0)->setGeomType(CMDChannel::geomMisceSensor);
  for (int i = 1; i < 3; ++i) t.getChannel(i)->setGeomType(CMDChannel::geomEEGElectrode);
  t.getChannel(1)->setChannelName(CString("Fz"), true);
  t.getChannel(2)->setChannelName(CString("Fz1"), true);

  CEEGelectrodeqv e;
  e.electrodeName = CString("Fz");
  e.impedance = 5.5;
  e.digitizerId = 31;
  EXPECT_EQ(t.setEEG_electrodes(&e), 1);
  EXPECT_EQ(t.getChannel(1)->getEegElectrode(0)->impedance, 5.5);
  EXPECT_NE(t.getChannel(2)->getEegElectrode(0)->impedance, 5.5);
  EXPECT_EQ(t.getChannel(0)->getGeomType(), CMDChannel::geomMisceSensor);

  e.electrodeName = CString("Oz");
  e.impedance = 7.0;
  // Finding no channel of that name is not an error: the call still returns 1 and changes no
  // electrode. Only a null electrode or an empty trial gives 0.
  EXPECT_EQ(t.setEEG_electrodes(&e), 1);
  EXPECT_EQ(t.getChannel(1)->getEegElectrode(0)->impedance, 5.5);
  EXPECT_EQ(t.setEEG_electrodes(nullptr), 0);

  // The number 31 reached channel 1 with the electrode copied earlier, so this lookup depends on
  // that call having come first.
  EXPECT_EQ(t.setEEG_electrodesPositionPohemus(31, 1, 2, 3), 1);
  double x, y, z;
  t.getChannel(1)->getEegElectrode(0)->getElectrodePositionD(x, y, z);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(z, 3);
  EXPECT_EQ(t.setEEG_electrodesPositionPohemus(77, 4, 5, 6), 1);

  ELCTD_POS_NAME_PXYZ point;
  // The point is written pz and the electrode Pz, so this match ignores case, unlike the channel
  // lookup by name.
  point.name = CString("pz");
  point.x = 11;
  CPtrArray points;
  // The array holds only the address of the local point and does not own it, so the point has to
  // outlive every call that uses the array.
  points.Add(&point);
  t.getChannel(2)->getEegElectrode(0)->electrodeName = CString("Pz");
  EXPECT_EQ(t.setEEG_electrodesPositionMe(&points), 1);
  t.getChannel(2)->getEegElectrode(0)->getElectrodePositionD(x, y, z);
  EXPECT_EQ(x, 11);

  // Without channels all three electrode calls return 0, which sets this case apart from a name or
  // number that merely matches nothing.
  CMDTrialqv empty;
  EXPECT_EQ(empty.setEEG_electrodes(&e), 0);
  EXPECT_EQ(empty.setEEG_electrodesPositionMe(&points), 0);
  EXPECT_EQ(empty.setEEG_electrodesPositionPohemus(31, 1, 2, 3), 0);
}

}  // namespace
