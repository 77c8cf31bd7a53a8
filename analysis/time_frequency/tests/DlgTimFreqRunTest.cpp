// The run protocol of the time-frequency settings dialogs: Start on the user-interface thread, the
// worker that only runs the trials, the completion back on the user-interface thread, and the
// refusals while a run is going or the dataset is processing.
#include "analysis/time_frequency/DlgCWTsettings.h"

#include "afxui/Ui.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/spectrum_cc_process/SpctmCCDataPrcsFace.h"
#include "analysis/time_frequency/tests/TfaFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/HeldTrial.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using tfatest::DatasetShape;
using tfatest::TfaDataset;

namespace {

// The wavelet dialog with the analyser's run steps replaced by probes: the worker's step waits
// until the test lets it go, and every step notes its thread.
class ProbeDialog : public CDlgCWTsettings {
 public:
  using CDlgTimFreqTimeData::startRun;

  int checks = 0, begins = 0, ends = 0;
  std::atomic<bool> inWorker{false}, release{false}, workerOnUiThread{true}, stopSeen{false};
  bool endOnUiThread = false;
  size_t boxesAtEnd = 0;
  testsupport::MessageBoxRecorder* boxes = nullptr;
  // Whether the dialog's and the analyser's trial were the dataset's current one, the trial
  // `heldIndex`, when the run began.
  int heldIndex = 0;
  ::testing::AssertionResult dialogHeld = ::testing::AssertionFailure() << "no run began";
  ::testing::AssertionResult analyserHeld = ::testing::AssertionFailure() << "no run began";

 protected:
  int checkBeforeRun() override {
    ++checks;
    analyser->currentTrial = currentTrial;  // as the real checks hand it on
    return 1;
  }
  int beginRun() override {
    ++begins;
    dialogHeld = heldtrial::isCurrentTrial(*dataset, currentTrial, heldIndex);
    analyserHeld = heldtrial::isCurrentTrial(*dataset, analyser->currentTrial, heldIndex);
    return 1;
  }
  void runTrials() override {
    workerOnUiThread = afxui::isUiThread();
    analyser->log.report("A note from the run");
    inWorker = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stopSeen = analyser->stopRequested.load();
  }
  int endRun() override {
    endOnUiThread = afxui::isUiThread();
    boxesAtEnd = boxes ? boxes->count() : 0;
    ++ends;
    return 1;
  }
};

DatasetShape small() {
  DatasetShape s;
  s.trials = 1;
  s.channels = 2;
  s.samples = 400;
  return s;
}

struct Probe {
  explicit Probe(testsupport::MessageBoxRecorder& boxes, const DatasetShape& shape = small()) : data(shape) {
    dialog.boxes = &boxes;
    dialog.datasetList = data.list();
    dialog.analyser = &analyser;
    EXPECT_TRUE(dialog.Create(CDlgCWTsettings::IDD, nullptr));
  }
  TfaDataset data;
  CMEGTimFreqAnalyzCWTqv analyser;
  ProbeDialog dialog;
};

}  // namespace

// The trials run on another thread; the messages of the run wait for its end, and the end
// comes back to the user-interface thread. While the run goes, Start, Exit and the kernel check
// are off, Stop is on, and nothing the user types reaches the run's settings.
TEST(TimFreqDialogRun, TheWorkerOnlyRunsTheTrialsAndTheEndComesBackToTheDialog) {
  testsupport::MessageBoxRecorder boxes;
  Probe p(boxes);
  ProbeDialog& d = p.dialog;
  d.ShowWindow(SW_SHOW);
  const INT64 before = d.activeStart;
  testsupport::clickButton(d, CDlgCWTsettings::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.inWorker.load(); }));
  EXPECT_TRUE(d.isRunning());
  EXPECT_FALSE(d.workerOnUiThread.load());
  EXPECT_FALSE(afxui::input::isEnabled(d, CDlgCWTsettings::IDC_START));
  EXPECT_FALSE(afxui::input::isEnabled(d, IDOK));
  EXPECT_FALSE(afxui::input::isEnabled(d, CDlgCWTsettings::IDC_CHECK_KERNEL));
  EXPECT_TRUE(afxui::input::isEnabled(d, CDlgCWTsettings::IDC_STOP));
  // A second Start while the first run goes is refused before its checks.
  d.startRun();
  EXPECT_EQ(d.checks, 1);
  EXPECT_EQ(d.begins, 1);
  // Typing does not reach the settings of the run.
  testsupport::typeInto(d, CDlgCWTsettings::IDC_ACTIVE_START, "123");
  EXPECT_EQ(d.activeStart, before);
  EXPECT_EQ(boxes.count(), 0u);
  d.release = true;
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isRunning(); }));
  EXPECT_EQ(d.ends, 1);
  EXPECT_TRUE(d.endOnUiThread);
  EXPECT_EQ(d.boxesAtEnd, 0u);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("A note from the run"));
  EXPECT_TRUE(afxui::input::isEnabled(d, CDlgCWTsettings::IDC_START));
  EXPECT_TRUE(afxui::input::isEnabled(d, IDOK));
  EXPECT_FALSE(afxui::input::isEnabled(d, CDlgCWTsettings::IDC_STOP));
  EXPECT_FALSE(p.analyser.log.deferring());
  // The next Start runs again.
  d.inWorker = false;
  testsupport::clickButton(d, CDlgCWTsettings::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isRunning(); }));
  EXPECT_EQ(d.begins, 2);
  EXPECT_EQ(d.ends, 2);
}

TEST(TimFreqDialogRun, StartIsRefusedWhileTheDatasetIsProcessing) {
  testsupport::MessageBoxRecorder boxes;
  Probe p(boxes);
  p.data.data()->setProcessing(1);
  testsupport::clickButton(p.dialog, CDlgCWTsettings::IDC_START);
  EXPECT_FALSE(p.dialog.isRunning());
  EXPECT_EQ(p.dialog.checks, 0);
  EXPECT_EQ(boxes.last(), CString("Data processing in progress... Please wait until it has finished!"));
  p.data.data()->setProcessing(0);
  p.dialog.release = true;
  testsupport::clickButton(p.dialog, CDlgCWTsettings::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !p.dialog.isRunning(); }));
  EXPECT_EQ(p.dialog.ends, 1);
}

// Stop asks the running analyser to stop; the dialog going away while its run goes waits for the
// worker and still completes the run once.
TEST(TimFreqDialogRun, StopReachesTheRunAndClosingCompletesIt) {
  testsupport::MessageBoxRecorder boxes;
  Probe p(boxes);
  testsupport::clickButton(p.dialog, CDlgCWTsettings::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return p.dialog.inWorker.load(); }));
  testsupport::clickButton(p.dialog, CDlgCWTsettings::IDC_STOP);
  EXPECT_TRUE(p.analyser.stopRequested.load());
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    p.dialog.release = true;
  });
  p.dialog.finishRun();
  letGo.join();
  EXPECT_TRUE(p.dialog.stopSeen.load());
  EXPECT_FALSE(p.dialog.isRunning());
  EXPECT_EQ(p.dialog.ends, 1);
  p.dialog.finishRun();
  EXPECT_EQ(p.dialog.ends, 1);
}

// Before a run into a result trial the dialog looks at the trials for a virtual one (the one
// chosen, the last one, or one it makes), which unloads the current trial: the run begins with
// the current trial opened again and held by the dialog and by the analyser it handed it to.
TEST(TimFreqDialogRun, TheRunBeginsOnTheCurrentTrialAfterTheResultTrialIsChosen) {
  struct Case {
    const char* name;
    bool virtualTrial;  // a virtual trial after the three recorded ones
    int chosen;
  };
  const Case cases[] = {
      {"the chosen trial is virtual", true, 3},
      {"a recorded trial is chosen: the last virtual trial takes the results", true, 0},
      {"a recorded trial is chosen and there is no virtual trial: one is made", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    DatasetShape shape = small();
    shape.trials = 3;
    shape.resultTrial = c.virtualTrial;
    Probe p(boxes, shape);
    ProbeDialog& d = p.dialog;
    d.release = true;
    d.heldIndex = 1;
    ASSERT_NE(p.data.trial(1), nullptr);
    d.trialMode = 1;
    d.multiTrialResults = 1;
    d.resultTrial = c.chosen;
    d.startRun();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isRunning(); }));
    EXPECT_EQ(d.begins, 1);
    EXPECT_TRUE(d.dialogHeld);
    EXPECT_TRUE(d.analyserHeld);
    EXPECT_EQ(p.analyser.workTrialIndex, 3);
    EXPECT_EQ(p.data.data()->getTotalTrial(), 4);
  }
}

// The cross-channel processor that a run drives reports to the dialog with a copy of its text,
// which the dialog takes (the sanitizer suite reports a copy left behind); the caption stays the
// analyser's progress line.
TEST(TimFreqDialogRun, TheCrossChannelProgressReachesTheDialogWhichKeepsItsOwnLine) {
  testsupport::MessageBoxRecorder boxes;
  Probe p(boxes);
  ProbeDialog& d = p.dialog;
  d.ShowWindow(SW_SHOW);
  p.analyser.setProInfo("Morlet:Trial::1->1(Channel::2->1)...");
  CSpctmCCDataPrcsFaceqv cxc;
  cxc.progressWnd = &d;
  cxc.procName = "Morlet:Cross-channel::";
  EXPECT_EQ(cxc.updateProgress(2, 0), 1);
  EXPECT_EQ(cxc.setProInfo("Cross-channel step done"), 1);
  afxui::processEvents();
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, p.analyser.getProgressText());
  EXPECT_EQ(boxes.count(), 0u);
}
