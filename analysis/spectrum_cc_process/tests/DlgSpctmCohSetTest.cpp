// The spectral cross-channel facade and its two settings dialogs: the modeless dialog kept
// between calls, its checks before a run, a run on the worker whose progress and end reach the
// dialog, and the modal settings of the time-frequency analysis.
#include "analysis/spectrum_cc_process/DlgSpctmCohSet.h"

#include "analysis/spectrum_cc_process/SpctmCCDataPrcsFace.h"
#include "analysis/spectrum_cc_process/SpctmCxcTimFreqLink.h"
#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "analysis/spectrum_cc_process/tests/SpctmCxcFixture.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>

using namespace testsupport;
using D = CDlgSpctmCohSet;
using G = CDlgSpctmCCDataSet4CwtGbt;

namespace {

std::complex<double> wave(int c, INT64 t, INT64 f) {
  return std::polar(1.0 + 0.1 * c, 0.3 * static_cast<double>(t) * (f + 1) - 0.2 * c + 0.01 * static_cast<double>(t % 7));
}

// A list with one dataset of one trial of 3 channels with spectra on a 60 x 2 grid.
struct Fixture {
  explicit Fixture(int trials = 1) {
    data = new CMEGDataqv;
    wavetest::makeDataset(*data, dir, trials, 3, 60, [](int, int, INT64) { return 0.0; }, 0, 100.0);
    CMDTrialqv* t = data->getTrialqv(0);
    for (int c = 0; c < 3; ++c) spctmcxctest::setSpectrumOf(*t, c, 60, 2, wave);
    spctmcxctest::setTrialGrid(*t, 3, 60, 2);
    list.addNewData(data);
  }
  TempDir dir;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CSpctmCCDataPrcsFaceqv face;
};

D& dialogOf(Fixture& f) {
  EXPECT_EQ(f.face.computSpctmDataCoh(&f.list), 1);
  return *f.face.settingsDialog();
}

CString captionOf(const CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

}  // namespace

TEST(DlgSpctmCohSet, TheDialogIsKeptAndShowsTheSpectralSelection) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& dlg = dialogOf(f);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(itemsOf(dlg, D::IDC_OPERATOR).size(), 17u);
  EXPECT_EQ(itemsOf(dlg, D::IDC_OPERATOR)[14], CString("Weighted PLI"));
  EXPECT_EQ(selectionOf(dlg, D::IDC_OPERATOR), 9);
  EXPECT_EQ(itemsOf(dlg, D::IDC_ZIP).size(), 4u);
  EXPECT_EQ(selectionOf(dlg, D::IDC_ZIP), 1);
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_LAST), CString("59"));
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_COUNT), CString("60"));
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_COUNT), CString("2"));
  EXPECT_EQ(itemsOf(dlg, D::IDC_TRIAL_TRIGGER).size(), 2u);
  clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(&dialogOf(f), &dlg);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

// The edits whose change is a data exchange, Exit's data exchange before it hides, and the end
// of a run arriving as WM_APP + 10.
// The window is the dialog's own (1 at first), whatever window the processor holds; Update and
// the end of a run keep it.
TEST(DlgSpctmCohSet, TheWindowIsTheDialogsOwn) {
  MessageBoxRecorder boxes;
  Fixture f;
  ASSERT_EQ(f.face.cxcWindow, 10);
  D& dlg = dialogOf(f);
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW), CString("1"));
  EXPECT_EQ(textOf(dlg, D::IDC_SLICES), CString("60"));
  typeInto(dlg, D::IDC_WINDOW, "7");
  f.face.cxcWindow = 3;
  clickButton(dlg, D::IDC_UPDATE);
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW), CString("7"));
  EXPECT_EQ(textOf(dlg, D::IDC_SLICES), CString("54"));
  clickButton(dlg, D::IDC_CHECK);
  EXPECT_EQ(f.face.cxcWindow, 7);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgSpctmCohSet, EditsExitAndTheEndMessage) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& dlg = dialogOf(f);
  typeInto(dlg, D::IDC_SLICES, "42");
  EXPECT_EQ(dlg.m_nSlices, 42);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
  // A field that does not parse keeps the dialog open on Exit.
  typeInto(dlg, D::IDC_SLICES, "x");
  clickButton(dlg, IDOK);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer."));
  EXPECT_TRUE(dlg.IsWindowVisible());
  typeInto(dlg, D::IDC_SLICES, "5");
  clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  // The end of a run is WM_APP + 10: the dialog raises the stop flag and takes its controls back.
  f.face.stopFlag.store(0);
  dlg.SendMessage(kSpctmCxcRunDone, 1, 0);
  EXPECT_EQ(f.face.stopFlag.load(), 1);
}

// Update refreshes the controls from the processor; a frequency window of one index there (as
// a processor holds before it is bound) gives way to the trial's own spectral selection.
TEST(DlgSpctmCohSet, UpdateTakesTheTrialsSelectionForAOneIndexFrequencyWindow) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& dlg = dialogOf(f);
  f.face.freqBegin = f.face.freqEnd = 1;
  f.face.freqCount = 1;
  clickButton(dlg, D::IDC_UPDATE);
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_FIRST), CString("0"));
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_LAST), CString("1"));
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_COUNT), CString("2"));
  EXPECT_EQ(textOf(dlg, D::IDC_CHANNELS), CString("3"));
  // A window of several indices is the processor's and stays.
  f.face.freqBegin = 0;
  f.face.freqEnd = 1;
  f.face.freqCount = 2;
  f.data->getTrialqv(0)->getSpctmTrial(false, 0)->setTrialSpctmSelectFreq(1, 1);
  clickButton(dlg, D::IDC_UPDATE);
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_FIRST), CString("0"));
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_LAST), CString("1"));
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

// The frequency count of the trial's spectrum is taken again from its channels' spectra when
// the processor is bound and when All Frequency is ticked, so the selection covers the
// frequencies the pairs are made of.
TEST(DlgSpctmCohSet, AllFrequenciesAreCountedFromTheChannelsSpectra) {
  MessageBoxRecorder boxes;
  Fixture f;
  CSpctmTrialqv* s = f.data->getTrialqv(0)->getSpctmTrial(false, 0);
  s->m_freqPt = 5;
  s->m_selFreqEnd = 4;
  D& dlg = dialogOf(f);
  EXPECT_EQ(s->m_freqPt, 2);
  EXPECT_EQ(f.face.freqEnd, 1);
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_LAST), CString("1"));
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_COUNT), CString("2"));
  s->m_freqPt = 7;
  s->setTrialSpctmSelectFreq(0, 0);
  // The box is shown ticked and disabled; its handler runs as a click would run it.
  ASSERT_EQ(static_cast<CButton*>(dlg.GetDlgItem(D::IDC_ALL_FREQUENCY))->GetCheck(), 1);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_ALL_FREQUENCY, BN_CLICKED),
                  reinterpret_cast<LPARAM>(dlg.GetDlgItem(D::IDC_ALL_FREQUENCY)->GetSafeHwnd()));
  EXPECT_EQ(s->m_freqPt, 2);
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_LAST), CString("1"));
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgSpctmCohSet, ChecksBeforeARun) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& dlg = dialogOf(f);
  // A causality delay of 0 does not start.
  chooseItem(dlg, D::IDC_OPERATOR, 5);
  setChecked(dlg, D::IDC_CAUSALITY, 1);
  typeInto(dlg, D::IDC_DELAY, "0");
  clickButton(dlg, D::IDC_START);
  EXPECT_EQ(boxes.last(), CString("Time delay in causality analysis must be larger than 0!"));
  EXPECT_FALSE(dlg.isRunning());
  EXPECT_EQ(f.data->getTrialqv(0)->getTrlSpctmCCDataFace(0), nullptr);
  // "Add All" keeps a window of 1 point whatever is typed.
  setChecked(dlg, D::IDC_CAUSALITY, 0);
  typeInto(dlg, D::IDC_WINDOW, "12");
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW), CString("1"));
  EXPECT_EQ(textOf(dlg, D::IDC_SLICES), CString("60"));
  // Covariance needs a window above 1 and a step within it.
  chooseItem(dlg, D::IDC_OPERATOR, 8);
  EXPECT_EQ(f.face.cxcType, 8);
  typeInto(dlg, D::IDC_WINDOW, "10");
  typeInto(dlg, D::IDC_STEP, "5");
  EXPECT_EQ(textOf(dlg, D::IDC_SLICES), CString("11"));
  clickButton(dlg, D::IDC_CHECK);
  EXPECT_EQ(f.face.cxcStep, 5) << "the run takes the step the slices were counted with";
  EXPECT_EQ(f.face.recordTimeSlices(60), 11);
  typeInto(dlg, D::IDC_STEP, "11");
  clickButton(dlg, D::IDC_CHECK);
  EXPECT_EQ(boxes.last(), CString("Cxc step must be larger than 0 and smaller than window size!"));
}

TEST(DlgSpctmCohSet, StartRunsOnTheWorkerAndTheEndReachesTheDialog) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& dlg = dialogOf(f);
  chooseItem(dlg, D::IDC_OPERATOR, 12);
  chooseItem(dlg, D::IDC_ZIP, 1);
  clickButton(dlg, D::IDC_START);
  // Until the worker's first progress is handled the caption says the run is being prepared.
  EXPECT_EQ(captionOf(dlg), CString("Preparing for computing..."));
  // Nothing that changes the processor can be used until the end has been handled.
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_OPERATOR)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_ZIP)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_UPDATE)->IsWindowEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_OPERATOR)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  EXPECT_NE(captionOf(dlg).Find("successfully"), -1) << captionOf(dlg);
  CSpctmTrlCCDataqv* r = spctmcxctest::recordOf(*f.data->getTrialqv(0), 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->cxcOperatorType, 12);
  EXPECT_EQ(r->spctmCC[1][2].timePt, 1);
  EXPECT_NEAR(r->spctmCC[1][1].spctmR[0][0], 1.0, 1e-12);
  EXPECT_EQ(f.data->getProcessing(), 0);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgSpctmCohSet, TimeFrequencySettingsAreStoredOnOk) {
  MessageBoxRecorder boxes;
  Fixture f;
  f.face.cxcType = 13;
  f.face.sumOnly = 0;
  DialogScript script;
  script.then([](CDialog& d) {
    // A connectivity measure is not among the ten operators: none is selected.
    EXPECT_EQ(selectionOf(d, G::IDC_OPERATOR), -1);
    EXPECT_EQ(itemsOf(d, G::IDC_OPERATOR).size(), 10u);
    EXPECT_EQ(checkOf(d, G::IDC_SUM_ONLY), 1);
    typeInto(d, G::IDC_DELAY, "5");
    EXPECT_EQ(textOf(d, G::IDC_DELAY_MS), CString("50"));
    setChecked(d, G::IDC_CAUSALITY, 1);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(f.face.showDlgCwtGbtCCDSet(&f.list), 1);
  EXPECT_EQ(f.face.causalOn, 1);
  EXPECT_EQ(f.face.causalDelay, 5);
  EXPECT_EQ(f.face.sumOnly, 1);
  EXPECT_EQ(f.face.cxcType, 13);
  script.then([](CDialog& d) {
    chooseItem(d, G::IDC_OPERATOR, 6);  // and the dialog is closed without Ok
  });
  EXPECT_EQ(f.face.showDlgCwtGbtCCDSet(&f.list), 0);
  EXPECT_EQ(f.face.cxcType, 6);
}

// The time-frequency analysis keeps the "Cross-channel sum only" choice for its per-trial runs;
// only its accumulating run sums into the trial it computes.
TEST(DlgSpctmCohSet, TheTimeFrequencyRunKeepsTheSumOnlyChoice) {
  MessageBoxRecorder boxes;
  CSpctmCCDataPrcsFaceqv face;
  CSpctmCxcTimFreqLink link(&face);
  for (int chosen : {0, 1}) {
    face.sumOnly = chosen;
    link.accumulate = 0;
    link.cmpTrlSpctmCCDataX(nullptr, nullptr, 0);
    EXPECT_EQ(face.sumOnly, chosen);
    link.cmpTrlSpctmCCData2TrlSum(nullptr, 0);
    EXPECT_EQ(face.sumOnly, chosen);
  }
  face.sumOnly = 0;
  link.accumulate = 1;
  link.cmpTrlSpctmCCDataX(nullptr, nullptr, 0);
  EXPECT_EQ(face.sumOnly, 1);
}

// Without a trial the delay edits are not converted: the rate of the dataset seen before is
// not used for data that are gone.
TEST(DlgSpctmCohSet, WithoutATrialTheDelayIsNotConverted) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& dlg = dialogOf(f);
  setChecked(dlg, D::IDC_CAUSALITY, 1);
  typeInto(dlg, D::IDC_DELAY, "5");
  EXPECT_EQ(textOf(dlg, D::IDC_DELAY_MS), CString("50"));
  f.list.m_arrDataset.RemoveAll();
  std::unique_ptr<CMEGDataqv> gone(f.data);
  typeInto(dlg, D::IDC_DELAY, "7");
  EXPECT_EQ(textOf(dlg, D::IDC_DELAY_MS), CString("50"));
  typeInto(dlg, D::IDC_DELAY_MS, "100");
  EXPECT_EQ(textOf(dlg, D::IDC_DELAY), CString("7"));
}

TEST(DlgSpctmCohSet, TheTrialsChosenAreTheTrialsTheRunTakes) {
  MessageBoxRecorder boxes;
  Fixture f(3);
  D& dlg = dialogOf(f);
  typeInto(dlg, D::IDC_WINDOW, "10");  // the correlation's window
  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 1);  // "All Trials"
  EXPECT_EQ(textOf(dlg, D::IDC_TRIALS_SELECTED), CString("3"));
  clickButton(dlg, D::IDC_CHECK);
  EXPECT_EQ(f.face.trialMode, 1);
  EXPECT_EQ(f.face.multiTrialResults, 1);
  EXPECT_EQ(f.face.rstTrialIndex, 2);
  EXPECT_EQ(f.face.trigClass, nullptr);
  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 0);
  clickButton(dlg, D::IDC_CHECK);
  EXPECT_EQ(f.face.trialMode, 0);
  EXPECT_EQ(f.face.multiTrialResults, 0);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}
