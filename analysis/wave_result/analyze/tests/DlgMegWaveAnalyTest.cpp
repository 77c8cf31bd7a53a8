// Tests of the wave-analysis settings dialogs: the facade's show, the checks of Start, and a
// run on the worker with its results shown once.
#include "analysis/wave_result/analyze/DlgMegWaveAnaly.h"

#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/analyze/FaceMegAnalyzWave.h"
#include "analysis/wave_result/analyze/tests/WaveFixtures.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

namespace {

using namespace wavefix;
using namespace testsupport;
using D = CDlgMegWaveAnaly;

// Drives the settings dialogs as a user would, through list choices, typed text and button clicks,
// and checks what reaches the analyser, the controls and the caption. Each test opens a small
// dataset and shows a dialog on it, mostly through the facade. Runs happen on a worker whose texts
// are posted to the dialog, so a test has to pump messages before it can see them. Message boxes
// are recorded and the modal result window is closed by a script, since nobody is there to answer
// them.
struct Opened {
  TempDir dir;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv;
  // Declared last and so destroyed first, while the list that its dialogs were given still exists.
  CFaceMegAnalyzWaveqv face;

  explicit Opened(int trials = 1) {
    makeDataset(*data, dir, trials);
    // The selection is what the dialogs propose as the active window, so it is set before any
    // dialog is shown.
    data->setSelect(kFirst, kLast);
    list.addNewData(data);
    list.setCurrentSession(0);
  }
};

// The second show must reuse the window and load it afresh: the typed 33 was never stored, so the
// analyser's 20 replaces it.
TEST(DlgMegWaveAnaly, ShowTwiceKeepsOneWindowAndReloadsTheAnalyser) {
  Opened o;
  ASSERT_EQ(o.face.showDlgWaStatist(&o.list, nullptr, nullptr), 1);
  CDlgMegWaveAnalyStatistic* dlg = o.face.statisticDialog;
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(afxui::iconResourceId(dlg->GetIcon(TRUE)), 9000u);
  EXPECT_EQ(textOf(*dlg, D::IDC_ACTIVE_START), CString("100"));
  // The selection 100 to 1899 includes both ends, which makes 1800 samples.
  EXPECT_EQ(textOf(*dlg, D::IDC_ACTIVE_SIZE), CString("1800"));
  // Current trial and all trials; the third choice, by trigger class, appears once the dataset has
  // such a class.
  EXPECT_EQ(itemsOf(*dlg, D::IDC_TRIAL_CHOICE).size(), 2u);
  typeInto(*dlg, D::IDC_WINDOW, "33");
  o.face.statistic.windowSize = 20;
  ASSERT_EQ(o.face.showDlgWaStatist(&o.list, nullptr, nullptr), 1);
  EXPECT_EQ(o.face.statisticDialog, dlg);
  EXPECT_EQ(textOf(*dlg, D::IDC_WINDOW), CString("20"));
}

// Calls storeToSettings directly, so the checks are tested without starting a run. Each case opens
// its own dataset and dialog, so that no value carries over from the case before.
TEST(DlgMegWaveAnaly, StartChecksTheWindows) {
  struct Case {
    const char* what;
    int algorithm;
    const char* window;
    const char* step;
    const char* message;  // empty: none
    int result;
  };
  // The algorithm numbers are list positions: 0 all, 1 kurtosis, 2 skewness, 3 variance. The step
  // may equal neither 0 nor 11 with a window of 10, and 5000 exceeds the 1800 samples of the
  // active window.
  const Case cases[] = {
      {"step 0", 0, "10", "0", "Cxc step must be larger than 0 and smaller than window size!", 0},
      {"step above the window", 1, "10", "11", "Cxc step must be larger than 0 and smaller than window size!", 0},
      {"window 1 with kurtosis", 1, "1", "1", "Cxc Window must be larger than 1 and smaller than the data size!?", 0},
      {"window beyond the data", 0, "5000", "1", "The size of window cannot larger than data size!?", 0},
      {"a good sliding window", 2, "100", "10", "", 1},
      {"variance takes a window of 1", 3, "", "", "", 1},  // its window edit is read-only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Opened o;
    ASSERT_EQ(o.face.showDlgWaStatist(&o.list, nullptr, nullptr), 1);
    CDlgMegWaveAnalyStatistic& dlg = *o.face.statisticDialog;
    // Chosen before anything is typed, because the choice can itself change the window edit, as
    // variance does.
    chooseItem(dlg, D::IDC_ALGORITHM, c.algorithm);
    if (*c.window) typeInto(dlg, D::IDC_WINDOW, c.window);
    if (*c.step) typeInto(dlg, D::IDC_STEP, c.step);
    // Set up only now, so that it counts the boxes of the check alone.
    MessageBoxRecorder boxes;
    EXPECT_EQ(dlg.storeToSettings(), c.result);
    if (*c.message) {
      // One refused check gives one message, not a series of them.
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}

// Variance accepts the window of 1 that kurtosis refuses. The algorithm is in the analyser as soon
// as it is chosen, while the window size is checked there after the store.
TEST(DlgMegWaveAnaly, VarianceFixesTheWindowAtOne) {
  Opened o;
  ASSERT_EQ(o.face.showDlgWaStatist(&o.list, nullptr, nullptr), 1);
  CDlgMegWaveAnalyStatistic& dlg = *o.face.statisticDialog;
  chooseItem(dlg, D::IDC_ALGORITHM, 3);
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW), CString("1"));
  EXPECT_EQ(o.face.statistic.algorithm, 3);
  MessageBoxRecorder boxes;
  EXPECT_EQ(dlg.storeToSettings(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(o.face.statistic.windowSize, 1);
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW), CString("1"));
}

TEST(DlgMegWaveAnaly, StartRunsOnTheWorkerAndShowsTheTablesOnce) {
  Opened o(2);
  ASSERT_EQ(o.face.showDlgWaStatist(&o.list, nullptr, nullptr), 1);
  CDlgMegWaveAnalyStatistic& dlg = *o.face.statisticDialog;
  chooseItem(dlg, D::IDC_TRIAL_CHOICE, 1);
  chooseItem(dlg, D::IDC_CHANNEL_TYPE, 1);
  typeInto(dlg, D::IDC_WINDOW, "100");
  typeInto(dlg, D::IDC_STEP, "10");
  MessageBoxRecorder boxes;
  // The result window is modal and would wait for a user; the script reads its text and closes it.
  DialogScript script;
  CString shown;
  script.then([&](CDialog& d) {
    shown = textOf(d, 0);
    d.EndDialog(IDOK);
  });
  clickButton(dlg, D::IDC_START);
  // Waits for both conditions, as the end of the run alone does not show that the result window
  // has been opened and closed.
  ASSERT_TRUE(pumpUntil([&] { return !dlg.running() && script.runs() == 1; }));
  EXPECT_EQ(boxes.count(), 0u) << "no question during the run";
  EXPECT_EQ(o.face.statistic.trialsDone, 2);
  CString caption;
  dlg.GetWindowText(caption);
  // The word "computed" is the one analyzWaveStatistic passes to run for runs over trials, and
  // "Statistic" is the name that analyzStatisticOnce sets.
  EXPECT_EQ(caption, CString("Total:2 successfully computed:2 with Statistic"));
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  EXPECT_EQ(o.face.statistic.progressWnd, &dlg) << "Start makes the dialog the progress window";
  EXPECT_TRUE(heldtrial::isCurrentTrial(*o.data, dlg.trial, 1)) << "the dialog holds the last trial analysed";
}

// A statistics dialog whose run waits for the test's release before it analyses.
class HeldRunDialog : public CDlgMegWaveAnalyStatistic {
 public:
  using CDlgMegWaveAnalyStatistic::CDlgMegWaveAnalyStatistic;
  // Must be declared before gate, whose initializer takes the future from it; members are
  // initialized in the order of their declaration.
  std::promise<void> release;

 protected:
  void runAnalysis() override {
    // Holds up the worker, not the test's thread, so the dialog stays in its running state and can
    // still take messages.
    gate.wait();
    CDlgMegWaveAnalyStatistic::runAnalysis();
  }
  void afterRun() override {}

 private:
  std::shared_future<void> gate = release.get_future().share();
};

// The algorithm and channel-type lists write the analyser at once, so they are shut while a run
// reads it: a choice that comes all the same leaves the running settings shown and in force, and
// once the run is over a choice is in the analyser at once, for the next Start.
TEST(DlgMegWaveAnaly, TheListsThatWriteTheAnalyserAreShutDuringARun) {
  Opened o;
  // Made by hand and not by the facade, so the test has to create the window, pass the list to
  // both the analyser and the dialog, and load the settings itself, in that order.
  HeldRunDialog dlg(&o.face.statistic);
  ASSERT_TRUE(dlg.Create(CDlgMegWaveAnalyStatistic::IDD, nullptr));
  o.face.statistic.dataSetList = &o.list;
  dlg.dataSetList = &o.list;
  dlg.ShowWindow(SW_SHOWNORMAL);
  ASSERT_EQ(dlg.loadFromSettings(), 1);
  // Item 1 in both lists is the state that the choices made during the run must not change.
  chooseItem(dlg, D::IDC_ALGORITHM, 1);
  chooseItem(dlg, D::IDC_CHANNEL_TYPE, 1);
  typeInto(dlg, D::IDC_WINDOW, "100");
  typeInto(dlg, D::IDC_STEP, "10");
  clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(dlg.running());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_ALGORITHM)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_CHANNEL_TYPE)->IsWindowEnabled());
  auto* algorithms = static_cast<CComboBox*>(dlg.GetDlgItem(D::IDC_ALGORITHM));
  auto* types = static_cast<CComboBox*>(dlg.GetDlgItem(D::IDC_CHANNEL_TYPE));
  // A selection change notified all the same, as if the list had taken it.
  auto notify = [&](CComboBox* list, int id, int item) {
    // SetCurSel moves the selection without notifying the parent, so the WM_COMMAND that a user's
    // choice would cause is sent by hand.
    list->SetCurSel(item);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
  };
  notify(algorithms, D::IDC_ALGORITHM, 3);
  notify(types, D::IDC_CHANNEL_TYPE, 2);
  // Neither value may reach the analyser, and the lists must go back to the item in force although
  // SetCurSel had already moved them.
  EXPECT_EQ(o.face.statistic.algorithm, 1);
  EXPECT_EQ(o.face.statistic.channelType, 1);
  EXPECT_EQ(algorithms->GetCurSel(), 1);
  EXPECT_EQ(types->GetCurSel(), 1);
  dlg.release.set_value();
  ASSERT_TRUE(pumpUntil([&] { return !dlg.running(); }));
  // The condition is never met, so this just handles messages for a short while, letting those
  // still queued after the run take effect before the controls are checked.
  pumpUntil([] { return false; }, 20);
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_ALGORITHM)->IsWindowEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_CHANNEL_TYPE)->IsWindowEnabled());
  // The same choice that was refused during the run must now get through at once.
  chooseItem(dlg, D::IDC_ALGORITHM, 3);
  EXPECT_EQ(o.face.statistic.algorithm, 3);
  // The dialog is a local object, so its window is closed before the object goes out of scope.
  dlg.DestroyWindow();
}

// The worker's progress and status texts reach the caption through the dialog's own thread, and
// only while the dialog is shown.
TEST(DlgMegWaveAnaly, WorkerProgressReachesTheCaptionThroughTheDialogsThread) {
  Opened o;
  ASSERT_EQ(o.face.showDlgWaStatist(&o.list, nullptr, nullptr), 1);
  CDlgMegWaveAnalyStatistic& dlg = *o.face.statisticDialog;
  CMEGAnalyzWavexStatisticqv& a = o.face.statistic;
  // No run is started here, so the fields that updateProgress puts into its text are set by hand.
  a.progressWnd = &dlg;
  a.name = "Statistic";
  a.totalTrials = 3;
  a.currentTrialIndex = 1;
  int posted = 0;
  // Joined before the caption is read, so the text has been posted by then, but this thread has
  // pumped no messages and the caption must still be the old one.
  std::thread([&] { posted = a.updateProgress(306, 12); }).join();
  EXPECT_EQ(posted, 1);
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Settings for Statistical Analyses of Waveform")) << "nothing is set from the worker";
  pumpUntil([] { return false; }, 20);
  dlg.GetWindowText(caption);
  // Total trials 3 and current index 1 come first, then in brackets the 306 and 12 passed to
  // updateProgress.
  EXPECT_EQ(caption, CString("Statistic 3->1 (306->12)..."));

  // Hidden before the second text is posted, so its message arrives at a window that is not
  // visible and the old caption has to stay.
  dlg.ShowWindow(SW_HIDE);
  std::thread([&] { a.setProInfo(CString("Filtering with Basic...")); }).join();
  pumpUntil([] { return false; }, 20);
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Statistic 3->1 (306->12)...")) << "a hidden dialog shows no progress";
}

// The entropy dialog writes the chosen method into the transform at once. After the run the first
// channel must hold an entropy record, and the caption must say that no values were computed.
TEST(DlgMegWaveAnaly, EntropyTwinSetsUpRecordsAndTheMethod) {
  Opened o;
  ASSERT_EQ(o.face.showDlgWaEntropy(&o.list, nullptr, nullptr), 1);
  CDlgMegWaveAnalyEntropy& dlg = *o.face.entropyDialog;
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), 9000u);
  EXPECT_EQ(itemsOf(dlg, D::IDC_ALGORITHM).size(), 3u);
  chooseItem(dlg, D::IDC_ALGORITHM, 2);
  EXPECT_EQ(o.face.entropy.entropyTransform.method, 2);
  typeInto(dlg, D::IDC_WINDOW, "100");
  typeInto(dlg, D::IDC_STEP, "10");
  clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(pumpUntil([&] { return !dlg.running(); }));
  pumpUntil([] { return false; }, 50);
  CChnlWaveAnalyzedResultqv* slot = o.data->getCurrentTrialPt()->getChannel(0)->getWaveAnalyzeResultA(0);
  ASSERT_NE(slot, nullptr);
  EXPECT_NE(slot->getEntropyAnalyData(0), nullptr);
  CString caption;
  dlg.GetWindowText(caption);
  // Looks for part of the text that cmpWaveCC4MEG adds to the status after a successful run.
  EXPECT_NE(caption.Find("no entropy values were computed"), -1) << caption.toUtf8();
}

// Told not to search, or searching every trial in vain, the dialog proposes the last trial; the
// search opened the trials, and the trial current before it is current again and held.
TEST(DlgMegWaveAnaly, TriggerClassWithoutAMatchingTrialProposesTheLastTrial) {
  // Both answers must end in the same proposal, so the whole set-up is repeated for each.
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "searched" : "not searched");
    Opened o(3);
    CMarkerDataqv* cls = new CMarkerDataqv;
    // The class marks trials 0 and 2 but not trial 1, which is made current below and so is the
    // one to be restored after the search.
    cls->addClassifyTrial(0, 0, 200, 210, 1000.0, 0.0);
    cls->addClassifyTrial(2, 0, 300, 310, 1000.0, 0.0);
    o.data->getTrigManager()->addMarker(cls);
    ASSERT_NE(o.data->getTrialqv(1), nullptr);
    ASSERT_EQ(o.face.showDlgWaStatist(&o.list, nullptr, nullptr), 1);
    CDlgMegWaveAnalyStatistic& dlg = *o.face.statisticDialog;
    ASSERT_EQ(itemsOf(dlg, D::IDC_TRIAL_CHOICE).size(), 3u);
    MessageBoxRecorder boxes;
    boxes.answer(answer);
    chooseItem(dlg, D::IDC_TRIAL_CHOICE, 2);
    EXPECT_EQ(boxes.last(), "Would you like to search all trials for a trial with same trigger for storing result?");
    EXPECT_EQ(dlg.trialMode, 2);
    // The first 2 is a count, the trials in the class; the resultTrial below is an index, the last
    // of trials 0 to 2.
    EXPECT_EQ(dlg.selectedTrials, 2);
    EXPECT_EQ(dlg.resultTrial, 2);
    EXPECT_EQ(dlg.multiTrial, 1);
    EXPECT_TRUE(heldtrial::isCurrentTrial(*o.data, dlg.trial, 1));
  }
}

TEST(DlgMegWaveAnaly, MillisecondsSlicesAndTheRowOption) {
  Opened o;  // 1000 Hz, active window 100..1899
  ASSERT_EQ(o.face.showDlgWaStatist(&o.list, nullptr, nullptr), 1);
  CDlgMegWaveAnalyStatistic& dlg = *o.face.statisticDialog;
  typeInto(dlg, D::IDC_STEP, "10");
  // At 1000 Hz 250.9 ms are 250.9 samples, which are cut to 250, not rounded to 251.
  typeInto(dlg, D::IDC_WINDOW_MS, "250.9");
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW), CString("250"));
  // Slices are (1800 - 250) / 10 + 1 = 156.
  EXPECT_EQ(textOf(dlg, D::IDC_SLICES), CString("156"));
  // 100 slices of step 10 leave a window of 1800 - 1000 = 800.
  typeInto(dlg, D::IDC_SLICES, "100");
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW), CString("800"));
  // Recounted from the window just set: (1800 - 800) / 10 + 1 = 101, one more than was typed.
  EXPECT_EQ(textOf(dlg, D::IDC_SLICES), CString("101"));
  // A slice count not below the window's size changes nothing.
  typeInto(dlg, D::IDC_SLICES, "1800");
  EXPECT_EQ(textOf(dlg, D::IDC_WINDOW), CString("800"));
  // The row option reaches the analyser at Start.
  EXPECT_NE(dlg.GetMenu()->GetMenuState(CDlgMegWaveAnalyStatistic::IDM_LEFT_RIGHT_ONE_ROW, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // The menu's check mark changes at once, but the analyser's value is tested only after the store
  // below.
  dlg.SendMessage(WM_COMMAND, CDlgMegWaveAnalyStatistic::IDM_LEFT_RIGHT_ONE_ROW);
  EXPECT_EQ(dlg.GetMenu()->GetMenuState(CDlgMegWaveAnalyStatistic::IDM_LEFT_RIGHT_ONE_ROW, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(dlg.storeToSettings(), 1);
  EXPECT_EQ(o.face.statistic.leftRightOneRow, 0);
}

// A box ticked or cleared without a handler of its own is read by the next list choice or
// button, so that the values shown after them keep it.
TEST(DlgMegWaveAnaly, ListsAndGetDataActiveKeepWhatWasTicked) {
  struct Case {
    const char* what;
    std::function<void(CDlgMegWaveAnalyStatistic&)> act;
  };
  // Each entry is an action that refreshes the controls and so could overwrite a box whose new
  // state had not been read.
  const Case cases[] = {
      {"trial choice", [](CDlgMegWaveAnalyStatistic& d) { chooseItem(d, D::IDC_TRIAL_CHOICE, 1); }},
      {"channel type", [](CDlgMegWaveAnalyStatistic& d) { chooseItem(d, D::IDC_CHANNEL_TYPE, 2); }},
      {"result trial", [](CDlgMegWaveAnalyStatistic& d) { chooseItem(d, D::IDC_RESULT_TRIAL, 0); }},
      {"algorithm", [](CDlgMegWaveAnalyStatistic& d) { chooseItem(d, D::IDC_ALGORITHM, 1); }},
      {"Get Data Active", [](CDlgMegWaveAnalyStatistic& d) { clickButton(d, D::IDC_GET_ACTIVE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Opened o(2);
    ASSERT_EQ(o.face.showDlgWaStatist(&o.list, nullptr, nullptr), 1);
    CDlgMegWaveAnalyStatistic& dlg = *o.face.statisticDialog;
    // The box must start ticked, or clearing it would prove nothing.
    ASSERT_EQ(checkOf(dlg, D::IDC_GOOD_TRIALS), 1);
    setChecked(dlg, D::IDC_GOOD_TRIALS, 0);
    setChecked(dlg, D::IDC_GROUP_ONLY, 0);
    c.act(dlg);
    EXPECT_EQ(checkOf(dlg, D::IDC_GOOD_TRIALS), 0);
    EXPECT_EQ(checkOf(dlg, D::IDC_GROUP_ONLY), 0);
  }
}

// The result-trial list's drop-down part is as wide as its longest trial file name.
TEST(DlgMegWaveAnaly, ResultTrialListShowsTheLongestNameWhole) {
  TempDir dir;
  CArrayMEDataSetqv list;
  auto* data = new CMEGDataqv;
  const std::string longName = "AuditoryOddballRun03_StandardTonesAveragedOverAllBlocks";
  data->setTrialSlots(2, true);
  for (const std::string& name : {std::string("T0"), longName}) {
    // The trials are written to files, deleted from memory and added by path, so the dataset has
    // to open them itself.
    CMDTrialqv* t = makeTrial(name);
    CString path = dir.file(name + ".trl");
    ASSERT_EQ(t->saveTrialData(path, nullptr, CString(), true), 1);
    delete t;
    datasettest::addTrialPath(*data, path);
  }
  data->getMEGRecordInfoqv()->samplesPerTrial = kSamples;
  data->getMEGRecordInfoqv()->sampleRate = 1000.0;
  // The dataset is put together by hand here, so a current trial must be opened and its channel
  // parameters set up before the dialog is shown.
  data->setCurrentTrialIndx(0);
  ASSERT_NE(data->getTrialqv(0), nullptr);
  ASSERT_EQ(data->checkInitChnlParam(data->getTrialqv(0)), 1);
  data->setSelect(kFirst, kLast);
  list.addNewData(data);
  list.setCurrentSession(0);
  CFaceMegAnalyzWaveqv face;
  ASSERT_EQ(face.showDlgWaStatist(&list, nullptr, nullptr), 1);
  auto* box = static_cast<CComboBox*>(face.statisticDialog->GetDlgItem(D::IDC_RESULT_TRIAL));
  ASSERT_NE(box, nullptr);
  CClientDC dc(box);
  // A new device context has the system font, so the list's own font is selected to measure the
  // name as it is drawn there, and the old one is put back afterwards.
  CFont* old = dc.SelectObject(box->GetFont());
  const int nameWidth = dc.GetTextExtent(CString(longName.c_str())).cx;
  dc.SelectObject(old);
  CRect frame;
  box->GetWindowRect(&frame);
  // Guards the test itself: if the name fitted into the closed box, a drop-down part of the box's
  // own width would pass as well.
  ASSERT_GT(nameWidth, frame.Width());
  EXPECT_GT(box->GetDroppedWidth(), nameWidth);
}

}  // namespace
