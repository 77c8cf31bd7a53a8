// Tests of the import layers: trials of virtual-sensor waves, CTF trials and their sample blocks,
// imported trials and trials dropped from another dataset.
#include "dataset/megdata/MEGData9FileA.h"

#include "afxui/Document.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string str(const CString& s) { return s.toUtf8(); }
// A folder of that name gives false as well as a missing path, so a true result proves that a
// regular file was written there.
bool onDisk(const CString& path) { return fs::is_regular_file(afx::nativePath(path)); }

// A set of `count` waves of `samples` samples named W<i>; wave i at (i, 2i, 3i) facing z.
void makeWaves(CFaceVirtChnlWaveqv& waves, int count, INT64 samples) {
  // An ASSERT that fails in here returns from this helper alone, and the calling test goes on with
  // the waves added so far. After Add the tests keep no pointer of their own and delete no wave.
  for (int i = 0; i < count; ++i) {
    auto* wave = new CVirtChnlWaveqv();
    ASSERT_NE(wave->initData(samples), nullptr);
    wave->showName.Format("W%d", i);
    wave->sensorParam = new CVirtSnsParamqv();
    // With these factors wave 3 lies at (3, 6, 9), so its three coordinates differ and a swapped
    // axis would show. Wave 0 lies at the origin and cannot show that.
    wave->sensorParam->location[0] = i;
    wave->sensorParam->location[1] = 2.0 * i;
    wave->sensorParam->location[2] = 3.0 * i;
    wave->sensorParam->direction[2] = 1.0;
    waves.Add(wave);
  }
}

// The caller owns the trial until it hands it to a dataset that takes it over. EXPECT is used
// because ASSERT needs a function that returns void, so a failed allocation does not stop the
// filling.
CMDTrialqv* newTrial(int channels, INT64 samples, double base) {
  auto* trial = new CMDTrialqv();
  EXPECT_EQ(trial->allocateChannels(channels), 1);
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    EXPECT_EQ(ch->initData(samples, true), 1);
    // With base 0, sample 499 of channel 1 holds 100 + 499 = 599. Channels lie 100 apart, so in
    // longer trials values repeat: sample 100 of channel 0 equals sample 0 of channel 1.
    for (INT64 s = 0; s < samples; ++s) ch->getDataWave()[s] = base + 100.0 * c + static_cast<double>(s);
  }
  return trial;
}

// A dataset bound to a document saved as <dir>/Run1.meg.
struct Bound {
  explicit Bound(const testsupport::TempDir& dir) {
    // The path has to be set before the binding, because setDocument with true derives the trial
    // folder and the title from it. The file names expected below start with Run1 for that reason.
    doc.SetPathName(dir.file("Run1.meg"), false);
    EXPECT_EQ(data.setDocument(&doc, true), 1);
  }
  // Declared before the dataset, so it is destroyed after it: the dataset holds the address of
  // this document for as long as it lives.
  CDocument doc;
  CMEGData9FileA02Neuromag data;
};

// A SQUID sensor of the given channel type and gain.
void squid(CMEGSensorqv& sensor, int channelType, double gain = 1.0) {
  ASSERT_EQ(sensor.initSensorInfo(CMEGSensor::hwSquid, 0, 0, 0, gain, 1.0, 1.0, 0.0), 1);
  // Assigned after the initialisation, so this is the value that stands whatever initSensorInfo
  // leaves in the field.
  sensor.channelType = channelType;
}

}  // namespace

// ---- Virtual-sensor trials --------------------------------------------------------------------

TEST(MEGData9FileAMaker, VirtualSensorWavesBecomeElectrodeChannels) {
  struct Case {
    int type;
    const char* prefix;
    int code;
  };
  // Types 2 and 0 share the prefix Vc2EEG_ and differ in the channel type code alone, 302 against
  // 350, so the prefix is not enough to tell them apart.
  for (const Case& c : {Case{1, "Vc2iEEG_", 340}, Case{2, "Vc2EEG_", 302}, Case{0, "Vc2EEG_", 350}}) {
    SCOPED_TRACE(c.type);
    CFaceVirtChnlWaveqv waves;
    makeWaves(waves, 10, 2000);
    CMEGData9FileA00Maker data;
    // The range flag is false, so the two zeros after it are not read as a range 0..0: the
    // channels below still have the full 2000 samples.
    CMDTrialqv* trial = data.makeTrial4VirtSns2xEeg(nullptr, &waves, c.type, false, 0, 0, false);
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->getTotalChannel(), 10);
    EXPECT_EQ(trial->getTrialIdentity().virtualTrial, 1);
    EXPECT_EQ(trial->getTrialIdentity().origin, 8);
    for (int i = 0; i < 10; ++i) {
      CMDChannelqv* ch = trial->getChannel(i);
      CString name;
      name.Format("W%d", i);
      EXPECT_EQ(ch->getTotalSample(), 2000);
      // The prefix goes into the channel's type name and not into its own name: for type 1, wave 3
      // gives the type name Vc2iEEG_W3 while channelName stays W3.
      EXPECT_EQ(ch->getChannelTypeName(), CString(c.prefix) + name);
      EXPECT_EQ(ch->getChannelType(), c.code);
      EXPECT_EQ(ch->channelName, name);
      EXPECT_EQ(ch->getGeomType(), 2);
      CEEGelectrodeqv* electrode = ch->getEegElectrode(0);
      ASSERT_NE(electrode, nullptr);
      // The electrode takes its place from the wave's sensorParam. Wave 3 has location[1] = 6.0,
      // and the same number is expected in position[1].
      EXPECT_EQ(electrode->position[1], 2.0 * i);
      EXPECT_EQ(electrode->direction[2], 1.0);
    }
    // The maker returns the trial without keeping it, so the test has to delete it.
    delete trial;
  }
}

TEST(MEGData9FileAMaker, TheRangeAndTheShownWavesSetTheTrialsSize) {
  struct Case {
    bool useRange;
    INT64 first, last;
    bool shownOnly;
    INT64 samples;  // 0: no trial
    int channels;
  };
  // Both ends of a range count: 10..19 gives 10 samples and 0..1999 the whole wave. An end before
  // the start (100..99), an end at the sample count (0..2000) and a negative start (-1..5) give no
  // trial, and nothing is clipped to fit.
  const Case cases[] = {
      {false, 0, 0, false, 2000, 6}, {true, 0, 1999, false, 2000, 6}, {true, 10, 19, false, 10, 6},
      {true, 100, 99, false, 0, 0},  {true, 0, 2000, false, 0, 0},    {true, -1, 5, false, 0, 0},
      {false, 0, 0, true, 2000, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << (c.shownOnly ? " shown only" : ""));
    CFaceVirtChnlWaveqv waves;
    makeWaves(waves, 6, 2000);
    // Waves 1 and 4 are hidden in all the cases, so the six channels of the cases without
    // shownOnly also prove that the flag is ignored there.
    waves.channelAt(1)->shown = 0;
    waves.channelAt(4)->shown = 0;
    CMEGData9FileA00Maker data;
    CMDTrialqv* trial = data.makeTrial4VirtSns2xEeg(nullptr, &waves, 1, c.useRange, c.first, c.last, c.shownOnly);
    if (c.samples == 0) {
      EXPECT_EQ(trial, nullptr);
      continue;
    }
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->getTotalChannel(), c.channels);
    EXPECT_EQ(trial->getChannel(0)->getTotalSample(), c.samples);
    if (c.shownOnly) {
      // Without waves 1 and 4 the channels are W0, W2, W3 and W5. They close up, so a channel's
      // index is no longer the index of its wave.
      EXPECT_EQ(trial->getChannel(1)->channelName, CString("W2"));
      EXPECT_EQ(trial->getChannel(3)->channelName, CString("W5"));
    }
    delete trial;
  }
  CMEGData9FileA00Maker data;
  // No set and a set without waves both give a null trial, so a caller has to test the result
  // before using it.
  EXPECT_EQ(data.makeTrial4VirtSns2xEeg(nullptr, nullptr, 1, false, 0, 0, false), nullptr);
  CFaceVirtChnlWaveqv empty;
  EXPECT_EQ(data.makeTrial4VirtSns2xEeg(nullptr, &empty, 1, false, 0, 0, false), nullptr);
}

TEST(MEGData9FileAMaker, ASourceDatasetGivesItsRecordInformation) {
  CMEGData9FileA00Maker source;
  source.getMEGRecordInfoqv()->sampleRate = 512.0;
  source.getMEGRecordInfoqv()->samplesPerTrial = 2000;
  source.getMEGRecordInfoqv()->averageTrigValue = 7;
  source.getMEGRecordInfoqv()->trials = 40;
  // These waves have 50 samples while the source says 2000 per trial. The record information below
  // still says 2000, so it comes from the source and not from the length of the waves.
  CFaceVirtChnlWaveqv waves;
  makeWaves(waves, 2, 50);
  CMEGData9FileA00Maker data;
  CMDTrialqv* trial = data.makeTrial4VirtSns2xEeg(&source, &waves, 2, false, 0, 0, false);
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(data.getMEGRecordInfoqv()->sampleRate, 512.0);
  EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 2000);
  // Not everything is copied over: the trigger value 7 becomes 0 and the 40 trials become 1,
  // because the dataset describes the one new trial. The source keeps its own values, as the last
  // check shows.
  EXPECT_EQ(data.getMEGRecordInfoqv()->averageTrigValue, 0);
  EXPECT_EQ(data.getMEGRecordInfoqv()->trials, 1);
  EXPECT_EQ(str(data.getSessionName()), "VirtualWaveform");
  EXPECT_EQ(source.getMEGRecordInfoqv()->averageTrigValue, 7);
  delete trial;
}

// Each channel takes its wave's shown and good flags and drawing values, and keeps them through
// the trial's file.
TEST(MEGData9FileAMaker, TheWavesFlagsAndDrawingValuesReachTheChannelsAndTheirFile) {
  testsupport::TempDir dir;
  CFaceVirtChnlWaveqv waves;
  makeWaves(waves, 3, 40);
  for (int i = 0; i < 3; ++i) {
    CVirtChnlWaveqv* wave = waves.channelAt(i);
    // Wave 1 alone is hidden and wave 2 alone is not good, so the two flags cannot be exchanged on
    // the way without a check failing.
    wave->shown = i == 1 ? 0 : 1;
    wave->good = i == 2 ? 0 : 1;
    wave->filterParam1 = 0.5 + i;
    wave->filterParam2 = 40.0 + i;
    // These values, like the halves above, have an exact binary form (-2.25, -4.5, -6.75), so the
    // comparisons after the file round trip can ask for equality.
    wave->auxRealB = -2.25 * (i + 1);
    wave->auxFlag = 7 + i;
    // A value above 32 bits: if the channel or the trial file kept a narrower integer, the high
    // part would be lost and the check on infoCount would fail.
    wave->auxWord = (INT64{1} << 40) + i;
  }
  CMEGData9FileA00Maker data;
  std::unique_ptr<CMDTrialqv> trial(data.makeTrial4VirtSns2xEeg(nullptr, &waves, 2, false, 0, 0, false));
  ASSERT_NE(trial, nullptr);
  CString path((dir.path() + "/virtual.trl").c_str());
  ASSERT_EQ(trial->saveTrialData(path, nullptr, CString(), true), 1);
  CMDTrialqv reread;
  ASSERT_EQ(reread.openTrialData(path, nullptr, CString()), 1);
  // The same checks run on the trial as made and on the one read from the file, so a failure tells
  // whether the value was lost in the making or in the file.
  for (CMDTrialqv* t : {trial.get(), &reread}) {
    SCOPED_TRACE(t == &reread ? "read back" : "made");
    ASSERT_EQ(t->getTotalChannel(), 3);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const CMDChannelqv* ch = t->getChannel(i);
      // The names change on the way: shown goes to flag2, good to flag3, filterParam1 and
      // filterParam2 to infoValue5 and infoValue6, auxRealB to infoValue2, auxFlag to infoInt1 and
      // auxWord to infoCount.
      EXPECT_EQ(ch->flag2, i == 1 ? 0 : 1);
      EXPECT_EQ(ch->flag3, i == 2 ? 0 : 1);
      EXPECT_EQ(ch->infoValue5, 0.5 + i);
      EXPECT_EQ(ch->infoValue6, 40.0 + i);
      EXPECT_EQ(ch->infoValue2, -2.25 * (i + 1));
      EXPECT_EQ(ch->infoInt1, 7 + i);
      EXPECT_EQ(ch->infoCount, (INT64{1} << 40) + i);
    }
  }
}

// ---- CTF import -------------------------------------------------------------------------------

TEST(MEGData9FileAMaker, ImportTrialChannelsBuildsTheTrialsWithTheirSensors) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  Bound bound(dir);
  CMEGSensorqv first, second;
  squid(first, 100);
  squid(second, 10);
  CPtrArray sensors;
  sensors.Add(&first);
  sensors.Add(&second);
  CStringArray sensorNames, channelNames;
  sensorNames.Add("MLC11-1609");
  sensorNames.Add("BG1-1609");
  channelNames.Add("MLC11");
  channelNames.Add("BG1");
  CEEGelectrodeqv electrode;
  CPtrArray electrodes;
  // The list goes by channel index, and a null entry stands for a channel without an electrode. It
  // keeps the place, so that the electrode after it belongs to channel 1.
  electrodes.Add(nullptr);
  electrodes.Add(&electrode);
  // Three trials of four channels, though the lists describe two. Channels 2 and 3 lie past the
  // end of the lists and are made without a sensor and without a message, unlike a null entry
  // inside the list.
  ASSERT_EQ(bound.data.importTrialChannels(3, 4, &sensors, &electrodes, &sensorNames, &channelNames, &bound.doc), 1);
  EXPECT_EQ(bound.data.getTotalTrial(), 3);
  // Starting at -1, a count the call left untouched would not pass for a real one. The call
  // returns the total and gives its two parts through these arguments.
  int recorded = -1, virtualTrials = -1;
  EXPECT_EQ(bound.data.getTrialRecordVirtual(recorded, virtualTrials, 0), 3);
  EXPECT_EQ(recorded, 3);
  EXPECT_EQ(virtualTrials, 0);
  for (int b = 0; b < 3; ++b) {
    CString name;
    // The file name puts an underscore between the document title and the trial name, while the
    // trial itself is called ImportTrial0.
    name.Format("Run1_ImportTrial%d.trl", b);
    EXPECT_EQ(bound.data.getTrialFilePath(b), dir.file(str(name)));
    EXPECT_FALSE(onDisk(dir.file(str(name))));  // written when the document is saved
  }
  EXPECT_EQ(bound.data.getCurrentTrialIndx(), 0);
  CMDTrialqv* trial = bound.data.getMDTrial(0);
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(trial->getTrialName(), CString("ImportTrial0"));
  EXPECT_EQ(trial->getChannel(0)->channelName, CString("MLC11"));
  // The third list gives recordedName and the fourth channelName. Both are string lists, so the
  // compiler would not notice if a caller exchanged them.
  EXPECT_EQ(trial->getChannel(0)->recordedName, CString("MLC11-1609"));
  EXPECT_EQ(trial->getChannel(1)->getChannelType(), 10);
  EXPECT_NE(trial->getChannel(0)->getMEGSensorqv(), nullptr);
  // The flags fit trial 0 and only its MEG measuring channel is shown.
  ASSERT_EQ(bound.data.getChannelFlags().count(), 4);
  EXPECT_EQ(bound.data.getChannelFlags().values(CChannelFlags::shown)[0], 1);
  EXPECT_EQ(bound.data.getChannelFlags().values(CChannelFlags::shown)[1], 0);
  EXPECT_EQ(bound.data.getChannelFlags().values(CChannelFlags::shown)[3], 0);
  // Every trial is made with the sensors of the one model, and the save writes them all.
  for (int b = 2; b >= 0; --b) {
    CMDTrialqv* opened = bound.data.getTrialqv(b);
    ASSERT_NE(opened, nullptr) << b;
    EXPECT_EQ(opened->getChannel(1)->recordedName, CString("BG1-1609")) << b;
    EXPECT_NE(opened->getChannel(0)->getMEGSensorqv(), nullptr) << b;
  }
  // Opening the three trials one after another has written nothing, so switching between unsaved
  // trials must keep them in memory. Files appear with saveTrialFiles.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  ASSERT_EQ(bound.data.saveTrialFiles(), 1);
  for (int b = 0; b < 3; ++b) EXPECT_TRUE(onDisk(bound.data.getTrialFilePath(b))) << b;
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData9FileAMaker, ImportTrialChannelsReportsMissingSensorsAndNames) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  Bound bound(dir);
  CMEGSensorqv sensor;
  squid(sensor, 100);
  CPtrArray sensors;
  sensors.Add(nullptr);
  sensors.Add(&sensor);
  sensors.Add(&sensor);
  CStringArray names;
  names.Add("A");
  names.Add("B");  // none for the third sensor
  // The null first sensor and the missing name of the third one each give a message, but the
  // import still returns 1. A caller cannot tell from the result that sensors are missing.
  ASSERT_EQ(bound.data.importTrialChannels(1, 3, &sensors, nullptr, &names, &names, &bound.doc), 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Finding recorded MEG sensor error!"));
  EXPECT_EQ(boxes.texts()[1], CString("Set sensor error"));
  CMDTrialqv* trial = bound.data.getMDTrial(0);
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(trial->getChannel(1)->channelName, CString("B"));
  EXPECT_EQ(trial->getChannel(2)->getMEGSensorqv(), nullptr);
  // With zero trials the import returns 0, although the lists are the same as before.
  EXPECT_EQ(bound.data.importTrialChannels(0, 3, &sensors, nullptr, &names, &names, &bound.doc), 0);
}

TEST(MEGData9FileAMaker, CtfTrialDataTakeTheGainsAndTheAveragingScale) {
  struct Case {
    int averaged;
    double factor;
  };
  // Five averaged trials scale the samples by 0.4, which equals 2/5. Counts of 1 and 0 leave them
  // unscaled, and the zero must not end in a division.
  for (const Case& c : {Case{5, 0.4}, Case{1, 1.0}, Case{0, 1.0}}) {
    SCOPED_TRACE(c.averaged);
    testsupport::TempDir dir;
    testsupport::MessageBoxRecorder boxes;
    Bound bound(dir);
    CMEGSensorqv sensor;
    // The gain is -2, yet the expected value below is -30 times the factor and not 60 or 15 in
    // size: the import takes the sign of the gain and leaves its magnitude out.
    squid(sensor, 100, -2.0);
    CPtrArray sensors;
    sensors.Add(&sensor);
    CStringArray names;
    names.Add("M1");
    ASSERT_EQ(bound.data.importTrialChannels(2, 2, &sensors, nullptr, &names, &names, &bound.doc), 1);
    bound.data.getMEGRecordInfoqv()->trials4Avrg = c.averaged;
    // The block holds one channel after the other: 10, 20, 30 for channel 0, then 1, 2, 3 for
    // channel 1. With 5 averaged trials, sample 2 of channel 0 becomes -30 * 0.4 = -12.
    const INT32 block[] = {10, 20, 30, 1, 2, 3};
    ASSERT_EQ(bound.data.importCtfDataT(1, 2, 3, block), 1);
    EXPECT_EQ(bound.data.getCurrentTrialIndx(), 1);
    CMDTrialqv* trial = bound.data.getMDTrial(1);
    ASSERT_NE(trial, nullptr);
    // Channel 0 carries a sensor whose gain is negative; channel 1 has none.
    EXPECT_DOUBLE_EQ(trial->getChannel(0)->getDataWave()[2], -30.0 * c.factor);
    EXPECT_DOUBLE_EQ(trial->getChannel(1)->getDataWave()[0], 1.0 * c.factor);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(MEGData9FileAMaker, OneChannelOfACtfTrialIsFilledWithoutScaling) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  Bound bound(dir);
  ASSERT_EQ(bound.data.importTrialChannels(2, 3, nullptr, nullptr, nullptr, nullptr, &bound.doc), 1);
  // An averaging count of 4 is set to show that it has no effect here: the 6 of the block arrives
  // as 6.0, where the import of a whole trial would scale it.
  bound.data.getMEGRecordInfoqv()->trials4Avrg = 4;
  const INT32 block[] = {5, 6};
  ASSERT_EQ(bound.data.importCtfDataC(0, 2, 2, block), 1);
  CMDTrialqv* trial = bound.data.getMDTrial(0);
  EXPECT_EQ(trial->getChannel(2)->getDataWave()[1], 6.0);
  // The other channels stay empty, so until each has been filled the channels of one trial differ
  // in length.
  EXPECT_EQ(trial->getChannel(0)->getTotalSample(), 0);
  // The trial has channels 0 to 2 and the dataset trials 0 and 1, so channel 3 and trial 5 are
  // both one range check away from a write outside the store.
  EXPECT_EQ(bound.data.importCtfDataC(0, 3, 2, block), 0);
  EXPECT_EQ(bound.data.importCtfDataC(5, 0, 2, block), 0);
  EXPECT_EQ(boxes.last(), CString("Open trial data error?"));
}

TEST(MEGData9FileAMaker, OneContinuousBlockIsSplitIntoTrials) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  Bound bound(dir);
  ASSERT_EQ(bound.data.importTrialChannels(6, 2, nullptr, nullptr, nullptr, nullptr, &bound.doc), 1);
  std::vector<INT32> block(600);
  // Each value equals its position in the block, so a sample read back tells which element it was
  // copied from.
  for (int i = 0; i < 600; ++i) block[i] = i;
  // Block 1 of 3 trials fills trials 1 * 3 + 0 to 1 * 3 + 2, that is 3, 4 and 5. The 300 values of
  // a channel are cut into pieces of 100.
  ASSERT_EQ(bound.data.importCtfDataTsplit(1, 3, 2, 300, 100, block.data()), 1);
  for (int t = 0; t < 6; ++t) {
    SCOPED_TRACE(t);
    CMDTrialqv* trial = bound.data.getTrialqv(t);
    ASSERT_NE(trial, nullptr);
    const bool filled = t >= 3;
    EXPECT_EQ(trial->getChannel(0)->getTotalSample(), filled ? 100 : 0);
    if (!filled) continue;
    const int k = t - 3;
    EXPECT_EQ(trial->getChannel(0)->getDataWave()[0], 100.0 * k);
    // Channel 1 starts after the 300 values of channel 0. For trial 4, k is 1, so it begins at
    // element 300 + 100 = 400 and ends at 499.
    EXPECT_EQ(trial->getChannel(1)->getDataWave()[0], 300.0 + 100.0 * k);
    EXPECT_EQ(trial->getChannel(1)->getDataWave()[99], 300.0 + 100.0 * k + 99);
  }
  CMDTrialqv* fourth = bound.data.getTrialqv(4);
  EXPECT_EQ(fourth->getChannel(1)->getDataWave()[0], 400.0);
  EXPECT_EQ(fourth->getChannel(1)->getDataWave()[99], 499.0);
  // The import's only question comes from showing its channels: they carry no MEG sensors.
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("No MEG measure channels, show EEG?")}));
  // Trials that would reach past a channel's values, or past the trials.
  EXPECT_EQ(bound.data.importCtfDataTsplit(0, 4, 2, 300, 100, block.data()), 0);
  // Block 2 of 3 trials would begin at trial 6, past the last one, 5. The call before it fails on
  // the other limit: 4 trials of 100 samples need 400 values where a channel has 300.
  EXPECT_EQ(bound.data.importCtfDataTsplit(2, 3, 2, 300, 100, block.data()), 0);
  EXPECT_EQ(boxes.last(), CString("Open trial data error?"));
}

TEST(MEGData9FileAMaker, SensorSetUpReachesEveryLoadedTrial) {
  CMEGData9FileA02Neuromag data;
  ASSERT_EQ(data.initMEGData(2, 3, 4), 1);
  int turns[2] = {1, 1};
  double areas[2] = {1.0, 1.0};
  double p0[3] = {0, 0, 1}, p1[3] = {0, 0, 2}, unused[3] = {0, 0, 0};
  // The trial index -1 addresses all the loaded trials at once, and the loop below finds the
  // sensor on channel 1 of both. The channel's shown flag goes off with it, while channel 0 stays
  // shown.
  ASSERT_EQ(data.initSensorBasic(-1, 1, 101, false, CString("MRF11"), CString("MRF11-1"), 1, turns, areas, p0, p1,
                                 unused),
            1);
  ASSERT_EQ(data.getChannelFlags().count(), 3);
  EXPECT_EQ(data.getChannelFlags().values(CChannelFlags::shown)[1], 0);
  EXPECT_EQ(data.getChannelFlags().values(CChannelFlags::shown)[0], 1);
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ(data.getMDTrial(t)->getChannel(1)->getChannelType(), 101);
    EXPECT_NE(data.getMDTrial(t)->getChannel(1)->getMEGSensorqv(), nullptr);
  }
}

// ---- Imported and dropped trials --------------------------------------------------------------

TEST(MEGData9FileAMaker, AnImportedTrialIsAppendedAsARecordedTrial) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  Bound bound(dir);
  CMEGSensorqv sensor;
  squid(sensor, 100);
  // Importing channels without MEG sensors raises a question to the user, as the split import
  // shows, and this test expects no message box. The sensors are set before the trial is handed
  // over.
  auto withSensors = [&sensor](CMDTrialqv* trial) {
    for (int c = 0; c < trial->getTotalChannel(); ++c) EXPECT_EQ(trial->setMEGSensorParameter(&sensor, c), 1);
    return trial;
  };
  ASSERT_EQ(bound.data.addImportNeuromagTrial(withSensors(newTrial(3, 5, 0)), 0), 1);
  CMDTrialqv* second = withSensors(newTrial(3, 5, 1000));
  ASSERT_EQ(bound.data.addImportNeuromagTrial(second, 0), 1);
  EXPECT_EQ(bound.data.getTotalTrial(), 2);
  // getMDTrial gives what is loaded and opens nothing, so an equal pointer means that the dataset
  // took over the trial itself and not a copy.
  EXPECT_EQ(bound.data.getMDTrial(1), second);
  // The first stays in the working store until the save writes it.
  ASSERT_NE(bound.data.getMDTrial(0), nullptr);
  EXPECT_EQ(bound.data.getTrialFilePath(1), dir.file("Run1Trial1.trl"));
  EXPECT_FALSE(onDisk(dir.file("Run1Trial0.trl")));
  ASSERT_EQ(bound.data.saveTrialFiles(), 1);
  EXPECT_TRUE(onDisk(dir.file("Run1Trial0.trl")));
  // The save unloads the trials it has written except the current one. The pointer second stays
  // valid because trial 1 is current; a pointer to trial 0 would not.
  EXPECT_EQ(bound.data.getMDTrial(0), nullptr);
  EXPECT_EQ(second->getTrialName(), CString("ImportTrial1"));
  EXPECT_EQ(second->getTrialIdentity().origin, 1);
  EXPECT_EQ(bound.data.getTrialStore().recordedCount, 2);
  EXPECT_EQ(bound.data.getTrialStore().virtualCount, 0);
  EXPECT_EQ(bound.data.getChannelFlags().count(), 3);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData9FileAMaker, ADroppedTrialIsCopiedThroughANewFile) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  Bound bound(dir);
  CMDTrialqv* dropped = newTrial(2, 500, 0);
  // The dropped trial gets a path of its own, so that the check at the end of this part can tell
  // whether the drop changed it.
  dropped->setTrialPath(CString("/elsewhere/own.trl"));
  ASSERT_EQ(bound.data.dropNewTrial(dropped, 0, 0, 99), 1);
  // Into an empty dataset without cutting: the dataset takes the trial's length.
  EXPECT_EQ(bound.data.getMEGRecordInfoqv()->samplesPerTrial, 500);
  EXPECT_EQ(bound.data.getMEGRecordInfoqv()->orgSamplesPerTrial, 500);
  EXPECT_EQ(bound.data.getTotalTrial(), 1);
  CMDTrialqv* copy = bound.data.getMDTrial(0);
  ASSERT_NE(copy, nullptr);
  // The dataset stores a copy, unlike the import above, so the dropped trial stays with the caller
  // and can be dropped a second time.
  EXPECT_NE(copy, dropped);
  EXPECT_EQ(copy->getTrialIdentity().origin, 7);
  EXPECT_EQ(copy->getTrialIdentity().index, 0);
  EXPECT_EQ(copy->getChannel(1)->getDataWave()[499], 100.0 + 499);
  EXPECT_EQ(bound.data.getTrialFilePath(0), dir.file("Run1DragDropTrial0.trl"));
  EXPECT_EQ(str(dropped->getTrialPath()), "/elsewhere/own.trl");

  // Cutting a selection to the existing trials' length, centred.
  ASSERT_EQ(bound.data.dropNewTrial(dropped, 2, 100, 109), 1);
  CMDTrialqv* cut = bound.data.getMDTrial(1);
  ASSERT_NE(cut, nullptr);
  // The selection 100..109 has 10 samples, but the new trial has 500, the length of the trial
  // already there.
  EXPECT_EQ(cut->getChannel(0)->getTotalSample(), 500);
  EXPECT_EQ(bound.data.getTrialFilePath(1), dir.file("Run1DragDropTrial1.trl"));
  EXPECT_EQ(boxes.count(), 0u);
  delete dropped;
}

TEST(MEGData9FileAMaker, ADropWhoseFileCannotBeWrittenGivesTheSaveMessagesOnly) {
  CMDTrialqv* dropped = newTrial(2, 50, 0);
  {
    testsupport::TempDir dir;
    Bound bound(dir);
    // The folder goes after the binding, so the dataset has a valid trial folder in hand and fails
    // only when it writes the file of the drop.
    fs::remove_all(dir.path());
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDNO);  // no other file
    EXPECT_EQ(bound.data.dropNewTrial(dropped, 0, 0, 49), 0);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_TRUE(boxes.last().Find(CString("would you like to save as a new file?")) >= 0);
    EXPECT_EQ(bound.data.getTotalTrial(), 0);
    fs::create_directories(dir.path());
  }
  delete dropped;
}

TEST(MEGData9FileAMaker, DropsThatDoNotFitAreRefusedOrQuestioned) {
  testsupport::TempDir dir;
  Bound bound(dir);
  CMDTrialqv* dropped = newTrial(2, 50, 0);
  {
    testsupport::MessageBoxRecorder boxes;
    // The range 10..10 is a single sample, below the minimum of two. The reversed range and the
    // null trial after it are refused as well, and none of them leaves a trial behind.
    EXPECT_EQ(bound.data.dropNewTrial(dropped, 2, 10, 10), 0);
    EXPECT_EQ(boxes.last(), CString("Selected sample is too small!?, please select at least 2 samples"));
    EXPECT_EQ(bound.data.dropNewTrial(dropped, 1, 10, 5), 0);
    EXPECT_EQ(bound.data.dropNewTrial(nullptr, 0, 0, 10), 0);
    // This drop gives the dataset its shape of 2 channels and 50 samples, against which the next
    // drops are compared.
    ASSERT_EQ(bound.data.dropNewTrial(dropped, 0, 0, 49), 1);
  }
  CMDTrialqv* other = newTrial(3, 40, 0);
  {
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDNO);
    EXPECT_EQ(bound.data.dropNewTrial(other, 0, 0, 39), 0);
    EXPECT_EQ(boxes.last(), CString("The droped trial and existing trial have unequal channels, which may be "
                                    "troublesome!  would you like to continue?"));
  }
  {
    testsupport::MessageBoxRecorder boxes;
    // The answers are used up in order: yes to the unequal channels (3 against 2), then no to the
    // unequal samples (40 against 50). One refusal is enough to stop the drop.
    boxes.answer(IDYES);
    boxes.answer(IDNO);
    EXPECT_EQ(bound.data.dropNewTrial(other, 0, 0, 39), 0);
    EXPECT_EQ(boxes.last(), CString("The droped trial and existing trial have unequal sample, which may be "
                                    "troublesome!  would you like to continue?"));
  }
  EXPECT_EQ(bound.data.getTotalTrial(), 1);
  // A current trial that cannot be read back takes no drop.
  {
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(bound.data.saveTrialFiles(), 1);
    // saveTrialFiles leaves the current trial loaded, and a loaded trial needs no reading. It has
    // to be out of memory before its file is removed, or the drop would not notice the loss.
    ASSERT_EQ(bound.data.saveAllTrials(), 1);
    fs::remove(afx::nativePath(bound.data.getTrialFilePath(0)));
    EXPECT_EQ(bound.data.dropNewTrial(dropped, 0, 0, 49), 0);
    EXPECT_EQ(bound.data.getTotalTrial(), 1);
    EXPECT_EQ(bound.data.getMEGRecordInfoqv()->samplesPerTrial, 50);
  }
  delete other;
  delete dropped;
}

TEST(MEGData9FileAMaker, DropNewMegTakesTheSourcesSettingsFirst) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  Bound bound(dir);
  CMEGData9FileA02Neuromag source;
  source.getMEGRecordInfoqv()->sampleRate = 600.0;
  source.getMEGRecordInfoqv()->preTrigPts = 30;
  datasettest::changeDisplay(source, [](CDatasetDisplay& s) {
    for (int k = 0; k < CMEGData::zoomKinds; ++k) s.waves.zoom[k] = 10.0 + k;
  });
  source.setShowTimeScaleX(3.5);
  source.getHeadLocationDataset()->fidWorkMode = 2;
  ASSERT_EQ(source.initMEGData(1, 2, 20), 1);
  // The fourth array is stored as the acquisition flags, and it holds 5 and 6 to show that the
  // values are carried over as they are and not reduced to 0 or 1.
  const int good[] = {0, 1}, shown[] = {1, 0}, selected[] = {1, 1}, fourth[] = {5, 6};
  ASSERT_EQ(source.setChannelFlags(2, good, shown, selected, fourth), 1);

  // Without a source dataset the drop is refused, even though the trial itself is valid.
  EXPECT_EQ(bound.data.dropNewMeg(nullptr, source.getMDTrial(0), 0, 0, 19), 0);
  ASSERT_EQ(bound.data.dropNewMeg(&source, source.getMDTrial(0), 0, 0, 19), 1);
  EXPECT_EQ(bound.data.getMEGRecordInfoqv()->sampleRate, 600.0);
  // The pre-trigger count of 30 is not taken over with the sample rate: the dataset that receives
  // the drop has 0.
  EXPECT_EQ(bound.data.getMEGRecordInfoqv()->preTrigPts, 0);
  EXPECT_EQ(bound.data.getHeadLocationDataset()->fidWorkMode, 2);
  EXPECT_EQ(bound.data.getDisplaySettings().waves.zoom[8], 18.0);
  EXPECT_EQ(bound.data.getDisplaySettings().waves.zoom[9], 128.0);  // the last two kinds stay
  EXPECT_EQ(bound.data.getDisplaySettings().waves.timeScaleX, 3.5);
  ASSERT_EQ(bound.data.getChannelFlags().count(), 2);
  EXPECT_EQ(bound.data.getChannelFlags().values(CChannelFlags::good)[0], 0);
  EXPECT_EQ(bound.data.getChannelFlags().values(CChannelFlags::shown)[1], 0);
  EXPECT_EQ(bound.data.getChannelFlags().values(CChannelFlags::acquisition)[1], 6);
  EXPECT_EQ(bound.data.getTotalTrial(), 1);
  EXPECT_EQ(source.getTotalTrial(), 1);
  EXPECT_NE(source.getMDTrial(0), nullptr);  // the source keeps its trial

  // A drop that fails is reported as a failure.
  EXPECT_EQ(bound.data.dropNewMeg(&source, source.getMDTrial(0), 3, 5, 5), 0);
}
