// A FIF recording cut into trials around its stimulus events and averaged through the program's
// menus and windows offscreen, as a user does it: every average to a virtual trial is the mean of
// the recorded trials, named by how many of them it averaged, however often it is made again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "afxui/Ui.h"
#include "analysis/data_process/DlgAverager.h"
#include "analysis/data_process/DlgCutData2Trials.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

namespace {

class FifAverageTest : public programtest::ProgramFixture {};

// Waveform > Cut Data to Trials on STI101 = 1 (three events) with 40 points before and 160
// after, then Waveform > Average Trials > Average Triggers to a virtual trial, twice: each time a
// new virtual trial of the three cut trials' mean, named for three trials and matched as "All
// Triggers3"; the first average is not averaged again nor counted by the second.
TEST_F(FifAverageTest, AveragingAgainCountsOnlyTheRecordedTrials) {
  const std::string copy = tmp.path() + "/in/mag_grad_raw.fif";
  std::filesystem::create_directories(tmp.path() + "/in");
  std::filesystem::copy_file(SORAVEX_SOURCE_DIR "/outside/meg_reader_neuro_mag/tests/data/mag_grad_raw.fif", copy);
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString(copy.c_str()));
  afxui::processEvents();
  auto* doc = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
  ASSERT_TRUE(doc && doc->getCurrentData());

  ASSERT_TRUE(command(33024));
  CDlgCutData2Trials* cut = doc->getDataProcFace()->dlgCutData2Trials;
  ASSERT_TRUE(cut && cut->IsWindowVisible());
  ASSERT_EQ(testsupport::itemsOf(*cut, CDlgCutData2Trials::IDC_TRIGGERS).at(0), CString("STI101 1"));
  testsupport::chooseItem(*cut, CDlgCutData2Trials::IDC_TRIGGERS, 0);
  testsupport::typeInto(*cut, CDlgCutData2Trials::IDC_PRE, "40");
  testsupport::typeInto(*cut, CDlgCutData2Trials::IDC_POST, "160");
  files.choose(tmp.file("cut.meg"));
  testsupport::clickButton(*cut, CDlgCutData2Trials::IDC_CUT_TRIGGERS);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return activeDoc() != doc; }, 20000));
  CSoravexDocqv* cutDoc = activeDoc();
  CMEGDataqv* data = cutDoc->getCurrentData();
  ASSERT_TRUE(data);
  ASSERT_EQ(data->getTotalTrial(), 3);
  const int channels = data->getTotalChannel(0);
  const INT64 samples = data->getTotalSample();
  ASSERT_EQ(samples, 200);
  // The mean of the three cut trials, channel by channel.
  std::vector<std::vector<double>> mean(static_cast<size_t>(channels), std::vector<double>(samples, 0.0));
  for (int t = 0; t < 3; ++t) {
    CMDTrialqv* trial = data->getTrialqv(t);
    ASSERT_TRUE(trial);
    for (int c = 0; c < channels; ++c)
      for (INT64 s = 0; s < samples; ++s) mean[c][s] += trial->getChannel(c)->getDataWave()[s] / 3.0;
  }

  ASSERT_TRUE(command(160));
  CDlgAverager* dlg = cutDoc->getDataProcFace()->dlgAverager;
  ASSERT_TRUE(dlg && dlg->IsWindowVisible());
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first average" : "second average");
    testsupport::chooseItem(*dlg, CDlgAverager::IDC_TRIGGERS, 0);
    testsupport::setChecked(*dlg, CDlgAverager::IDC_TO_VIRTUAL, 1);
    testsupport::clickButton(*dlg, CDlgAverager::IDC_AVERAGE_TRIGGERS);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg->isAveraging(); }, 20000));
    ASSERT_EQ(data->getTotalTrial(), 4 + run);
    CMDTrialqv* average = data->getTrialqv(3 + run);
    ASSERT_TRUE(average && average->isVirtualTrial());
    CString name;
    name.Format("VirtualTrial%dAll3Trls.trl", 3 + run);
    EXPECT_EQ(average->getTrialName(), name);
    EXPECT_EQ(average->getTrigMark().sourceName, CString("All Triggers3"));
    // The display bar's trigger box still lists the recording's one class, code 1.
    for (int i = 0; i < 20; ++i) afxui::processEvents();
    EXPECT_EQ(testsupport::itemsOf(main().m_wndDlgBar, 122), std::vector<CString>{CString("STI101 1")});
    for (int c = 0; c < channels; ++c)
      for (INT64 s = 0; s < samples; ++s)
        ASSERT_NEAR(average->getChannel(c)->getDataWave()[s], mean[c][s], 1e-9 * (1.0 + std::abs(mean[c][s])))
            << "channel " << c << " sample " << s;
  }
}

}  // namespace
