// Tests of the complete dataset class: construction through every layer of the chain, copying
// the recording information, handing recorded sensors to every trial and the shared selection
// points.
#include "dataset/megdata/MEGDataqv.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/dialogs/DlgEegChannelManager.h"
#include "dataset/dialogs/DlgEegElectrodeSetup.h"
#include "dataset/dialogs/DlgMEGChannelManager.h"
#include "dataset/dialogs/DlgMEGSensorSetup.h"
#include "dataset/dialogs/DlgReSamplingMEGData.h"
#include "dataset/dialogs/DlgSeegProbeManager.h"
#include "dataset/dialogs/DlgSetupROIDewar.h"
#include "dataset/dialogs/DlgTrialManager.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A dataset of `trials` trials of `channels` MEG channels, written to trial files in folder
// and unloaded except the current trial 0.
void buildOnDisk(CMEGDataqv& data, const std::string& folder, int trials, int channels) {
  // A failed ASSERT_ returns only from this helper, not from the test that called it, so the
  // calling test would go on with a half-built dataset.
  ASSERT_EQ(data.initMEGData(trials, channels, 4), 1);
  // addTrialPath appends, so the list must start empty for path t to belong to trial t.
  datasettest::clearTrialPaths(data);
  for (int t = 0; t < trials; ++t) {
    CMDTrialqv* trial = data.getMDTrial(t);
    for (int c = 0; c < channels; ++c) trial->getChannel(c)->setChannelType(100);
    CString path;
    // With folder "/tmp/a" and t = 1 this gives "/tmp/a/ds_Trial1.trl".
    path.Format("%s/ds_Trial%d.trl", CString(folder.c_str()), t);
    datasettest::addTrialPath(data, path);
  }
  // The dataset path ends in "ds", the same stem the trial files carry, while the trial folder
  // keeps its closing slash. Both are in place before anything is saved.
  datasettest::placeFiles(data, CString((folder + "/ds").c_str()), CString((folder + "/").c_str()));
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
}

}  // namespace

TEST(MEGDataqv, ANewDatasetIsEmptyAndNamedUnknown) {
  std::unique_ptr<CMEGData> data = std::make_unique<CMEGDataqv>();
  EXPECT_EQ(data->getTotalTrial(), 0);
  // With no trials the current index is -1, which can't be mistaken for trial 0.
  EXPECT_EQ(data->getCurrentTrialIndx(), -1);
  EXPECT_EQ(data->getSessionName(), CString("Unknown"));
  EXPECT_EQ(data->getProcessing(), 0);
  // Deleted through the base: every layer's destructor runs.
}

TEST(MEGDataqv, CopyMegInfoTakesTheRecordingInformation) {
  CMEGDataqv source;
  source.getMEGRecordInfoqv()->sampleRate = 1200.0;
  // One trigger goes in here and two into the record manager, so a copy that mixed up the two
  // lists can show in the totals compared below.
  source.getTrigManager()->addTrigger(5, 0, 0, 0);
  source.getTrigRecordManager()->addTrigger(7, 0, 0, 0);
  source.getTrigRecordManager()->addTrigger(8, 0, 0, 0);
  source.getHeadLocationDataset()->setHeadLocalizeTime(0);
  // The two fiducial sets get different points and different coordinates, so the checks on 3.0 and
  // 4.0 can't both pass if one set was copied into the other.
  source.getFidEeg()->fidPt[0].setFidPtPosition(1.0, 2.0, 3.0);
  source.getFidWorkEeg()->fidPt[1].setFidPtPosition(4.0, 5.0, 6.0);
  source.getMarkerManager()->addTrigger(9, 0, 0, 0);  // markers are not part of the recording information

  CMEGDataqv target;
  // A null source is refused with 0, and the same target must still accept the real source right
  // after.
  EXPECT_EQ(target.copyMegInfo(nullptr), 0);
  EXPECT_EQ(target.copyMegInfo(&source), 1);
  EXPECT_EQ(target.getMEGRecordInfoqv()->sampleRate, 1200.0);
  EXPECT_EQ(target.getTrigManager()->getTotalMarkqv(), source.getTrigManager()->getTotalMarkqv());
  EXPECT_EQ(target.getTrigRecordManager()->getTotalMarkqv(), source.getTrigRecordManager()->getTotalMarkqv());
  EXPECT_EQ(target.getFidEeg()->fidPt[0].posXYZ[2], 3.0);
  EXPECT_EQ(target.getFidWorkEeg()->fidPt[1].posXYZ[0], 4.0);
  // The source was given a marker, so a total of 0 here shows that markers were left out, not that
  // there were none to copy.
  EXPECT_EQ(target.getMarkerManager()->getTotalMarkqv(), 0);
  // Neither has trials: only the dataset-level information was copied.
  EXPECT_EQ(target.getTotalTrial(), 0);
}

TEST(MEGDataqv, CopyMegInfoGivesTheFirstTrialTheOthersChannelInformationWhenBothAreLoaded) {
  CMEGDataqv source;
  ASSERT_EQ(source.initMEGData(1, 2, 4), 1);
  source.getMDTrial(0)->getChannel(0)->channelName = "MLC11";
  source.getMDTrial(0)->getChannel(1)->channelName = "MLC12";

  CMEGDataqv target;
  // The target has three channels against the source's two. The copy must still succeed, and the
  // checks cover the two channels that have a counterpart.
  ASSERT_EQ(target.initMEGData(1, 3, 4), 1);
  EXPECT_EQ(target.copyMegInfo(&source), 1);
  EXPECT_EQ(target.getMDTrial(0)->getChannel(0)->channelName, CString("MLC11"));
  EXPECT_EQ(target.getMDTrial(0)->getChannel(1)->channelName, CString("MLC12"));

  // A first trial that is not loaded leaves the trials alone.
  CMEGDataqv unloaded;
  testsupport::TempDir dir;
  buildOnDisk(unloaded, dir.path(), 2, 2);
  ASSERT_EQ(unloaded.openTrial(1), 1);
  // Opening trial 1 has unloaded trial 0. This is the precondition of the case: with trial 0 still
  // in memory, the checks below would test the loaded path again.
  ASSERT_EQ(unloaded.getMDTrial(0), nullptr);
  EXPECT_EQ(unloaded.copyMegInfo(&source), 1);
  // Trial 1 is loaded and current, yet it doesn't receive "MLC11": the channel copy depends on the
  // first trial, not on the current one. The call still returns 1.
  EXPECT_EQ(unloaded.getMDTrial(1)->getChannel(0)->channelName, CString());
}

TEST(MEGDataqv, RecordedSensorsReachEveryTrialAndAMissingOneIsReportedPerTrial) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv data;
  buildOnDisk(data, dir.path(), 2, 3);

  // The array holds plain pointers and doesn't own what they point to, so these sensors live on
  // the stack and must outlast the call that reads them.
  CMEGSensorqv first, third;
  double pos[3] = {0.0, 0.0, 10.0};
  first.initSensorBasic(CMEGSensor::hwSquid, "MLC11-1609", "MLC11", 1, nullptr, nullptr, pos, pos, nullptr);
  first.channelType = 100;
  third.initSensorBasic(CMEGSensor::hwSquid, "MLC13-1609", "MLC13", 1, nullptr, nullptr, pos, pos, nullptr);
  third.channelType = 100;
  CPtrArray sensors;
  sensors.Add(&first);
  // The null entry keeps the third sensor at index 2, where it lines up with channel 2. Leaving
  // the entry out would move that sensor to index 1.
  sensors.Add(nullptr);
  sensors.Add(&third);

  EXPECT_EQ(data.setRecordGeom2Trials(&sensors), 1);
  // One missing sensor in each of two trials makes 2 messages. The missing entry neither stops the
  // work nor changes the return value of 1.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Finding recorded MEG sensor error!"));
  EXPECT_EQ(boxes.texts()[1], CString("Finding recorded MEG sensor error!"));

  for (int t = 0; t < 2; ++t) {
    // Just one of the two trials was in memory when the sensors were handed out, so opening each
    // in turn shows that the unloaded one got them as well.
    ASSERT_EQ(data.openTrial(t), 1);
    // Opening a trial can unload another, so the pointer is fetched again on every pass.
    CMDTrialqv* trial = data.getCurrentTrialPt();
    ASSERT_NE(trial->getChannel(0)->getMEGSensorqv(), nullptr);
    EXPECT_EQ(trial->getChannel(0)->getMEGSensorqv()->showName, CString("MLC11")) << "trial " << t;
    EXPECT_EQ(trial->getChannel(2)->getMEGSensorqv()->showName, CString("MLC13")) << "trial " << t;
  }
}

TEST(MEGDataqv, SelectionPointsAreSharedByEveryDataset) {
  CMEGDataqv one, other;
  // The point is written through one dataset and read through the other, so the values can only
  // match if the storage is shared.
  EXPECT_EQ(one.setMsiSelect3DPts2Me(1.0, 2.0, 3.0), 1);
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(other.getMsiSelect3DPts2Me(x, y, z), 1);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 2.0);
  EXPECT_EQ(z, 3.0);
  double *px = nullptr, *py = nullptr, *pz = nullptr;
  // The call names the class and no object, so the pointers lead to the shared values themselves.
  // Writing 9.0 through pz therefore changes what every dataset reads.
  CMEGDataqv::getMsiSelect3DPtrs(px, py, pz);
  *pz = 9.0;
  other.getMsiSelect3DPts2Me(x, y, z);
  EXPECT_EQ(z, 9.0);

  // The probe contact is shared too, checked here in the opposite direction: set through other,
  // read through one.
  EXPECT_EQ(other.setSeegProbContact2Me(-1.0, -2.0, -3.0), 1);
  one.getSeegProbContact2Me(x, y, z);
  EXPECT_EQ(x, -1.0);
  EXPECT_EQ(z, -3.0);
}

TEST(MEGDataqvDialogs, ADatasetWithoutTrialsOpensNone) {
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv data;
  EXPECT_EQ(data.showDlgTrialManager(nullptr), 0);
  EXPECT_EQ(data.showMEGChannelManagers(nullptr, nullptr, 0), 0);
  EXPECT_EQ(data.showDlgSeegProbeSetup(nullptr, -1), 0);
  // The pointers are still null, so the refusal comes before any dialog is created.
  EXPECT_EQ(data.m_pDlgTrialManager, nullptr);
  EXPECT_EQ(data.m_pDlgMEGChannelManager, nullptr);
  EXPECT_EQ(data.m_pDlgSeegProbeManager, nullptr);
  // Three calls were refused, but only two messages are required. The ASSERT_ also guards the
  // access to the first text.
  ASSERT_GE(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("There is no data!"));
}

TEST(MEGDataqvDialogs, EachDialogIsMadeOnceShownWithTheDatasetAndGoesWithIt) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  // Declared outside the block so that the window can still be looked up once the dataset is gone.
  HWND trialManager = nullptr;
  {
    CMEGDataqv data;
    buildOnDisk(data, dir.path(), 3, 2);
    EXPECT_EQ(data.showDlgTrialManager(nullptr), 1);
    CDlgTrialManager* first = data.m_pDlgTrialManager;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_EQ(first->m_listTrial.m_pDataset, &data);
    EXPECT_EQ(first->m_listTrial.GetItemCount(), 3);
    // Hidden first, so that the visibility check after the second call proves that the call shows
    // an existing dialog again.
    first->ShowWindow(SW_HIDE);
    EXPECT_EQ(data.showDlgTrialManager(nullptr), 1);
    EXPECT_EQ(data.m_pDlgTrialManager, first);  // the same object, shown again
    EXPECT_TRUE(first->IsWindowVisible());
    // The handle is copied as a value because the dialog object doesn't outlive the dataset.
    trialManager = first->m_hWnd;

    // A lambda without captures converts to a plain function pointer, which the dialogs store and
    // the test can compare for equality.
    int (*notify)(int, int) = [](int, int) { return 1; };
    EXPECT_EQ(data.showMEGChannelManagers(nullptr, notify, 0), 1);
    EXPECT_EQ(data.m_pDlgMEGChannelManager->m_pMEGData, &data);
    EXPECT_EQ(data.m_pDlgMEGChannelManager->m_pfnChannelSelected, notify);
    EXPECT_EQ(data.showEEGChannelManagers(nullptr, notify, 0), 1);
    EXPECT_EQ(data.m_pDlgEegChannelManager->m_pDataset, &data);
    EXPECT_EQ(data.m_pDlgEegChannelManager->m_pfnChannelSelected, notify);
    // A later show without a notification keeps the one given.
    EXPECT_EQ(data.showEEGChannelManagers(nullptr, nullptr, 0), 1);
    EXPECT_EQ(data.m_pDlgEegChannelManager->m_pfnChannelSelected, notify);
    EXPECT_EQ(data.showMEGSensorSetupDlg(nullptr), 1);
    EXPECT_EQ(data.showEEGSensorSetupDlg(nullptr), 1);
    EXPECT_EQ(data.showDlgResampleData(nullptr), 1);
    EXPECT_EQ(data.m_pDlgReSampling->m_pMEGData, &data);

    // Each dialog keeps the parent it is shown for; a show without one keeps it.
    CWnd view, other;
    // The order matters: the first pass stores &other, and the second passes null and must find
    // &other still there, so both passes share the same expectations. The cast gives both list
    // entries the type CWnd*.
    for (CWnd* parent : {&other, static_cast<CWnd*>(nullptr)}) {
      SCOPED_TRACE(parent ? "parent given" : "no parent");
      EXPECT_EQ(data.showMEGChannelManagers(parent, nullptr, 0), 1);
      EXPECT_EQ(data.showEEGChannelManagers(parent, nullptr, 0), 1);
      EXPECT_EQ(data.showMEGSensorSetupDlg(parent), 1);
      EXPECT_EQ(data.showEEGSensorSetupDlg(parent), 1);
      EXPECT_EQ(data.showDlgResampleData(parent), 1);
      EXPECT_EQ(data.showDlgTrialManager(parent), 1);
      EXPECT_EQ(data.showDlgSeegProbeManager(parent, -1), 1);
      EXPECT_EQ(data.m_pDlgMEGChannelManager->m_pParent, &other);
      EXPECT_EQ(data.m_pDlgEegChannelManager->m_pParent, &other);
      EXPECT_EQ(data.m_pDlgMEGSensorSetup->m_pParent, &other);
      EXPECT_EQ(data.m_pDlgEegElectrodeSetup->m_pParent, &other);
      EXPECT_EQ(data.m_pDlgReSampling->m_pOwner, &other);
      EXPECT_EQ(data.m_pDlgTrialManager->m_pParent, &other);
      EXPECT_EQ(data.m_pDlgSeegProbeManager->m_pParent, &other);
    }

    EXPECT_EQ(data.showDlgSetupROIDewar(&view), 1);
    EXPECT_EQ(data.m_pDlgSetupROIDewar->m_pRedrawWnd, &view);
    // view is declared after data and so is destroyed before it. Clearing the pointer keeps this
    // dialog from referring to a destroyed window while the dataset shuts down.
    data.m_pDlgSetupROIDewar->m_pRedrawWnd = nullptr;

    // The probe manager opens the asked trial first.
    EXPECT_EQ(data.showDlgSeegProbeManager(nullptr, 2), 1);
    // Index 2 is the last of the three trials, so showing the dialog has moved the current trial.
    EXPECT_EQ(data.getCurrentTrialIndx(), 2);
    EXPECT_EQ(data.m_pDlgSeegProbeManager->m_listProbes.m_pMEGData, &data);
    EXPECT_TRUE(data.m_pDlgSeegProbeManager->IsWindowVisible());
  }
  // The dataset took its dialogs with it.
  EXPECT_FALSE(::IsWindow(trialManager));
}
