// The virtual-channel maker over a small dataset: its rows, the operator, the wave it makes,
// channels looked up when used, and the makers' icons.
#include "display/multi_wave/DlgMultiWaveViewer.h"
#include "display/multi_wave/DlgMutiWavMaker.h"
#include "display/multi_wave/DlgShowDataEditor.h"
#include "display/multi_wave/WaveDataChnl.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the wave makers through their dialogs against one global dataset. makeData fills g_data,
// and current() is the getter given to dialogs and epochs, so replacing or resetting g_data
// changes what they find at their next lookup. Length and values differ from channel to channel,
// which lets a test tell which one was copied. A test that fills an epoch has to clean it before
// the epoch goes out of scope.
std::unique_ptr<CMEGDataqv> g_data;
CMEGDataqv* current() { return g_data.get(); }

void makeData(int channels) {
  g_data = std::make_unique<CMEGDataqv>();
  // ASSERT_EQ returns from the function it stands in, which must therefore return void; a failure
  // here does not by itself stop the calling test.
  ASSERT_EQ(g_data->initMEGData(1, channels, 1), 1);
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* ch = g_data->getMDTrial(0)->getChannel(c);
    CString name;
    name.Format("C%d", c);
    ch->setChannelName(name, false);
    ch->_cleanTimeDataC(true);
    // Channel c gets 10 + c samples counting up from (c + 1) * 10: channel 1 has 11 samples from
    // 20, channel 3 has 13 from 40.
    std::vector<double> v(10 + c);
    for (size_t k = 0; k < v.size(); ++k) v[k] = (c + 1) * 10.0 + static_cast<double>(k);
    ch->addData(static_cast<INT64>(v.size()), v.data());
  }
}

}  // namespace

TEST(MultiWaveMaker, VirtualChannelFromTheChosenRows) {
  makeData(4);
  // The current channel is set before the dialog is created, because row A starts on it. That is
  // why only row B is picked below and the proposed name contains "_Chnl3".
  g_data->getTrialqv(-1)->setCurrentChannel(3);
  CWaveDataEpochqv epoch;
  epoch.currentDataGetter = current;
  CDlgMutiWavMakerVirtual m;
  m.currentDataGetter = current;
  m.epoch = &epoch;
  ASSERT_TRUE(m.Create(CDlgMutiWavMakerVirtual::IDD, nullptr));
  EXPECT_EQ(testsupport::itemsOf(m, CDlgMutiWavMakerVirtual::IDC_CHANNELS_A).size(), 4u);
  EXPECT_NE(m.waveName.Find("_Chnl3"), -1);
  testsupport::chooseItem(m, CDlgMutiWavMakerVirtual::IDC_CHANNELS_B, 1);
  testsupport::chooseItem(m, CDlgMutiWavMakerVirtual::IDC_OPERATOR, 0);
  testsupport::clickButton(m, IDOK);
  ASSERT_EQ(epoch.getWaveCount(), 1);
  const CWaveDataChnlqv* w = epoch.waves[0];
  ASSERT_EQ(w->channel->getTotalSample(), 11);  // the shorter of 13 and 11 samples
  // Operator 0 subtracts B from A, so the ramps cancel and each sample is 40 - 20 = 20.
  for (INT64 k = 0; k < 11; ++k) EXPECT_EQ(w->channel->getDataWave()[k], 40.0 + k - (20.0 + k));
  EXPECT_EQ(epoch.leadWaveID, 0);

  // The document's dataset is replaced by one with two channels: channel A (index 3) is gone.
  makeData(2);
  // The dialog keeps an index and looks the channel up on use, so index 3 in a two-channel trial
  // gives null and not a pointer into the old dataset.
  EXPECT_EQ(m.channelA(), nullptr);
  testsupport::clickButton(m, IDOK);
  // The second OK finds no channel A and must add nothing.
  EXPECT_EQ(epoch.getWaveCount(), 1);
  epoch.cleanWaveShowData();
  g_data.reset();
}

// Picking a channel in either row of the virtual-channel maker makes it the current channel of
// the trial, as the physical-channel maker does.
TEST(MultiWaveMaker, APickInEitherRowMakesTheChannelCurrent) {
  makeData(4);
  CMDTrialqv* trial = g_data->getTrialqv(-1);
  // Starting on channel 0 makes sure that the 2 and 3 expected below come from the picks.
  trial->setCurrentChannel(0);
  CDlgMutiWavMakerVirtual m;
  m.currentDataGetter = current;
  ASSERT_TRUE(m.Create(CDlgMutiWavMakerVirtual::IDD, nullptr));
  testsupport::chooseItem(m, CDlgMutiWavMakerVirtual::IDC_CHANNELS_A, 2);
  EXPECT_EQ(trial->getCurntChnlIndx(), 2);
  EXPECT_EQ(m.channelA(), trial->getChannel(2));
  testsupport::chooseItem(m, CDlgMutiWavMakerVirtual::IDC_CHANNELS_B, 3);
  EXPECT_EQ(trial->getCurntChnlIndx(), 3);
  EXPECT_EQ(m.channelB(), trial->getChannel(3));
  // Without a dataset a pick changes nothing.
  g_data.reset();
  testsupport::chooseItem(m, CDlgMutiWavMakerVirtual::IDC_CHANNELS_A, 1);
  // The index from the earlier pick of item 2 stays, although item 1 was chosen in the list.
  EXPECT_EQ(m.channelIndexA, 2);
}

TEST(MultiWaveMaker, TrialWithoutADatasetAsksForTheTimeBase) {
  makeData(3);
  CMDTrialqv* trial = g_data->getMDTrial(0);
  struct Case {
    bool ok;
    double rate;
    INT64 pre;
  };
  // Both cases type the same values. Cancelling must ignore them and leave the defaults of 1 Hz
  // and 0 points.
  for (const Case& c : {Case{true, 250.0, 5}, Case{false, 1.0, 0}}) {
    CWaveDataEpochqv epoch;
    testsupport::DialogScript script;
    // The script is set up before setTrl2epoch because the editor is modal and that call does not
    // return until it is closed.
    script.then([&](CDialog& dlg) {
      testsupport::typeInto(dlg, CDlgShowDataEditor::IDC_SAMPLE_RATE, "250");
      testsupport::typeInto(dlg, CDlgShowDataEditor::IDC_PRE_TRIG, "5");
      testsupport::clickButton(dlg, c.ok ? IDOK : IDCANCEL);
    });
    ASSERT_EQ(epoch.setTrl2epoch(trial, nullptr, 1), 1);
    // The time base is asked for once and shared by all three channels.
    EXPECT_EQ(script.runs(), 1);
    ASSERT_EQ(epoch.getWaveCount(), 3);
    for (CWaveDataChnlqv* w : epoch.waves) {
      EXPECT_EQ(w->sampleRate, c.rate);
      EXPECT_EQ(w->preTrigPts, c.pre);
    }
    EXPECT_EQ(epoch.waves[2]->name, CString("C2"));
    epoch.cleanWaveShowData();
  }
  g_data.reset();
}

TEST(MultiWaveMaker, AddWaveCopiesTheChosenChannelAndMakesItTheLead) {
  makeData(4);
  CWaveDataEpochqv epoch;
  epoch.currentDataGetter = current;
  CDlgMultiWaveViewer viewer;
  ASSERT_TRUE(viewer.Create(CDlgMultiWaveViewer::IDD, nullptr));
  viewer.bindEpoch(&epoch);
  testsupport::DialogScript script;
  // One step is queued for each of the two clicks below; the first maker picks channel 1, the
  // second channel 3.
  for (int channel : {1, 3}) {
    script.then([channel](CDialog& dlg) {
      EXPECT_EQ(testsupport::itemsOf(dlg, CDlgMutiWavMaker::IDC_CHANNELS).size(), 4u);
      testsupport::chooseItem(dlg, CDlgMutiWavMaker::IDC_CHANNELS, channel);
      testsupport::clickButton(dlg, IDOK);
    });
  }
  testsupport::clickButton(viewer, CDlgMultiWaveViewer::IDC_ADD_WAVE);
  testsupport::clickButton(viewer, CDlgMultiWaveViewer::IDC_ADD_WAVE);
  ASSERT_EQ(epoch.getWaveCount(), 2);
  EXPECT_EQ(epoch.waves[0]->channel->getTotalSample(), 11);
  // The first sample of channel 3 is (3 + 1) * 10 = 40, so the second wave came from the second
  // pick.
  EXPECT_EQ(epoch.waves[1]->channel->getDataWave()[0], 40.0);
  EXPECT_EQ(epoch.leadWaveID, 1);
  // The caption describes the lead wave, here channel 3 with its 10 + 3 samples.
  EXPECT_NE(viewer.caption.Find("Sample:13"), -1);
  // The viewer lets go of the epoch before its waves are deleted.
  viewer.bindEpoch(nullptr);
  epoch.cleanWaveShowData();
  g_data.reset();
}

// The makers and the data editor show the library's large icon.
TEST(MultiWaveMaker, MakersAndEditorShowTheLibrarysIcon) {
  // None of the three is given a getter, an epoch or a wave, so they must also be creatable
  // without them.
  CDlgMutiWavMaker physical;
  CDlgMutiWavMakerVirtual virtualMaker;
  CDlgShowDataEditor editor;
  ASSERT_TRUE(physical.Create(CDlgMutiWavMaker::IDD, nullptr));
  ASSERT_TRUE(virtualMaker.Create(CDlgMutiWavMakerVirtual::IDD, nullptr));
  ASSERT_TRUE(editor.Create(CDlgShowDataEditor::IDD, nullptr));
  for (CDialog* d : {static_cast<CDialog*>(&physical), static_cast<CDialog*>(&virtualMaker),
                     static_cast<CDialog*>(&editor)})
    EXPECT_EQ(afxui::iconResourceId(d->GetIcon(TRUE)), 21004u);
}
