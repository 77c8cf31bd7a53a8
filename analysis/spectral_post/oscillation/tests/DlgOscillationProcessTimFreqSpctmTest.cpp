// Tests of the oscillation processing dialog through its facade: the refresh from the dataset,
// the checks before a run, the run on the worker against NumPy's values on a snapshot of the
// settings, the refusals while a run goes or the dataset is processing, and the stop request.
#include "analysis/spectral_post/oscillation/DlgOscillationProcessTimFreqSpctm.h"

#include "afxui/Document.h"
#include "analysis/spectral_post/oscillation/FaceOscillationProcessTimFreqSpctm.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace golden {
#include "analysis/spectral_post/oscillation/tests/OscillationGoldens.inc"
}

using testsupport::checkOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::itemsOf;
using testsupport::selectionOf;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;
using D = CDlgOscillationProcessTimFreqSpctm;
using Values = std::vector<double>;
// Cells in one part: a table of kT rows by kF columns, held flat.
constexpr size_t kN = golden::kT * golden::kF;

// Parts 0 to 2 get the same table, so one golden table serves for all three, and the phase gets a
// constant that shows whether a run touched it. The helper returns void because ASSERT needs that;
// a failure leaves this helper, not the test.
void setParts(CSpctmChnlqv* s, const double* v) {
  ASSERT_EQ(s->initSpctmSpace(golden::kT, golden::kF, 1, 1, 1), 1);
  for (int p = 0; p < 3; ++p) std::copy(v, v + kN, s->getSpctmDataPtr(p));
  for (size_t k = 0; k < kN; ++k) s->getSpctmDataPtr(3)[k] = 0.25;
}

// `trials` trials (the last `virtuals` of them virtual) of one channel with the golden active and
// control tables, a result of kPrevious, and trial spectra whose selection is the golden window.
struct Dataset {
  // Members are destroyed in reverse order, so the list goes before the document, and the document
  // before the directory its path lies in.
  testsupport::TempDir dir;
  CDocument doc;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv();
  Dataset(int trials, int virtuals) {
    doc.SetPathName(dir.file("Run1.meg"), false);
    list.addNewData(data);
    list.setCurrentSession(0);
    EXPECT_EQ(data->setDocument(&doc, true), 1);
    data->getMEGRecordInfoqv()->sampleRate = 1000;
    data->getMEGRecordInfoqv()->orgSampleRate = 1000;
    data->getMEGRecordInfoqv()->samplesPerTrial = 8;
    for (int t = 0; t < trials; ++t) {
      auto* added = new CMDTrialqv();
      EXPECT_EQ(added->allocateChannels(1), 1);
      EXPECT_EQ(added->getChannel(0)->initData(8, true), 1);
      // The second argument marks the virtual trials: with 3 trials and 1 virtual, only index 2
      // gets 1.
      EXPECT_EQ(data->addTrial(added, t >= trials - virtuals ? 1 : 0), 1);
      CMDTrialqv* trial = data->getTrialqv(t);
      // A constructor cannot use ASSERT, which returns a value expression, so the failure is added
      // by hand and the setup stops.
      if (!trial) {
        ADD_FAILURE() << "trial " << t;
        return;
      }
      CMDChannelqv* ch = trial->getChannel(0);
      setParts(ch->getSpctmChnlA(true), golden::kActive);
      setParts(ch->getSpctmChnlC(true), golden::kControl);
      // The result is filled in advance, so a test can tell a cell that was never written from one
      // that was.
      const Values previous(kN, golden::kPrevious);
      setParts(ch->getSpctmChnlR(true), previous.data());
      for (CSpctmTrialqv* h : {trial->getSpctmTrialA(true), trial->getSpctmTrialC(true)}) {
        h->m_timePt = golden::kT;
        h->m_freqPt = golden::kF;
        // An arbitrary count that the refresh test expects to find in the dialog.
        h->m_trialCount = 7;
        h->m_chnlCount = 1;
        h->setTrialSpctmSelectTime(golden::kBkT0, golden::kBkT1);
        h->setTrialSpctmSelectFreq(golden::kBkF0, golden::kBkF1);
      }
    }
    // The loop leaves the last trial open. This makes trial 0 the current one, where the tests
    // start.
    data->getTrialqv(0);
  }
  // Opens the trial it reads, which makes it the current one; a test that goes on to a run or
  // checks the current trial must allow for that. The values are copied because opening another
  // trial may unload the table behind the pointer.
  Values result(int trial, int part = 0) {
    CSpctmChnlqv* s = data->getTrialqv(trial)->getChannel(0)->getSpctmChnlR(false);
    const double* d = s->getSpctmDataPtr(part);
    return Values(d, d + kN);
  }
};

// Declare it after its Dataset: it is then destroyed first, and the facade's destructor ends a run
// still going while the data it works on exists.
struct Shown {
  CFaceOscillationProcessTimFreqSpctmqv face;
  D* dlg = nullptr;
  explicit Shown(Dataset& d) {
    EXPECT_EQ(face.showDlgOscillationProcessTimFreqSpctm(&d.list, nullptr, nullptr, nullptr, nullptr), 1);
    dlg = face.m_pDlg;
  }
};

// Waits for the run to end while messages are pumped. A wait that fails leaves only this helper,
// and the checks after it still run.
void waitForRun(D& dlg) {
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.isRunning(); }));
}

void expectGolden(const Values& got, const double* want, const std::string& what) {
  ASSERT_EQ(got.size(), kN) << what;
  // The tolerance is absolute up to a magnitude of 1 and relative above it: 1e-12 for an expected
  // 0.5, 2e-9 for an expected 2000.
  for (size_t k = 0; k < kN; ++k) EXPECT_NEAR(got[k], want[k], 1e-12 * std::max(1.0, std::fabs(want[k]))) << what << " " << k;
}

TEST(DlgOscillationProcess, RefreshShowsTheDatasetAndTheWindow) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d(3, 1);
  CMarkerDataqv* marker = new CMarkerDataqv();
  marker->m_strName = "Stim";
  d.data->getTrigManager()->addMarker(marker);
  CMarkerDataqv* second = new CMarkerDataqv();
  second->m_strName = "Resp";
  d.data->getTrigManager()->addMarker(second);
  // Starts from the first class, so that the later check for index 1 proves the refresh moved it.
  d.data->getTrigManager()->setCurrentMark(0);
  Shown s(d);
  D& dlg = *s.dlg;
  // Two fixed entries precede the classes, so class i stands at index i + 2.
  EXPECT_EQ(itemsOf(dlg, D::IDC_TRIGGER), (std::vector<CString>{"Current", "All Trials", "Stim", "Resp"}));
  // Listing the classes makes each current in turn: the last one stays current.
  EXPECT_EQ(d.data->getTrigManager()->getCurrentMark(), 1);
  // Message 32777 puts the stored caption back.
  dlg.SetWindowText("Something else");
  dlg.SendMessage(D::kCaption, 0, 0);
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, "Oscillation Process: Time Frequency Data");
  EXPECT_EQ(itemsOf(dlg, D::IDC_ALGORITHM), (std::vector<CString>{"Power Ratio", "Power Offset", "DC Offset"}));
  EXPECT_EQ(selectionOf(dlg, D::IDC_DATA_TYPE), 2);
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_SELECT_CLASS)->IsWindowEnabled());
  EXPECT_EQ(itemsOf(dlg, D::IDC_TRIAL_LIST).size(), 3u);
  // The texts are the golden window that Dataset stored on the trial spectra, and the length
  // counts both ends: 1 to 3 is 3 rows.
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_BEGIN), "1");
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_END), "3");
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_LENGTH), "3");
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_LENGTH), "2");
  EXPECT_EQ(textOf(dlg, D::IDC_SPCTM_TRIALS), "7");
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  // A stored trigger choice beyond the classes comes back as the last class.
  dlg.m_triggerSelection = 9;
  dlg.refresh();
  // Two fixed entries and two classes make 3 the last index, so a stored 9 is brought back to
  // "Resp".
  EXPECT_EQ(selectionOf(dlg, D::IDC_TRIGGER), 3);
  EXPECT_EQ(dlg.m_trialMode, 2);
  // A selection of one row stands for none: the whole axis.
  d.data->getTrialqv(0)->getSpctmTrialA(false)->setTrialSpctmSelectTime(2, 2);
  dlg.refresh();
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_BEGIN), "0");
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_LENGTH), std::to_string(golden::kT).c_str());
  EXPECT_TRUE(boxes.texts().empty());
}

// With one trial, "All Trials" would mean the same as the current one, so both the list choice and
// the mode return to 0. startOscillationProcess makes the same change for itself.
TEST(DlgOscillationProcess, OneTrialFallsBackToTheCurrentTrial) {
  Dataset d(1, 0);
  Shown s(d);
  s.dlg->m_triggerSelection = 1;
  s.dlg->refresh();
  EXPECT_EQ(s.dlg->m_triggerSelection, 0);
  EXPECT_EQ(s.dlg->m_trialMode, 0);
  EXPECT_EQ(selectionOf(*s.dlg, D::IDC_TRIGGER), 0);
}

TEST(DlgOscillationProcess, ChecksBeforeARun) {
  const struct {
    const char* name;
    bool dropControl;
    const char* timeBegin;
    const char* timeEnd;
    const char* message;
  } cases[] = {
      {"no control spectrum", true, "1", "3", "No spectral background data!!, Please Compute CWT or Gabor!"},
      {"empty time window", false, "3", "1", "The size of selected background spectrogram\tmust be larger than 1 !"},
      {"one row is accepted", false, "2", "2", "It's ready to go!"},
  };
  // A new dataset and dialog for each case, so a dropped control or typed window does not carry
  // over to the next.
  for (const auto& k : cases) {
    Dataset d(2, 0);
    Shown s(d);
    D& dlg = *s.dlg;
    // Dropped after the dialog was shown, so the check has to look at the data as it is when the
    // button is clicked.
    if (k.dropControl) d.data->getTrialqv(0)->_cleanSpctmTrlData();
    typeInto(dlg, D::IDC_TIME_BEGIN, k.timeBegin);
    typeInto(dlg, D::IDC_TIME_END, k.timeEnd);
    // Made after the setup, so it holds only what the click reports.
    testsupport::MessageBoxRecorder boxes;
    clickButton(dlg, D::IDC_CHECK_KERNEL);
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(boxes.texts().empty()) << k.name;
    EXPECT_EQ(boxes.texts().front(), k.message) << k.name;
  }
}

// With no virtual trial, a background removal over all trials is refused both by the check and by
// Start, and no run begins.
TEST(DlgOscillationProcess, AllTrialsWantAVirtualTrial) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d(3, 0);
  Shown s(d);
  D& dlg = *s.dlg;
  chooseItem(dlg, D::IDC_TRIGGER, 1);
  setChecked(dlg, D::IDC_REMOVE_BACKGROUND, 1);
  clickButton(dlg, D::IDC_CHECK_KERNEL);
  clickButton(dlg, D::IDC_START);
  EXPECT_FALSE(dlg.isRunning());
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{
                               "Please making at least one virtual trial by averaging trials for multi-trial source analyses!",
                               "Please correct the problem and try again!",
                               "Please making at least one virtual trial by averaging trials for multi-trial source analyses!"}));
  // The filled-in result is still there in each trial, so the refused start wrote nothing.
  for (int t = 0; t < 3; ++t) EXPECT_EQ(d.result(t), Values(kN, golden::kPrevious)) << t;
  // The current trial alone needs none.
  chooseItem(dlg, D::IDC_TRIGGER, 0);
  clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(dlg.isRunning());
  waitForRun(dlg);
  EXPECT_EQ(dlg.m_lastResult, "Oscillation process has been done successfully!");
}

TEST(DlgOscillationProcess, RunOnTheWorkerMatchesNumpyAndUsesItsSnapshot) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d(3, 1);
  Shown s(d);
  D& dlg = *s.dlg;
  // "All Trials" runs over every trial, the virtual one included (recorded trials only is off).
  chooseItem(dlg, D::IDC_TRIGGER, 1);
  // Item 2 is "DC Offset", the same number the processor uses for its DR rule.
  chooseItem(dlg, D::IDC_ALGORITHM, 2);
  setChecked(dlg, D::IDC_REMOVE_BACKGROUND, 1);
  clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(dlg.isRunning());
  // While the run goes the dataset is held: Start is off, the immediate operations refuse, and a
  // rule chosen now is for the next run.
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
  EXPECT_EQ(d.data->getProcessing(), 1);
  // Gives the one message expected below. The rule chosen next must not reach the run under way,
  // so all three trials are compared with the DR table.
  clickButton(dlg, D::IDC_NORM_MAX);
  chooseItem(dlg, D::IDC_ALGORITHM, 0);
  waitForRun(dlg);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"MEG data processing in progress..."});
  // The walk ends on trial 2, so 0 shows that the current trial was put back. It has to be checked
  // before result(), which opens trials itself.
  EXPECT_EQ(d.data->getCurrentTrialIndx(), 0);
  for (int t = 0; t < 3; ++t) {
    for (int part : {0, 1, 2}) expectGolden(d.result(t, part), golden::kDcOffset, "DR trial " + std::to_string(t));
    EXPECT_EQ(d.result(t, 3), Values(kN, 0.25)) << "phase of trial " << t;
  }
  // Counts the virtual trial too.
  EXPECT_EQ(dlg.m_pProcessor->m_processed, 3);
  EXPECT_EQ(d.data->getProcessing(), 0);
  EXPECT_EQ(dlg.m_lastResult, "Oscillation process has been done successfully!");
  // The refresh after a successful pass puts the stored caption back.
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, "Oscillation Process: Time Frequency Data");
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  // The next run takes the rule chosen meanwhile (PR leaves the result where the background is 0).
  const Values previous(kN, golden::kPrevious);
  // The first run overwrote the whole result with DR values. PR leaves cells with a background of
  // 0 alone, so the earlier filling is restored for the golden table to match.
  std::copy(previous.begin(), previous.end(), d.data->getTrialqv(1)->getChannel(0)->getSpctmChnlR(false)->getSpctmDataPtr(0));
  // Reaching trial 1 made it current, so trial 0 is selected again before the start.
  d.data->getTrialqv(0);
  clickButton(dlg, D::IDC_START);
  waitForRun(dlg);
  // Trial 1 is the only one whose result was refilled, hence the only one compared.
  expectGolden(d.result(1), golden::kPowerRatio, "PR");
}

TEST(DlgOscillationProcess, RefusedWhileTheDatasetIsProcessing) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d(2, 0);
  Shown s(d);
  D& dlg = *s.dlg;
  setChecked(dlg, D::IDC_REMOVE_BACKGROUND, 1);
  // The test itself plays the other operation that holds the flag, and it never gives it back, so
  // the flag must still be 1 at the end.
  ASSERT_TRUE(d.data->claimProcessing());
  for (int id : {static_cast<int>(D::IDC_START), static_cast<int>(D::IDC_NORM_RMS), static_cast<int>(D::IDC_RELOAD)})
    clickButton(dlg, id);
  EXPECT_FALSE(dlg.isRunning());
  // One message for each of the three buttons.
  EXPECT_EQ(boxes.texts(), std::vector<CString>(3, "MEG data processing in progress..."));
  EXPECT_EQ(d.result(0), Values(kN, golden::kPrevious));
  // The flag stays its owner's.
  EXPECT_EQ(d.data->getProcessing(), 1);
}

TEST(DlgOscillationProcess, WorkerMessagesRepeatForEveryTrial) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d(3, 1);
  Shown s(d);
  D& dlg = *s.dlg;
  chooseItem(dlg, D::IDC_TRIGGER, 1);
  setChecked(dlg, D::IDC_REMOVE_BACKGROUND, 1);
  // A window beyond the control spectrum, refused by every trial.
  for (int t = 0; t < 3; ++t) d.data->getTrialqv(t)->getSpctmTrialC(false)->m_timePt = golden::kT + 5;
  // The loop above opened trial 2 last.
  d.data->getTrialqv(0);
  // The trial spectra now claim kT + 5 rows, so an end of kT + 2 gets past the dialog, while the
  // channel tables still have kT rows and the processor refuses it.
  typeInto(dlg, D::IDC_TIME_END, std::to_string(golden::kT + 2).c_str());
  clickButton(dlg, D::IDC_START);
  waitForRun(dlg);
  // One refusal per trial: a refused trial does not end the walk, and equal messages are not
  // merged.
  EXPECT_EQ(boxes.texts(), std::vector<CString>(3, "Selected background-time-window is too large!"));
  // No trial was processed, which startOscillationProcess reports as failure.
  EXPECT_EQ(dlg.m_lastResult, "Oscillation process  met error!");
  EXPECT_EQ(d.data->getProcessing(), 0);
}

// Drives the processor without the dialog. It has no message sink, so tellUser falls back on a
// message box, which the recorder catches.
TEST(OscillationRunControl, StopAndTheHeldFlag) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d(3, 0);
  COscillationProcessTimFreqSpctmqv p;
  p.m_pDataSetList = &d.list;
  p.m_removeBackground = 1;
  p.m_bkRule = 2;
  p.m_trialSelection = 1;
  p.m_bkTimeBegin = golden::kBkT0;
  p.m_bkTimeEnd = golden::kBkT1;
  // The frequency begin keeps its default of 0. That suffices here, as the test looks at counts
  // and flags and not at golden values.
  p.m_bkFreqEnd = golden::kBkF1;
  // A stop requested before the walk processes nothing and is no success.
  std::atomic<bool> stop{true};
  p.m_pStop = &stop;
  EXPECT_EQ(p.startOscillationProcess(), 0);
  EXPECT_TRUE(p.m_stopped);
  // The flag is polled before the first trial is opened, so the count stays at 0 and the results
  // keep their filling.
  EXPECT_EQ(p.m_processed, 0);
  EXPECT_EQ(d.result(1), Values(kN, golden::kPrevious));
  // A stopped run still gives back the flag it claimed.
  EXPECT_EQ(d.data->getProcessing(), 0);
  // Without a holder the run claims the flag, so it refuses a dataset another operation holds.
  stop = false;
  ASSERT_TRUE(d.data->claimProcessing());
  EXPECT_EQ(p.startOscillationProcess(), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"MEG data processing in progress..."});
  EXPECT_EQ(d.data->getProcessing(), 1);
  // A holder's run leaves the flag to the holder.
  p.m_processingHeld = true;
  // The flag is still claimed from above; with m_processingHeld set the run goes ahead under it,
  // and m_stopped from the first run is reset at the start.
  EXPECT_EQ(p.startOscillationProcess(), 1);
  // All three trials are recorded ones: the demand for a virtual trial is the dialog's, not the
  // processor's.
  EXPECT_EQ(p.m_processed, 3);
  EXPECT_EQ(d.data->getProcessing(), 1);
}

// After either normalisation each frequency column is scaled on its own, along time: to a largest
// magnitude of 1, or to a mean square of 1.
TEST(DlgOscillationProcess, NormalisationsScaleValuesNotPhases) {
  for (int id : {static_cast<int>(D::IDC_NORM_MAX), static_cast<int>(D::IDC_NORM_RMS)}) {
    Dataset d(2, 0);
    Shown s(d);
    clickButton(*s.dlg, id);
    CSpctmChnlqv* a = d.data->getTrialqv(0)->getChannel(0)->getSpctmChnlA(false);
    const double* magnitude = a->getSpctmDataPtr(2);
    const double* phase = a->getSpctmDataPtr(3);
    for (int f = 0; f < golden::kF; ++f) {
      double largest = 0, squares = 0;
      for (int t = 0; t < golden::kT; ++t) {
        largest = std::max(largest, std::fabs(magnitude[t * golden::kF + f]));
        squares += magnitude[t * golden::kF + f] * magnitude[t * golden::kF + f];
      }
      // No square root is needed, because a root mean square of 1 means a mean square of 1.
      const double got = id == D::IDC_NORM_MAX ? largest : squares / golden::kT;
      EXPECT_NEAR(got, 1, 1e-12) << id << " column " << f;
    }
    // Compared exactly, since a phase that is left alone keeps its very bits.
    for (size_t k = 0; k < kN; ++k) EXPECT_EQ(phase[k], 0.25) << id << " phase " << k;
    EXPECT_EQ(d.data->getProcessing(), 0);
  }
}

TEST(DlgOscillationProcess, ResultTrialOfAMarkerClass) {
  // Trials 0 and 1 recorded, 2 and 3 virtual; trial `matching` carries the class's trigger.
  const struct {
    const char* name;
    int marks;
    // Index of the trial given the class's trigger: 2 is virtual, 0 is recorded.
    int matching;
    int answer;
    // How many message boxes are expected; the answer matters only where this is 1.
    int asked;
    // Expected outcome: a match at 2 or 0 is selected, a refused search falls to the last trial,
    // 3, and a class without marks keeps the current trial, 1, with the flag at 0.
    int flag, result;
  } cases[] = {
      {"a virtual trial of the trigger", 2, 2, IDNO, 0, 1, 2},
      {"only a recorded one, searched on Yes", 2, 0, IDYES, 1, 1, 0},
      {"only a recorded one, not searched", 2, 0, IDNO, 1, 1, 3},
      {"a class without marks", 0, 2, IDNO, 0, 0, 1},
  };
  for (const auto& k : cases) {
    Dataset d(4, 2);
    CMarkerDataqv* marker = new CMarkerDataqv();
    marker->m_strName = "Stim";
    // Upper case here and lower case on the trial below, so the match has to ignore case.
    marker->m_strSourceName = "STIM";
    for (int m = 0; m < k.marks; ++m) marker->addClassifyTrial(m, 0, 0, 1, 1000, 0);
    d.data->getTrigManager()->addMarker(marker);
    // A copy is changed, so it has to be handed back through setTrigMark to take effect.
    CTrialTrigMark mark = d.data->getTrialqv(k.matching)->getTrigMark();
    mark.sourceName = "stim";
    d.data->getTrialqv(k.matching)->setTrigMark(mark);
    // Trial 1 is current and never the matching one, so the last check can tell if the search
    // moved the current trial.
    d.data->getTrialqv(1);
    Shown s(d);
    testsupport::MessageBoxRecorder boxes;
    // Set before the choice, because the question comes up while the item is being chosen.
    boxes.answer(k.answer);
    // Item 2 is the first class, after "Current" and "All Trials".
    chooseItem(*s.dlg, D::IDC_TRIGGER, 2);
    EXPECT_EQ(s.dlg->m_trialMode, 2) << k.name;
    EXPECT_EQ(s.dlg->m_pMarker, marker) << k.name;
    EXPECT_EQ(static_cast<int>(boxes.texts().size()), k.asked) << k.name;
    EXPECT_EQ(s.dlg->m_resultFlag, k.flag) << k.name;
    EXPECT_EQ(s.dlg->m_resultTrial, k.result) << k.name;
    EXPECT_EQ(selectionOf(*s.dlg, D::IDC_TRIAL_LIST), k.result) << k.name;
    EXPECT_EQ(d.data->getCurrentTrialIndx(), 1) << k.name << ": the current trial stays";
  }
}

}  // namespace
