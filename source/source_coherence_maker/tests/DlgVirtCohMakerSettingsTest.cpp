// The coherence makers' settings dialogs: the dialog kept between calls, what it shows of the
// virtual sensors and the window settings, the trial list, a run on the worker whose items join
// the trial on the windows' thread, a stop that leaves nothing, and the measure codes.
#include "source/source_coherence_maker/DlgVirtCohMakerSettings.h"

#include "source/source_coherence_maker/VirtSrcCohMaker.h"
#include "source/source_coherence_maker/tests/CohMakerFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace cohmakertest;
using namespace testsupport;
using S = CDlgVirtSpctmCohMakerSettings;
using W = CDlgVirtWaveCohMakerSettings;

namespace {

CString captionOf(const CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

// The control is dereferenced unchecked, so id must name one that the dialog has.
bool enabled(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != 0; }

// Different seeds keep the courses from being copies of each other.
Courses threeCourses(int n) { return {course(n, 1), course(n, 2), course(n, 3)}; }

// Shares its name with the helper that lists a control's entries; the argument decides which one
// is called. A trial without a coherence set counts as 0, so "nothing was added" can be tested
// without making a set.
INT64 itemsOf(CMDTrialqv& trial) {
  CSrcCohFaceqv* set = trial.getFaceSrcCoh(0);
  return set ? set->getCohDataPtsTotal() : 0;
}

}  // namespace

TEST(DlgVirtWaveCohMakerSettings, TheDialogIsKeptAndShowsTheWavesAndTheWindow) {
  MessageBoxRecorder boxes;
  Dataset d(2);
  addWaves(d.trial(0), threeCourses(100));
  addMarkerClass(*d.data, "Spike", {0, 1});
  // Declared after the dataset so that it is destroyed first: its dialog may still have to wait
  // for a run that reads the trials.
  CVirtWaveSrcCohMakerqv maker;
  ASSERT_EQ(maker.showDlgVirtWaveCohSet(&d.list), 1);
  W& dlg = *maker.dlgSettings;
  EXPECT_EQ(W::s_current, &dlg);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(captionOf(dlg), CString("Settings for computing source-coherence with virtual waves"));
  EXPECT_EQ(itemsOf(dlg, W::IDC_COH_TYPE), (std::vector<CString>{"Correlation", "Covariance"}));
  EXPECT_EQ(selectionOf(dlg, W::IDC_COH_TYPE), 0);
  // Two fixed entries come before the marker classes, so the first class is row 2.
  EXPECT_EQ(itemsOf(dlg, W::IDC_TRIAL_TRIGGER), (std::vector<CString>{"Current", "All Trials", "Spike"}));
  EXPECT_EQ(textOf(dlg, W::IDC_TOTAL_SENSORS), CString("3"));
  // Three waves give the pairs 0-1, 0-2 and 1-2.
  EXPECT_EQ(textOf(dlg, W::IDC_TOTAL_COHERENCE), CString("3"));
  EXPECT_EQ(textOf(dlg, W::IDC_WAVE_SIZE), CString("100"));
  EXPECT_EQ(textOf(dlg, W::IDC_WINDOW), CString("10"));
  EXPECT_EQ(textOf(dlg, W::IDC_STEP), CString("1"));
  EXPECT_FALSE(enabled(dlg, W::IDC_MULTI_TRIAL));
  EXPECT_FALSE(enabled(dlg, W::IDC_STOP));
  // Time delay 3 with 100 samples, window 10, step 1: 91 - 3 values.
  typeInto(dlg, W::IDC_DELAY, "3");
  EXPECT_EQ(maker.cohDelay, 3);
  EXPECT_EQ(textOf(dlg, W::IDC_SLICES), CString("88"));
  // A window longer than the waves: 0 - |delay|.
  typeInto(dlg, W::IDC_WINDOW, "200");
  EXPECT_EQ(textOf(dlg, W::IDC_SLICES), CString("-3"));
  typeInto(dlg, W::IDC_WINDOW, "0");
  EXPECT_EQ(textOf(dlg, W::IDC_WAVE_SIZE), CString("0"));
  typeInto(dlg, W::IDC_WINDOW, "12");
  chooseItem(dlg, W::IDC_COH_TYPE, 1);
  // OK hides the dialog and does not destroy it, so the reference dlg stays valid for the checks
  // after the second opening.
  clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(maker.cohType, 1);
  // Opened again: the same dialog with the maker's settings.
  ASSERT_EQ(maker.showDlgVirtWaveCohSet(&d.list), 1);
  EXPECT_EQ(maker.dlgSettings, &dlg);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(textOf(dlg, W::IDC_WINDOW), CString("12"));
  EXPECT_EQ(textOf(dlg, W::IDC_DELAY), CString("3"));
  EXPECT_EQ(selectionOf(dlg, W::IDC_COH_TYPE), 1);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgVirtWaveCohMakerSettings, WithoutDataTheTrialListStaysEmpty) {
  MessageBoxRecorder boxes;
  CArrayMEDataSetqv empty;
  CVirtWaveSrcCohMakerqv maker;
  // An empty list is reported in a message box, yet the dialog is made and the call still gives 1.
  ASSERT_EQ(maker.showDlgVirtWaveCohSet(&empty), 1);
  EXPECT_EQ(boxes.last(), CString("No data for computing source coherence!?"));
  EXPECT_TRUE(itemsOf(*maker.dlgSettings, W::IDC_TRIAL_TRIGGER).empty());
}

TEST(DlgVirtWaveCohMakerSettings, ThePackageAndTheTrialListSetTheMaker) {
  MessageBoxRecorder boxes;
  Dataset d(3);
  addWaves(d.trial(0), threeCourses(50), 0);
  // The packages differ in wave count and length, 3 of 50 against 2 of 40, so the fields show
  // which package the dialog has read.
  addWaves(d.trial(0), {course(40, 7), course(40, 8)}, 1);
  CMarkerDataqv* spike = addMarkerClass(*d.data, "Spike", {1});
  CVirtWaveSrcCohMakerqv maker;
  ASSERT_EQ(maker.showDlgVirtWaveCohSet(&d.list), 1);
  W& dlg = *maker.dlgSettings;
  // "Update" shows the maker's package: "Check..." stores the one typed first.
  typeInto(dlg, W::IDC_PACKAGE, "1");
  clickButton(dlg, W::IDC_UPDATE);
  EXPECT_EQ(textOf(dlg, W::IDC_PACKAGE), CString("0"));
  typeInto(dlg, W::IDC_PACKAGE, "1");
  clickButton(dlg, W::IDC_CHECK);
  clickButton(dlg, W::IDC_UPDATE);
  EXPECT_EQ(textOf(dlg, W::IDC_TOTAL_SENSORS), CString("2"));
  EXPECT_EQ(textOf(dlg, W::IDC_WAVE_SIZE), CString("40"));
  typeInto(dlg, W::IDC_PACKAGE, "9");  // clamped into the trial's packages
  clickButton(dlg, W::IDC_CHECK);
  clickButton(dlg, W::IDC_UPDATE);
  EXPECT_EQ(textOf(dlg, W::IDC_PACKAGE), CString("1"));
  chooseItem(dlg, W::IDC_TRIAL_TRIGGER, 1);
  EXPECT_EQ(maker.trialChoice, 1);
  EXPECT_EQ(maker.markerClass, nullptr);
  chooseItem(dlg, W::IDC_TRIAL_TRIGGER, 2);
  EXPECT_EQ(maker.trialChoice, 2);
  // The row and the kind of choice are separate members; they agree here because the first marker
  // class stands in row 2, and 2 is also the code for a marker class.
  EXPECT_EQ(maker.trialListIdx, 2);
  EXPECT_EQ(maker.markerClass, spike);
  clickButton(dlg, W::IDC_VW_MANAGER);
  // Package 1 is the maker's package by now, since the 9 typed above was clamped to it.
  EXPECT_NE(d.trial(0).getFaceVirtChnlWave(1, 0)->managerDlg, nullptr);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgVirtWaveCohMakerSettings, ADatasetOfOneTrialKnowsOnlyTheCurrentTrial) {
  MessageBoxRecorder boxes;
  Dataset d(1);
  addWaves(d.trial(0), threeCourses(30));
  addMarkerClass(*d.data, "Spike", {0});
  CVirtWaveSrcCohMakerqv maker;
  ASSERT_EQ(maker.showDlgVirtWaveCohSet(&d.list), 1);
  // Row 2 is the marker class, but with a single trial the choice falls back to row 0, both in the
  // maker and in the list.
  chooseItem(*maker.dlgSettings, W::IDC_TRIAL_TRIGGER, 2);
  EXPECT_EQ(maker.trialListIdx, 0);
  EXPECT_EQ(maker.trialChoice, 0);
  EXPECT_EQ(selectionOf(*maker.dlgSettings, W::IDC_TRIAL_TRIGGER), 0);
}

TEST(DlgVirtWaveCohMakerSettings, StartRunsOnTheWorkerAndTheItemsJoinTheTrial) {
  MessageBoxRecorder boxes;
  Dataset d(3);
  for (int t = 0; t < 3; ++t) addWaves(d.trial(t), threeCourses(100));
  CVirtWaveSrcCohMakerqv maker;
  ASSERT_EQ(maker.showDlgVirtWaveCohSet(&d.list), 1);
  W& dlg = *maker.dlgSettings;
  chooseItem(dlg, W::IDC_TRIAL_TRIGGER, 1);
  clickButton(dlg, W::IDC_START);
  // These checks cannot come too late: the worker waits for the dialog's thread to attach each
  // trial's items, and that thread handles no messages before pumpUntil.
  EXPECT_TRUE(dlg.isRunning());
  EXPECT_EQ(maker.idle.load(), 0);
  for (int id : {int(W::IDC_START), int(W::IDC_TRIAL_TRIGGER), int(W::IDC_COH_TYPE), int(IDOK), int(W::IDC_WINDOW),
                 int(W::IDC_VW_MANAGER)})
    EXPECT_FALSE(enabled(dlg, id)) << id;
  EXPECT_TRUE(enabled(dlg, W::IDC_STOP));
  // Messages must be pumped while waiting. A plain blocking wait would hold up the thread that the
  // worker needs for attaching its items, and neither would go on.
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  EXPECT_EQ(captionOf(dlg), CString("Virtual wave computing has been done successfully!"));
  EXPECT_EQ(maker.idle.load(), 1);
  EXPECT_TRUE(enabled(dlg, W::IDC_START));
  EXPECT_TRUE(enabled(dlg, IDOK));
  EXPECT_FALSE(enabled(dlg, W::IDC_STOP));
  // The choice "All Trials" adds one item per pair of waves to each trial, so three waves give 3
  // items in all three trials.
  for (int t = 0; t < 3; ++t) EXPECT_EQ(itemsOf(d.trial(t)), 3) << t;
  EXPECT_EQ(d.data->getProcessing(), 0);
  EXPECT_EQ(maker.totalTrl, 3);
  // A window longer than the waves computes nothing.
  chooseItem(dlg, W::IDC_TRIAL_TRIGGER, 0);
  // With 100 samples no window position fits, so the run fails; the 3 items that trial 0 got from
  // the first run stay as they were.
  typeInto(dlg, W::IDC_WINDOW, "500");
  clickButton(dlg, W::IDC_START);
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  EXPECT_EQ(captionOf(dlg), CString("Virtual wave computing met error!"));
  EXPECT_EQ(itemsOf(d.trial(0)), 3);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgVirtWaveCohMakerSettings, AStoppedRunLeavesNothingAndSaysSo) {
  MessageBoxRecorder boxes;
  Dataset d(1);
  Courses many;
  // Makes the run long enough to be stopped: 40 waves give 780 pairs, and with window 600, step 1
  // and delay 1 each pair has 5401 - 1 = 5400 windows of 600 samples.
  for (int i = 0; i < 40; ++i) many.push_back(course(6000, i));
  addWaves(d.trial(0), many);
  CVirtWaveSrcCohMakerqv maker;
  ASSERT_EQ(maker.showDlgVirtWaveCohSet(&d.list), 1);
  W& dlg = *maker.dlgSettings;
  typeInto(dlg, W::IDC_WINDOW, "600");
  clickButton(dlg, W::IDC_START);
  clickButton(dlg, W::IDC_STOP);
  // The idle flag is back at 1 right after the click, while the worker may still be computing a
  // pair. The end of the run is therefore read from isRunning.
  EXPECT_EQ(maker.idle.load(), 1);
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 60000));
  EXPECT_NE(captionOf(dlg).Find("stopped"), -1) << captionOf(dlg);
  // The stop is asked for before any message is pumped, so no items can have been attached by
  // then, and those already computed are dropped.
  EXPECT_EQ(itemsOf(d.trial(0)), 0);
  EXPECT_EQ(d.data->getProcessing(), 0);
  EXPECT_TRUE(enabled(dlg, W::IDC_START));
}

TEST(DlgVirtWaveCohMakerSettings, DeletingTheMakerDuringARunWaitsAndKeepsNothingHalfMade) {
  MessageBoxRecorder boxes;
  Dataset d(1);
  Courses many;
  for (int i = 0; i < 30; ++i) many.push_back(course(4000, i));
  addWaves(d.trial(0), many);
  {
    // The inner scope destroys the maker while its worker is still busy with 435 pairs. The
    // dataset lives outside it, so the trial can be examined once the destructor has waited for
    // the worker.
    CVirtWaveSrcCohMakerqv maker;
    ASSERT_EQ(maker.showDlgVirtWaveCohSet(&d.list), 1);
    typeInto(*maker.dlgSettings, W::IDC_WINDOW, "400");
    clickButton(*maker.dlgSettings, W::IDC_START);
  }
  EXPECT_EQ(itemsOf(d.trial(0)), 0);
  EXPECT_EQ(d.data->getProcessing(), 0);
  // The shared pointer to the current dialog must be cleared with the dialog, or it would point at
  // deleted memory.
  EXPECT_EQ(W::s_current, nullptr);
}

TEST(DlgVirtSpctmCohMakerSettings, TheMeasureListMapsToTheSpectralCodes) {
  // The list puts correlation first, so row 0 is code 9 and row 1 is code 8. The codes 0 and 1
  // belong to the wave maker and map to -1, which a list control takes as no selection.
  EXPECT_EQ(S::cohTypeOfEntry(0), 9);
  EXPECT_EQ(S::cohTypeOfEntry(1), 8);
  const struct {
    int code, entry;
  } shown[] = {{9, 0}, {8, 1}, {0, -1}, {1, -1}};
  for (const auto& s : shown) EXPECT_EQ(S::entryOfCohType(s.code), s.entry) << s.code;

  MessageBoxRecorder boxes;
  Dataset d(1);
  addSpectra(d.trial(0), threeCourses(100), 2);
  CVirtSpctmCohMakerqv maker;  // measure code 0: no entry is selected
  ASSERT_EQ(maker.showDlgVirtSpctmCohSet(&d.list), 1);
  S& dlg = *maker.dlgSettings;
  EXPECT_EQ(captionOf(dlg), CString("Settings for computing source-coherence with virtual spectrums"));
  EXPECT_EQ(selectionOf(dlg, S::IDC_COH_TYPE), -1);
  EXPECT_EQ(itemsOf(dlg, S::IDC_COH_TYPE), (std::vector<CString>{"Correlation", "Coverence"}));
  EXPECT_EQ(itemsOf(dlg, S::IDC_DATA_TYPE), (std::vector<CString>{"Real", "Imaging", "RealImagX"}));
  EXPECT_EQ(textOf(dlg, S::IDC_TOTAL_SENSORS), CString("3"));
  EXPECT_EQ(textOf(dlg, S::IDC_BANDS), CString("2"));
  EXPECT_EQ(textOf(dlg, S::IDC_SPECTRAL_SIZE), CString("100"));
  // Three pairs in 2 bands each.
  EXPECT_EQ(textOf(dlg, S::IDC_TOTAL_COHERENCE), CString("6"));
  typeInto(dlg, S::IDC_DELAY, "3");
  EXPECT_EQ(textOf(dlg, S::IDC_SLICES), CString("88"));
  // A measure has to be chosen first, as the maker's initial code 0 is neither of the spectral
  // ones.
  chooseItem(dlg, S::IDC_COH_TYPE, 1);
  chooseItem(dlg, S::IDC_DATA_TYPE, 1);
  setChecked(dlg, S::IDC_CROSS_FREQUENCY, 1);
  clickButton(dlg, S::IDC_START);
  EXPECT_EQ(maker.cohType, 8);
  EXPECT_EQ(maker.dataType, 1);
  EXPECT_EQ(maker.crossFreq, 0) << "the cross-frequency box shows the maker's value only";
  EXPECT_FALSE(enabled(dlg, S::IDC_COH_TYPE));
  EXPECT_FALSE(enabled(dlg, IDOK));
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  EXPECT_EQ(captionOf(dlg), CString("Virtual channel computing is done!"));
  EXPECT_EQ(selectionOf(dlg, S::IDC_COH_TYPE), 1);
  // An ASSERT, because item 0 is dereferenced next.
  ASSERT_EQ(itemsOf(d.trial(0)), 6);
  const CSrcCohDataqv& item = *d.trial(0).getFaceSrcCoh(0)->getSrcCohData(0);
  EXPECT_EQ(item.methodCode, 8);
  EXPECT_EQ(item.getSlices(), 88);
  // The measure shown for a maker that holds the correlation code.
  maker.cohType = 9;
  // Showing the dialog again reloads it from the maker, so a code set directly in the member
  // appears in the list.
  maker.showDlgVirtSpctmCohSet(&d.list);
  EXPECT_EQ(selectionOf(dlg, S::IDC_COH_TYPE), 0);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}
