// The waveform cross-channel facade and its settings dialog: the dialog kept between calls, the
// window and slice rules, the checks before a run, and runs on the worker, whose progress,
// messages and end reach the dialog on the user-interface thread.
#include "analysis/coherence_process/DlgCoherenceSettings.h"

#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/coherence_process/MEGDataProcesCoherenceFace.h"
#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "testsupport/TestSupport.h"

#include "afxui/DC.h"
#include "afxui/Ui.h"
#include "afxui/WndClass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

using namespace testsupport;
using D = CDlgCoherenceSettings;

namespace {

double ramp(int trial, int c, INT64 t) { return 100.0 * trial + (c + 1) * 10.0 + static_cast<double>(t % 17); }

// A list with one dataset of `trials` trials of 3 channels x 300 samples.
struct Fixture {
  explicit Fixture(int trials = 1, int virtualTrials = 0) {
    data = new CMEGDataqv;
    wavetest::makeDataset(*data, dir, trials, 3, 300, ramp, virtualTrials);
    list.addNewData(data);
    data->setSelect(100, 199);
  }
  testsupport::TempDir dir;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CMEGDataProcesCoherenceFaceqv face;
};

D& dialogOf(Fixture& f) {
  EXPECT_EQ(f.face.computTimeDataCoh(&f.list, nullptr), 1);
  return *f.face.settingsDialog();
}

bool waitForEnd(D& dlg) { return pumpUntil([&] { return !dlg.isRunning(); }, 20000); }

CString captionOf(const CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

}  // namespace

TEST(DlgCoherenceSettings, TheDialogIsKeptAndFollowsTheSelection) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& dlg = dialogOf(f);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(textOf(dlg, D::IDC_ACTIVE_FIRST), CString("100"));
  EXPECT_EQ(textOf(dlg, D::IDC_ACTIVE_LAST), CString("199"));
  EXPECT_EQ(textOf(dlg, D::IDC_ACTIVE_COUNT), CString("100"));
  EXPECT_EQ(textOf(dlg, D::IDC_WORKING_CHANNELS), CString("3"));
  EXPECT_EQ(itemsOf(dlg, D::IDC_OPERATOR).size(), 10u);
  EXPECT_EQ(selectionOf(dlg, D::IDC_OPERATOR), 8);
  // Exit reads the controls, also a box that no handler reads.
  ASSERT_EQ(dlg.m_nGoodTrials, 1);
  setChecked(dlg, D::IDC_GOOD_TRIALS, 0);
  clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.m_nGoodTrials, 0);
  f.data->setSelect(10, 49);
  D& again = dialogOf(f);
  EXPECT_EQ(&again, &dlg);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(textOf(dlg, D::IDC_ACTIVE_LAST), CString("49"));
  EXPECT_EQ(boxes.count(), 0u);
}

// The window carries the library's icon, and the trial list opens wide enough for the longest
// trial file name in its own font, with one average character, the frame and a scroll bar.
TEST(DlgCoherenceSettings, IconAndATrialListWideEnoughForItsNames) {
  MessageBoxRecorder boxes;
  Fixture f(3);
  const CString longName("A trial file named at some length to show the list opens wider");
  datasettest::setTrialPath(*f.data, 2, f.dir.file(std::string(afx::utf16ToUtf8(
                                            std::u16string_view(longName.GetString(), longName.GetLength()))) +
                                        ".trl"));
  D& dlg = dialogOf(f);
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), static_cast<UINT>(D::IDI_COHERENCE));
  auto* trials = static_cast<CComboBox*>(dlg.GetDlgItem(D::IDC_RESULT_TRIAL));
  ASSERT_NE(trials, nullptr);
  ASSERT_EQ(trials->GetCount(), 3);
  CString shown;
  trials->GetLBText(2, shown);
  ASSERT_EQ(shown, longName);
  CClientDC dc(trials);
  CFont* old = dc.SelectObject(trials->GetFont());
  TEXTMETRIC metrics;
  dc.GetTextMetrics(&metrics);
  const int widest = static_cast<int>(dc.GetTextExtent(longName).cx);
  dc.SelectObject(old);
  CRect box;
  trials->GetWindowRect(&box);
  const int expected = widest + metrics.tmAveCharWidth + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_GT(expected, box.Width());
  EXPECT_EQ(trials->GetDroppedWidth(), expected);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgCoherenceSettings, WindowAndSliceRules) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& dlg = dialogOf(f);
  chooseItem(dlg, D::IDC_OPERATOR, 5);  // "Add All": one sample per slice
  EXPECT_EQ(f.face.operatorCode, 5);
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW), CString("1"));
  chooseItem(dlg, D::IDC_OPERATOR, 8);  // "Covariance": the window can be typed
  typeInto(dlg, D::IDC_WINDOW, "10");
  typeInto(dlg, D::IDC_STEP, "1");
  typeInto(dlg, D::IDC_SLICES, "91");
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW), CString("10"));
  EXPECT_EQ(textOf(dlg, D::IDC_SLICES), CString("91"));
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW_MS), CString("10"));

  chooseItem(dlg, D::IDC_OPERATOR, 9);
  typeInto(dlg, D::IDC_WINDOW, "1");
  clickButton(dlg, D::IDC_CHECK);
  EXPECT_EQ(boxes.last(), CString("Cxc Window must be larger than 1 and smaller than the data size!?"));
  typeInto(dlg, D::IDC_WINDOW, "10");
  typeInto(dlg, D::IDC_STEP, "0");
  clickButton(dlg, D::IDC_CHECK);
  EXPECT_EQ(boxes.last(), CString("Cxc step must be larger than 0 and smaller than window size!"));

  // The end point plus the delay is held against the trial's 300 samples.
  typeInto(dlg, D::IDC_STEP, "1");
  typeInto(dlg, D::IDC_ACTIVE_LAST, "289");
  setChecked(dlg, D::IDC_CAUSALITY, 1);
  typeInto(dlg, D::IDC_DELAY, "12");
  clickButton(dlg, D::IDC_CHECK);
  EXPECT_EQ(boxes.last(), CString("Selected end point + delay (301) > max(300)"));
  boxes.clear();
  typeInto(dlg, D::IDC_DELAY, "11");
  clickButton(dlg, D::IDC_CHECK);
  EXPECT_EQ(boxes.count(), 0u);

  // A control selection of three samples or fewer takes the whole trial.
  f.data->setSelect(5, 7);
  clickButton(dlg, D::IDC_GET_CONTROL);
  EXPECT_EQ(textOf(dlg, D::IDC_CONTROL_FIRST), CString("0"));
  EXPECT_EQ(textOf(dlg, D::IDC_CONTROL_LAST), CString("299"));
  // Nothing filters the waves in a run, so the box that would promise it is off.
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_FILTER)->IsWindowEnabled());
}

// The settings reach the processor before the checks: a window the check corrects is corrected
// in the dialog only.
TEST(DlgCoherenceSettings, TheChecksCorrectOnlyTheDialogsWindow) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& dlg = dialogOf(f);
  chooseItem(dlg, D::IDC_OPERATOR, 5);  // "Add All": the window edit is read-only
  dlg.GetDlgItem(D::IDC_WINDOW)->SetWindowText(CString("12"));
  clickButton(dlg, D::IDC_CHECK);
  EXPECT_EQ(boxes.last(), CString("The window size is always 1 Unless Covariance/correlation operation selected !?\n"));
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW), CString("1"));
  EXPECT_EQ(f.face.window, 12);
}

TEST(DlgCoherenceSettings, StartRunsOnTheWorkerAndTheDialogShowsItsEnd) {
  MessageBoxRecorder boxes;
  Fixture f;
  D& dlg = dialogOf(f);
  chooseItem(dlg, D::IDC_OPERATOR, 8);
  typeInto(dlg, D::IDC_WINDOW, "20");
  typeInto(dlg, D::IDC_STEP, "10");
  setChecked(dlg, D::IDC_DC_OFFSET, 1);
  clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(waitForEnd(dlg));
  pumpUntil([] { return false; }, 50);
  EXPECT_EQ(f.face.covariance.m_nRemoveMean, 1);  // DC Offset removes the window means
  EXPECT_EQ(captionOf(dlg), CString("T0 has been analyzed with Wave Cross-channel Coherence  successfully!"));
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  CSnsCohDataqv* d = f.data->getTrialqv(-1)->getCoherenceFaceqvTime(false)->getCoherenceData(0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->timeTotal, 9);
  EXPECT_EQ(d->operatorIndex, 8);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgCoherenceSettings, WorkerMessagesAreShownOnTheInterfaceThread) {
  Fixture f;
  D& dlg = dialogOf(f);
  std::atomic<int> shown{0}, offThread{0};
  CString text;
  AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([&](const CString& t, UINT) {
    if (!afxui::isUiThread()) ++offThread;
    text = t;
    ++shown;
    return IDOK;
  });
  // A delay longer than the range leaves the point-wise operators no sample: the worker says so.
  chooseItem(dlg, D::IDC_OPERATOR, 5);
  typeInto(dlg, D::IDC_ACTIVE_FIRST, "0");
  typeInto(dlg, D::IDC_ACTIVE_LAST, "49");
  setChecked(dlg, D::IDC_CAUSALITY, 1);
  typeInto(dlg, D::IDC_DELAY, "60");
  clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(waitForEnd(dlg));
  pumpUntil([] { return false; }, 50);
  AfxSetMessageBoxHandler(previous);
  EXPECT_EQ(shown.load(), 1);
  EXPECT_EQ(text, CString("the Size is <= 0?!"));
  EXPECT_EQ(offThread.load(), 0);
  EXPECT_EQ(captionOf(dlg), CString("Computing spectral cross-channel data error!"));
}

TEST(DlgCoherenceSettings, MultiTrialResultsGoToAVirtualTrialOnly) {
  MessageBoxRecorder boxes;
  Fixture f(4, 1);
  D& dlg = dialogOf(f);
  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 1);  // "All Trials": results in the last trial
  EXPECT_EQ(checkOf(dlg, D::IDC_MULTI_TRIAL), 1);
  EXPECT_EQ(selectionOf(dlg, D::IDC_RESULT_TRIAL), 3);
  chooseItem(dlg, D::IDC_OPERATOR, 5);
  clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(waitForEnd(dlg));
  EXPECT_EQ(f.face.resultTrialSwitch, 1);
  EXPECT_EQ(f.face.workTrial, nullptr);  // given back when the run ended
  const CSnsCohDataqv* sum = f.data->getTrialqv(3)->getCoherenceFaceqvTime(false)->getCoherenceData(0);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->matrices[0][0].data[0], 2 * (ramp(0, 0, 100) + ramp(1, 0, 100) + ramp(2, 0, 100)));

  // A recorded trial chosen for the results: every trial keeps its own instead.
  chooseItem(dlg, D::IDC_RESULT_TRIAL, 1);
  clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(waitForEnd(dlg));
  EXPECT_EQ(f.face.resultTrialSwitch, 0);
}

// Asking for the settings again while a run goes on shows the dialog but leaves the running
// processor on the dataset list, dataset and settings it started with.
TEST(DlgCoherenceSettings, ShowingTheSettingsDuringARunLeavesTheRunAlone) {
  MessageBoxRecorder boxes;
  Fixture f;
  Fixture other;
  other.data->setSelect(10, 19);
  D& dlg = dialogOf(f);
  chooseItem(dlg, D::IDC_OPERATOR, 5);
  clickButton(dlg, D::IDC_START);
  // The run's end is a message the dialog handles only when events are pumped: it runs now.
  ASSERT_TRUE(dlg.isRunning());
  EXPECT_EQ(f.face.computTimeDataCoh(&other.list, nullptr), 1);
  EXPECT_EQ(f.face.settingsDialog(), &dlg);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(f.face.datasetList, &f.list);
  EXPECT_EQ(f.face.dataset, f.data);
  EXPECT_EQ(f.face.activeFirst, 100);
  EXPECT_EQ(textOf(dlg, D::IDC_ACTIVE_FIRST), CString("100"));
  ASSERT_TRUE(waitForEnd(dlg));
  // Once it has ended the next request binds the dialog to the new list.
  EXPECT_EQ(f.face.computTimeDataCoh(&other.list, nullptr), 1);
  EXPECT_EQ(textOf(dlg, D::IDC_ACTIVE_FIRST), CString("10"));
}

TEST(DlgCoherenceSettings, ClosingWhileAWorkerRunsStopsAndWaitsForIt) {
  MessageBoxRecorder boxes;
  auto* f = new Fixture;
  D& dlg = dialogOf(*f);
  chooseItem(dlg, D::IDC_OPERATOR, 8);
  typeInto(dlg, D::IDC_ACTIVE_FIRST, "0");
  typeInto(dlg, D::IDC_ACTIVE_LAST, "299");
  typeInto(dlg, D::IDC_WINDOW, "2");
  typeInto(dlg, D::IDC_STEP, "1");
  clickButton(dlg, D::IDC_START);
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_OPERATOR)->IsWindowEnabled());  // nothing changes a running job
  clickButton(dlg, D::IDC_STOP);
  delete f;  // the facade deletes the dialog, which stops and joins the worker
  SUCCEED();
}
