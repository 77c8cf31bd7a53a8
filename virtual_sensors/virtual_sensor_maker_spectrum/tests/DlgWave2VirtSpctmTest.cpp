// The wave-to-virtual-spectrum dialog through its facade: the controls from the dataset and the
// pipeline, the settings handed to the pipeline, the checks before a run, the trial choice, the
// position edits and the run and test on the worker thread.
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgWave2VirtSpctm.h"

#include "analysis/data_process/DlgMEGFilterMoveAvrgSettings.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/3DSelect.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/TimeFreqSetup.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGCellAsmWave2VirtSpctm.h"

#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testsupport;
using D = CDlgWave2VirtSpctm;

// A dataset of `trials` in-memory trials of 2 channels and 200 samples at 1000 Hz with 50
// samples before the trigger, samples 20..59 selected, and two trigger markers.
struct Data {
  // The checks here are EXPECT because gtest's ASSERT macros return from the function, which a
  // constructor does not allow. A failed setup is therefore reported, but the test body still
  // runs.
  explicit Data(int trials = 3) {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(trials, 2, 200), 1);
    // Trial paths, so that the trial counts and searches of the dataset work on these trials.
    CStringArray paths;
    for (int i = 0; i < trials; ++i) {
      CString path;
      path.Format("/nonexistent/w2s-dlg/trial%d.trl", i);
      paths.Add(path);
    }
    // The files do not exist. The paths only give the dataset one entry per trial, and the samples
    // stay in memory.
    data->setTrialFilePaths(paths);
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    // Latencies follow from these two values as (sample - 50) * 1000 / 1000 ms, so sample 50 is 0
    // ms, sample 20 is -30 ms and sample 59 is 9 ms.
    data->getMEGRecordInfoqv()->preTrigPts = 50;
    list.addNewData(data);
    // The order of creation matters: the trial trigger box lists the markers after its two fixed
    // entries, so Stim1 is entry 2 and Stim2 is entry 3 in the tests below.
    data->getTrigManager()->newMegMarkerqv("Stim1", 0xFF);
    data->getTrigManager()->newMegMarkerqv("Stim2", 0xFF00);
    // Both ends are inclusive, so the window holds 59 - 20 + 1 = 40 points.
    data->setSelect(20, 59);
  }
  CVirtSnsPOXlistqv* sensors() { return data->getVirtSnsPOXlist4Spctm(1); }
  CArrayMEDataSetqv list;
  // A plain pointer that stays usable after addNewData, so that tests can change the dataset
  // behind the dialog. Nothing in this struct deletes it.
  CMEGDataqv* data = nullptr;
};

// A dialog that is already shown on the fixture's data and has its wavelets set up, so that a test
// can press Start at once. Tests that must change the data before the first showing, or pass their
// own selection window, build Data and the facade themselves.
struct Shown {
  explicit Shown(int trials = 3) : d(trials) {
    // Showing comes first because it makes the dialog and the pipeline, on which readyTransform()
    // and the two accessors below depend.
    EXPECT_EQ(maker.showDlgCmpVirtSnsSpctm(&d.list, nullptr, nullptr), 1);
    readyTransform(maker);
  }
  // Wavelets for the window of the fixture's selection at its rate, set up in the wavelet
  // analyser's settings window.
  static void readyTransform(CMEGCellAsmWave2VirtSpctmqv& m) {
    // Static and given the facade as an argument, so that a test which controls the facade's
    // lifetime itself can use it without a Shown.
    CMEGSpctmMagCxCSrcPrcsqv& p = *m.getMEGSpctmMagCxCSrcPrcsqv(0);
    p.windows[0].begin = 20;
    p.windows[0].end = 59;
    EXPECT_EQ(tfsetup::setupMorlet(p, 1000.0, tfsetup::shortWavelets(1000.0)), 1);
  }
  D& dlg() { return *maker.dialog; }
  CMEGSpctmMagCxCSrcPrcsqv& pipeline() { return *maker.getMEGSpctmMagCxCSrcPrcsqv(0); }
  // Declared before the facade on purpose: members are destroyed in reverse order, so the facade
  // and its dialog go first, while the dataset they point to still exists.
  Data d;
  CMEGCellAsmWave2VirtSpctmqv maker;
};

CString captionOf(CWnd& w) {
  CString c;
  w.GetWindowText(c);
  return c;
}

TEST(DlgWave2VirtSpctm, ShowingMakesThePipelineAndFillsTheControls) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  EXPECT_TRUE(dlg.IsWindowVisible());
  // The facade's pipeline: virtual-sensor mode, real and imaginary parts.
  CMEGSpctmMagCxCSrcPrcsqv& p = s.pipeline();
  // Compared by address: the dialog must work on the facade's own pipeline and not on a copy, or
  // settings made in one would not show in the other.
  EXPECT_EQ(dlg.pipeline, &p);
  EXPECT_EQ(p.useVirtualSensors, 1);
  EXPECT_EQ(p.dataType, CMEGSpctmMagCxCSrcPrcsqv::kRealImag);
  EXPECT_EQ(captionOf(dlg), CString("Computing virtual spectrum with waveform..."));
  // The window from the dataset's selection, with its latencies.
  EXPECT_EQ(textOf(dlg, D::IDC_FIRST), CString("20"));
  EXPECT_EQ(textOf(dlg, D::IDC_LAST), CString("59"));
  EXPECT_EQ(textOf(dlg, D::IDC_LENGTH), CString("40"));
  // The first point is (20 - 50) ms and the last (59 - 50) ms. The length is their difference, 9 -
  // (-30) = 39 ms, one sampling interval less than the 40 points suggest.
  EXPECT_DOUBLE_EQ(dlg.firstMs, -30.0);
  EXPECT_DOUBLE_EQ(dlg.lastMs, 9.0);
  EXPECT_DOUBLE_EQ(dlg.lengthMs, 39.0);
  // Two fixed entries and then one for each trigger marker. The trial mode follows from the entry:
  // 0 is the current trial, 1 all trials, and a marker entry gives mode 2.
  EXPECT_EQ(itemsOf(dlg, D::IDC_TRIAL_TRIGGER), (std::vector<CString>{"Current", "All Trials", "Stim1", "Stim2"}));
  EXPECT_EQ(selectionOf(dlg, D::IDC_TRIAL_TRIGGER), 0);
  EXPECT_EQ(rowsOf(dlg, D::IDC_POSITIONS), 0);
  EXPECT_EQ(itemsOf(dlg, D::IDC_RESULT_TRIAL).size(), 3u);
  EXPECT_EQ(selectionOf(dlg, D::IDC_RESULT_TRIAL), 0);
  EXPECT_EQ(itemsOf(dlg, D::IDC_STORE_KIND), (std::vector<CString>{"Spectral Mag", "Spectral Cxc", "Spectral Mix"}));
  EXPECT_EQ(itemsOf(dlg, D::IDC_IMAGE_TYPE), (std::vector<CString>{"Mag"}));
  EXPECT_EQ(itemsOf(dlg, D::IDC_TRANSFORM), (std::vector<CString>{"CWT", "Gabor"}));
  EXPECT_EQ(selectionOf(dlg, D::IDC_TRANSFORM), 0);
  EXPECT_EQ(textOf(dlg, D::IDC_SOURCE_NAME), CString("Virtual Spectrum"));
  EXPECT_EQ(textOf(dlg, D::IDC_GRID_STEP), CString("20"));
  EXPECT_EQ(textOf(dlg, D::IDC_VOXEL_ID), CString("1"));
  // Real time: the time slice is the window's length and cannot be edited.
  EXPECT_EQ(checkOf(dlg, D::IDC_REAL_TIME), 1);
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_SLICE), CString("40"));
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_TIME_SLICE)->IsWindowEnabled());
  // The current trial cannot fix a trigger shift.
  EXPECT_EQ(checkOf(dlg, D::IDC_FIX_TRIGGER_SHIFT), 0);
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  // Exit hides; the next call shows the same dialog on the same pipeline.
  D* first = &dlg;
  clickButton(dlg, IDOK);
  EXPECT_FALSE(first->IsWindowVisible());
  // Null arguments are valid on a later call: the dialog made by the first call comes back with
  // its pipeline, as the pointer comparisons below confirm.
  ASSERT_EQ(s.maker.showDlgCmpVirtSnsSpctm(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(s.maker.dialog, first);
  EXPECT_EQ(first->pipeline, &p);
  EXPECT_TRUE(first->IsWindowVisible());
  // Streaming the last text into the failure message tells which box came up when none was
  // expected.
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgWave2VirtSpctm, WithoutDataTheBoxesSaySo) {
  MessageBoxRecorder boxes;
  CArrayMEDataSetqv empty;
  CMEGCellAsmWave2VirtSpctmqv maker;
  // Showing succeeds even with an empty list. The missing dataset is reported in message boxes and
  // does not make the call fail.
  ASSERT_EQ(maker.showDlgCmpVirtSnsSpctm(&empty, nullptr, nullptr), 1);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"No data for storing!?", "No data for average!?"}));
  boxes.clear();
  // Both buttons are pressed before the check, so the two equal messages below stand for one
  // refusal each, and the exact comparison also rules out further boxes.
  clickButton(*maker.dialog, D::IDC_START);
  clickButton(*maker.dialog, D::IDC_TF_TEST);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"No MEG data for CWT!?", "No MEG data for CWT!?"}));
  EXPECT_FALSE(maker.dialog->isRunning());
  boxes.clear();
  // No dataset, hence no list of positions to edit.
  MenuAnswer answer(D::IDM_EDIT);
  // WM_CONTEXTMENU carries the window that was right-clicked in wParam and the screen position in
  // lParam. The handle of the position list is what makes the dialog offer its menu.
  maker.dialog->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(maker.dialog->positions.GetSafeHwnd()),
                            MAKELPARAM(10, 10));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"No virtual sensor settings!?"}));
}

TEST(DlgWave2VirtSpctm, RunModeSwitchesTheTimeSliceEdit) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  clickButton(dlg, D::IDC_ACCUMULATION);
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_TIME_SLICE)->IsWindowEnabled());
  // The 16 must not survive the return to real time, where the slice is again the full window of
  // 40 points.
  typeInto(dlg, D::IDC_TIME_SLICE, "16");
  clickButton(dlg, D::IDC_REAL_TIME);
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_TIME_SLICE)->IsWindowEnabled());
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_SLICE), CString("40"));
  // "Get Active..." in accumulation keeps the slice within the window.
  clickButton(dlg, D::IDC_ACCUMULATION);
  // The slice is held within 1 and the window length: 100 is cut to 40 here, and the 0 typed below
  // is raised to 1.
  typeInto(dlg, D::IDC_TIME_SLICE, "100");
  clickButton(dlg, D::IDC_GET_ACTIVE);
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_SLICE), CString("40"));
  typeInto(dlg, D::IDC_TIME_SLICE, "0");
  clickButton(dlg, D::IDC_GET_ACTIVE);
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_SLICE), CString("1"));
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgWave2VirtSpctm, WindowButtons) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  // Covers the whole trial of 200 samples, 0..199. The latencies run from (0 - 50) = -50 ms to 149
  // ms, which gives a length of 199 ms.
  clickButton(dlg, D::IDC_SELECT_ALL);
  EXPECT_EQ(textOf(dlg, D::IDC_FIRST), CString("0"));
  EXPECT_EQ(textOf(dlg, D::IDC_LAST), CString("199"));
  EXPECT_EQ(textOf(dlg, D::IDC_LENGTH), CString("200"));
  EXPECT_DOUBLE_EQ(dlg.firstMs, -50.0);
  EXPECT_DOUBLE_EQ(dlg.lengthMs, 199.0);
  // The dataset's selection is left alone until "Check Select...".
  INT64 a = 0, b = 0;
  s.d.data->getSelect(a, b);
  // Still the 20 of the fixture, although the field already shows 0: the button fills the dialog's
  // fields without writing to the dataset.
  EXPECT_EQ(a, 20);
  typeInto(dlg, D::IDC_FIRST, "100");
  typeInto(dlg, D::IDC_LAST, "149");
  // This button works from the dialog towards the dataset. Samples 100..149 become the dataset's
  // selection, the length is recomputed as 50 points and the first latency as 100 - 50 = 50 ms.
  clickButton(dlg, D::IDC_CHECK_SELECT);
  s.d.data->getSelect(a, b);
  EXPECT_EQ(a, 100);
  EXPECT_EQ(b, 149);
  EXPECT_EQ(textOf(dlg, D::IDC_LENGTH), CString("50"));
  EXPECT_DOUBLE_EQ(dlg.firstMs, 50.0);
  // The opposite direction: the selection is changed in the dataset and the dialog fetches it.
  // Samples 10..14 are 5 points, and in real time the time slice follows.
  s.d.data->setSelect(10, 14);
  clickButton(dlg, D::IDC_GET_ACTIVE);
  EXPECT_EQ(textOf(dlg, D::IDC_FIRST), CString("10"));
  EXPECT_EQ(textOf(dlg, D::IDC_LENGTH), CString("5"));
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_SLICE), CString("5"));
}

// Each store kind has its own list of image types, so an index kept from another kind may lie past
// the end. It is then limited to the last entry: 5 becomes 3 among four types, 3 becomes 1 among
// two, and 3 becomes 0 where Mag is alone. An index that fits, such as 2 of four, stays.
TEST(DlgWave2VirtSpctm, StoreKindChoosesTheImageTypes) {
  struct Case {
    int kind;
    int storedType;
    std::vector<CString> types;
    int shown;
  } cases[] = {
      {1, 5, {"Sub", "Add", "Tim", "Cov"}, 3},
      {1, 2, {"Sub", "Add", "Tim", "Cov"}, 2},
      {2, 3, {"AmpSubAdd", "AmpSubtim"}, 1},
      {0, 3, {"Mag"}, 0},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    Shown s;
    D& dlg = s.dlg();
    // The dialog opens with the single type Mag, which belongs to kind 0. Going to kind 1 first
    // gives the box four types, so that the choice of kind 0 below has something to replace.
    if (c.kind == 0) chooseItem(dlg, D::IDC_STORE_KIND, 1);
    // Set after the detour through kind 1, since choosing a kind already limits the index and
    // would change the value under test.
    dlg.imageType = c.storedType;
    chooseItem(dlg, D::IDC_STORE_KIND, c.kind);
    EXPECT_EQ(itemsOf(dlg, D::IDC_IMAGE_TYPE), c.types) << c.kind;
    EXPECT_EQ(selectionOf(dlg, D::IDC_IMAGE_TYPE), c.shown) << c.kind << "/" << c.storedType;
    EXPECT_EQ(dlg.imageType, c.shown);
    // The choice reaches the pipeline as soon as it is made. No apply() is called in this test.
    EXPECT_EQ(s.pipeline().scanMode, c.kind);
    EXPECT_EQ(s.pipeline().cxcSubMode, c.shown);
    if (c.kind == 1) {
      chooseItem(dlg, D::IDC_IMAGE_TYPE, 1);
      EXPECT_EQ(s.pipeline().cxcSubMode, 1);
    }
  }
}

TEST(DlgWave2VirtSpctm, TransformSettingsGetTheRateAndThePointsOfOneComputation) {
  struct Case {
    int transform;       // 0 CWT, 1 Gabor
    bool accumulation;
    INT64 points;        // the window (real time) or the time slice (accumulation)
    const char* caption;
  } cases[] = {{0, false, 40, "Micro CWT Settings"}, {1, false, 40, "Micro Gabor Settings"}, {0, true, 15, "Micro CWT Settings"}};
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    Shown s;
    D& dlg = s.dlg();
    // Chosen before the settings button is pressed, because the transform decides which analyser's
    // window opens and which block of settings is filled.
    chooseItem(dlg, D::IDC_TRANSFORM, c.transform);
    if (c.accumulation) {
      clickButton(dlg, D::IDC_ACCUMULATION);
      // The window keeps its 40 points. In accumulation one computation covers a single slice, so
      // the analyser must be given 15 and not 40.
      typeInto(dlg, D::IDC_TIME_SLICE, "15");
    }
    clickButton(dlg, D::IDC_TRANSFORM_SETTINGS);
    CDialog* settings = c.transform == 1 ? static_cast<CDialog*>(s.pipeline().gaborAnalyser.dialog)
                                         : static_cast<CDialog*>(s.pipeline().cwtAnalyser.dialog);
    // An ASSERT, because the pointer is dereferenced right below and a window that was never made
    // would crash the whole test program.
    ASSERT_NE(settings, nullptr) << c.caption;
    EXPECT_EQ(captionOf(*settings), CString(c.caption));
    EXPECT_TRUE(settings->IsWindowVisible()) << "the analyser's window is shown";
    const CMEGSpctmMagCxCSrcPrcsqv::TimeFreqBlock& b = c.transform == 1 ? s.pipeline().gaborBlock : s.pipeline().cwtBlock;
    EXPECT_EQ(b.sampleRate, 1000.0) << c.caption;
    EXPECT_EQ(b.flag, 0);
    EXPECT_EQ(b.points, c.points) << c.caption;
    EXPECT_EQ(b.totalPoints, c.points);
    // Integer division: 40 points give 20, and the odd slice of 15 gives 7.
    EXPECT_EQ(b.halfPoints, c.points / 2);
  }
}

TEST(DlgWave2VirtSpctm, FilterSetupOpensThePipelinesFilter) {
  MessageBoxRecorder boxes;
  Shown s;
  ASSERT_NE(s.pipeline().dataProcFace, nullptr) << "the facade keeps the filter of \"Current\"";
  clickButton(s.dlg(), D::IDC_FILTER_SETUP);
  CMEGFilterqv* filter = s.pipeline().dataProcFace->megFilter;
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(filter->dlgMoveAvrgSettings, nullptr);
  EXPECT_TRUE(filter->dlgMoveAvrgSettings->IsWindowVisible());
  // The filter window has to know the dataset that the dialog works on, so the pointer is compared
  // with the fixture's dataset.
  EXPECT_EQ(filter->dlgMoveAvrgSettings->dataset, s.d.data);
}

// Calls apply() directly, so the transfer from controls to pipeline is checked without starting a
// worker. The values are set through the controls, which also proves that apply() reads them
// first.
TEST(DlgWave2VirtSpctm, ApplyHandsTheSettingsToThePipeline) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  CMEGSpctmMagCxCSrcPrcsqv& p = s.pipeline();
  setChecked(dlg, D::IDC_GOOD_TRIALS, 1);
  setChecked(dlg, D::IDC_GOOD_CHANNEL, 0);
  setChecked(dlg, D::IDC_RECORDED_TRIALS, 0);
  setChecked(dlg, D::IDC_REFERENCE_SENSOR, 1);
  setChecked(dlg, D::IDC_NORMALIZE, 0);
  clickButton(dlg, D::IDC_FILTER_CURRENT);
  clickButton(dlg, D::IDC_ACCUMULATION);
  typeInto(dlg, D::IDC_TIME_SLICE, "24");
  chooseItem(dlg, D::IDC_STORE_KIND, 2);
  chooseItem(dlg, D::IDC_IMAGE_TYPE, 1);
  chooseItem(dlg, D::IDC_TRANSFORM, 1);
  // Switched on beforehand so that the checks below show apply() turning them off. Without this
  // they could pass on flags that were never set.
  p.windows[1].active = 1;
  p.windows[2].active = 1;
  ASSERT_EQ(dlg.apply(), 1);
  EXPECT_EQ(p.megData, s.d.data);
  // The trial entry was left at "Current", so the pipeline gets the current trial, select mode 0
  // and no marker.
  EXPECT_EQ(p.mdTrial, s.d.data->getCurrentTrialPt());
  EXPECT_EQ(p.virtSnsList, s.d.data->getVirtSnsPOXlist4Spctm(0));
  EXPECT_EQ(p.trialSelectMode, 0);
  EXPECT_EQ(p.markerData, nullptr);
  EXPECT_EQ(p.goodTrialsOnly, 1);
  EXPECT_EQ(p.goodSensorsOnly, 0);
  EXPECT_EQ(p.recordedTrialsOnly, 0);
  EXPECT_EQ(p.referenceSensors, 1);
  EXPECT_EQ(p.normaliseLeadFields, 0);
  EXPECT_EQ(p.filterMode, 1);
  EXPECT_EQ(p.useTriggerShift, 0);
  EXPECT_EQ(p.windows[0].active, 1);
  EXPECT_EQ(p.windows[1].active, 0);
  EXPECT_EQ(p.windows[2].active, 0);
  EXPECT_EQ(p.windows[0].begin, 20);
  EXPECT_EQ(p.windows[0].end, 59);
  EXPECT_EQ(p.storeMode, 1);
  // Accumulation computes the window in segments of the time slice.
  EXPECT_EQ(p.accumulationPoints, 24);
  EXPECT_EQ(p.windows[0].timeCount, 24);
  EXPECT_EQ(p.scanMode, 2);
  EXPECT_EQ(p.cxcSubMode, 1);
  EXPECT_EQ(p.timeFreqMode, 1);
  EXPECT_EQ(p.infDialog, &dlg);
  EXPECT_NE(p.infText, nullptr);
  EXPECT_NE(p.infText, &dlg.infoText) << "the worker never writes what the dialog shows";
  EXPECT_EQ(s.maker.measureColumn, 1);
  ASSERT_NE(s.maker.getStopFlag(), nullptr);
  // A field that does not parse: nothing is handed over.
  typeInto(dlg, D::IDC_FIRST, "x");
  // The value 7 marks the field. If apply() wrote anything after the failed parse, the window
  // start would no longer be 7.
  p.windows[0].begin = 7;
  boxes.clear();
  EXPECT_EQ(dlg.apply(), 0);
  EXPECT_EQ(p.windows[0].begin, 7);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer."));
}

// Runs each refusal twice, through "Check Settings" and through Start, because both must apply the
// same rules. The exact comparison of the texts also proves that checking stops at the first
// problem and shows one box.
TEST(DlgWave2VirtSpctm, SettingsCheckRefusals) {
  struct Case {
    const char* name;
    int trials;
    const char* first;
    const char* last;
    int trigger;      // entry of the trial trigger box
    int shift;        // "Fix Trigger  Shift" checked before the check
    int virtualTrials;
    std::vector<CString> messages;
  } cases[] = {
      {"two points", 3, "20", "21", 0, 0, 0, {"Please select at least 3 data points for active time-windows"}},
      {"all trials without an average", 3, "20", "59", 1, 0, 0,
       {"Please making at least one virtual trial by averaging data for multiple-trial source analyses!"}},
      {"current trial with a shift", 3, "20", "59", 0, 1, 0,
       {"Source localization for current trial should not have trigger issue!"}},
      {"all trials with a shift", 3, "20", "59", 1, 1, 1,
       {"Source localization for all trials should not have trigger issue!"}},
      {"one trial with a shift", 1, "20", "59", 0, 1, 0,
       {"Source localization for current trial should not have trigger issue!"}},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    // A new fixture for each case, so that a cleared check mark or a changed trigger entry cannot
    // leak into the next one.
    Shown s(c.trials);
    D& dlg = s.dlg();
    // The arguments are the recorded and the virtual trials. With 3 trials and 1 virtual this is
    // (2, 1). The case of all trials with a shift needs that virtual trial, as it would otherwise
    // meet the refusal for a missing average.
    s.d.data->setTrialRecordVirtual(c.trials - c.virtualTrials, c.virtualTrials);
    chooseItem(dlg, D::IDC_TRIAL_TRIGGER, c.trigger);
    typeInto(dlg, D::IDC_FIRST, c.first);
    typeInto(dlg, D::IDC_LAST, c.last);
    // Set after the trigger entry has been chosen, so that handling that choice cannot change the
    // check mark which the case asks for.
    setChecked(dlg, D::IDC_FIX_TRIGGER_SHIFT, c.shift);
    // Choosing the trigger entry may show boxes of its own. Only those of the check itself are to
    // be compared.
    boxes.clear();
    clickButton(dlg, D::IDC_CHECK_SETTINGS);
    EXPECT_EQ(boxes.texts(), c.messages) << c.name;
    EXPECT_EQ(checkOf(dlg, D::IDC_FIX_TRIGGER_SHIFT), 0) << c.name;
    // Start refuses alike and starts nothing.
    boxes.clear();
    // The check above has cleared the mark, so it must be set again. Otherwise Start would find
    // nothing wrong with the shift.
    setChecked(dlg, D::IDC_FIX_TRIGGER_SHIFT, c.shift);
    clickButton(dlg, D::IDC_START);
    EXPECT_FALSE(dlg.isRunning()) << c.name;
    EXPECT_EQ(boxes.texts(), c.messages) << c.name;
  }
}

// The window of 0..19999 has 20000 points, which is more than the limit of 12000. Yes limits the
// slice and switches to accumulation, so the whole window can still be covered piece by piece. No
// leaves slice and mode as they were.
TEST(DlgWave2VirtSpctm, TooWideASliceIsLimitedOnYes) {
  for (int answer : {IDYES, IDNO}) {
    MessageBoxRecorder boxes;
    Data d(1);
    // The long trial and its selection must be in place before the dialog is first shown, since
    // that is when the window is read. For this reason the test does not use Shown.
    ASSERT_EQ(d.data->initMEGData(1, 2, 30000), 1);
    d.data->setSelect(0, 19999);
    CMEGCellAsmWave2VirtSpctmqv maker;
    ASSERT_EQ(maker.showDlgCmpVirtSnsSpctm(&d.list, nullptr, nullptr), 1);
    D& dlg = *maker.dialog;
    EXPECT_EQ(textOf(dlg, D::IDC_TIME_SLICE), CString("20000"));
    boxes.clear();
    // Given before the click, because the question comes up and is answered while the click is
    // still being handled.
    boxes.answer(answer);
    clickButton(dlg, D::IDC_CHECK_SETTINGS);
    // At least one box, not exactly one: the check goes on after the question, and this test looks
    // at the first text alone.
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.texts()[0], CString("Active source time window is too wide, would you like to limit to 12000?"));
    if (answer == IDYES) {
      EXPECT_EQ(textOf(dlg, D::IDC_TIME_SLICE), CString("12000"));
      EXPECT_EQ(checkOf(dlg, D::IDC_ACCUMULATION), 1);
      EXPECT_TRUE(dlg.GetDlgItem(D::IDC_TIME_SLICE)->IsWindowEnabled());
      EXPECT_EQ(maker.getMEGSpctmMagCxCSrcPrcsqv(0)->storeMode, 1);
    } else {
      EXPECT_EQ(textOf(dlg, D::IDC_TIME_SLICE), CString("20000"));
      EXPECT_EQ(checkOf(dlg, D::IDC_REAL_TIME), 1);
    }
  }
}

TEST(DlgWave2VirtSpctm, TrialTriggerChoosesTrialsAndTheResultTrial) {
  MessageBoxRecorder boxes;
  Shown s(4);
  D& dlg = s.dlg();
  CMEGDataqv& data = *s.d.data;
  // Trial 2 was averaged from Stim2; the last trial is the only virtual one.
  CTrialTrigMark mark = data.getMDTrial(2)->getTrigMark();
  // Written in lower case while the marker is called "Stim2". The search below must still find
  // trial 2, so the names are compared without regard to case.
  mark.sourceName = "stim2";
  data.getMDTrial(2)->setTrigMark(mark);
  // Three recorded trials and one virtual, the virtual one being last. That makes trial 3 the
  // place for a result over all trials, and leaves trial 2 outside the first search for a matching
  // trigger.
  data.setTrialRecordVirtual(3, 1);
  CMarkerDataqv* stim2 = data.getTrigManager()->markerAt(1);
  // Classified points in trials 0 and 1 make this marker stand for two trials, the 2 expected in
  // trialsOfMode. Stim1 gets none and serves as the empty marker later on.
  stim2->addClassifyTrial(0, 0, 10, 12, 1000.0, 0);
  stim2->addClassifyTrial(1, 0, 10, 12, 1000.0, 0);

  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 1);
  EXPECT_EQ(dlg.trialMode, 1);
  EXPECT_EQ(dlg.trialsOfMode, 4);
  EXPECT_EQ(dlg.resultFlag, 1);
  EXPECT_EQ(dlg.resultTrialIndex, 3);
  EXPECT_EQ(selectionOf(dlg, D::IDC_RESULT_TRIAL), 3);
  EXPECT_EQ(boxes.count(), 0u);

  // No match among the virtual trials: asked to search them all, Yes finds trial 2.
  boxes.answer(IDYES);
  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 3);
  EXPECT_EQ(boxes.texts(),
            (std::vector<CString>{"Would you like to search all trials for a trial with same trigger for storing result?"}));
  EXPECT_EQ(dlg.trialMode, 2);
  EXPECT_EQ(dlg.marker, stim2);
  EXPECT_EQ(dlg.trialsOfMode, 2);
  EXPECT_EQ(dlg.resultFlag, 1);
  EXPECT_EQ(dlg.resultTrialIndex, 2);
  EXPECT_EQ(selectionOf(dlg, D::IDC_RESULT_TRIAL), 2);
  // No: the last trial.
  boxes.clear();
  boxes.answer(IDNO);
  // The same entry is chosen again and the search runs anew. With No the recorded trials are not
  // searched, and the result falls back to the last trial, index 3.
  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 3);
  EXPECT_EQ(dlg.resultTrialIndex, 3);
  // A marker without points keeps the current trial and no multi-trial result.
  boxes.clear();
  // Stim1 is in no trial, so there is nothing to combine: the mode is still 2, but the result flag
  // is 0, the result goes to the current trial and no question is asked.
  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 2);
  EXPECT_EQ(dlg.trialMode, 2);
  EXPECT_EQ(dlg.resultFlag, 0);
  EXPECT_EQ(dlg.resultTrialIndex, data.getCurrentTrialIndx());
  EXPECT_EQ(boxes.count(), 0u);
  // The choice of the result trial box itself.
  chooseItem(dlg, D::IDC_RESULT_TRIAL, 1);
  EXPECT_EQ(dlg.resultTrialIndex, 1);
}

TEST(DlgWave2VirtSpctm, OneTrialAlwaysRunsTheCurrentTrial) {
  MessageBoxRecorder boxes;
  Shown s(1);
  D& dlg = s.dlg();
  // "All Trials" makes no sense for a single trial, so the dialog puts the box back to entry 0 and
  // keeps mode 0, without a multi-trial result.
  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 1);
  EXPECT_EQ(dlg.trialMode, 0);
  EXPECT_EQ(selectionOf(dlg, D::IDC_TRIAL_TRIGGER), 0);
  EXPECT_EQ(dlg.resultFlag, 0);
}

TEST(DlgWave2VirtSpctm, PositionsGoToTheDatasetsListForSpectra) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  CVirtSnsPOXlistqv* list = s.d.sensors();
  clickButton(dlg, D::IDC_POINT_ADD);
  ASSERT_EQ(list->GetSize(), 1);
  EXPECT_EQ(list->elementAt(0)->name, CString("Virtual Spectrum"));
  EXPECT_EQ(list->elementAt(0)->location[1], 80);
  // The default grid with its step of 20: 4 x 2 x 4 sensors.
  clickButton(dlg, D::IDC_GRID_ADD);
  // The single position from before plus 32 grid sensors. Along x the grid runs from -30 to 30,
  // which at a step of 20 gives -30, -10, 10 and 30, hence the factor 4.
  ASSERT_EQ(list->GetSize(), 1 + 4 * 2 * 4);
  // Grid sensors are numbered from 1. The single position holds index 0, so here the number in a
  // name equals its index, and the last sensor, 32, lies at the end of the x range.
  EXPECT_EQ(list->elementAt(1)->name, CString("Virtual Spectrum1"));
  EXPECT_EQ(list->elementAt(32)->name, CString("Virtual Spectrum32"));
  EXPECT_EQ(list->elementAt(32)->location[0], 30);
  // Adding a grid makes its first sensor the current one. The Delete below relies on this: it
  // removes index 1.
  EXPECT_EQ(list->current, 1);
  EXPECT_EQ(rowsOf(dlg, D::IDC_POSITIONS), 33);
  EXPECT_EQ(s.d.data->getVirtSnsPOXlist4Wave(0), nullptr) << "the list for waves is not touched";
  // The position menu: Delete removes the current one, Edit opens the editor on the list.
  {
    MenuAnswer answer(D::IDM_DELETE);
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.positions.GetSafeHwnd()), MAKELPARAM(20, 30));
    ASSERT_EQ(answer.shown.size(), 1u);
    std::vector<UINT> ids;
    for (const afxui::PopupMenuEntry& e : answer.shown[0].entries) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<UINT>{D::IDM_EDIT, D::IDM_DELETE}));
  }
  ASSERT_EQ(list->GetSize(), 32);
  // "Virtual Spectrum1" is gone and the sensors behind it have moved up by one, so its neighbour
  // now stands at index 1.
  EXPECT_EQ(list->elementAt(1)->name, CString("Virtual Spectrum2"));
  EXPECT_EQ(rowsOf(dlg, D::IDC_POSITIONS), 32);
  // A right click anywhere else in the window opens no menu.
  for (UINT elsewhere : {static_cast<UINT>(D::IDC_START), static_cast<UINT>(D::IDC_GRID_X_START)}) {
    MenuAnswer answer(D::IDM_DELETE);
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.GetDlgItem(elsewhere)->GetSafeHwnd()),
                    MAKELPARAM(20, 30));
    EXPECT_TRUE(answer.shown.empty()) << elsewhere;
  }
  {
    MenuAnswer answer(D::IDM_DELETE);
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.GetSafeHwnd()), MAKELPARAM(20, 30));
    EXPECT_TRUE(answer.shown.empty());
  }
  ASSERT_EQ(list->GetSize(), 32);
  DialogScript script;
  // The script has to be in place before the menu command is sent, because the editor is modal and
  // SendMessage does not return until the script has closed it.
  script.then([](CDialog& editor) {
    clickListRow(editor, CDlgEditVcSrcLocat::IDC_VS_LIST, 0);
    typeInto(editor, CDlgEditVcSrcLocat::IDC_VS_NAME, "Renamed");
    clickButton(editor, CDlgEditVcSrcLocat::IDC_VS_APPLY);
    clickButton(editor, IDOK);
  });
  {
    MenuAnswer answer(D::IDM_EDIT);
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.positions.GetSafeHwnd()), MAKELPARAM(20, 30));
  }
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(list->elementAt(0)->name, CString("Renamed"));
  // The dialog's own table must be refreshed once the editor closes. The list alone having the new
  // name would not prove that.
  EXPECT_EQ(cellOf(dlg, D::IDC_POSITIONS, 0, 1), CString("Renamed"));
  // "Get MSI Point" takes the point selected in the source-imaging workspace.
  s.d.data->setMsiSelect3DPts2Me(1.5, -2.5, 7);
  clickButton(dlg, D::IDC_MSI_POINT);
  EXPECT_EQ(textOf(dlg, D::IDC_POINT_X), CString("1.5"));
  EXPECT_EQ(textOf(dlg, D::IDC_POINT_Y), CString("-2.5"));
  EXPECT_EQ(textOf(dlg, D::IDC_POINT_Z), CString("7"));
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgWave2VirtSpctm, SelectTakesTheGridFromAVisibleSelectionWindow) {
  MessageBoxRecorder boxes;
  Data d;
  CMEGCellAsmWave2VirtSpctmqv maker;
  ASSERT_EQ(maker.showDlgCmpVirtSnsSpctm(&d.list, nullptr, nullptr), 1);
  D& dlg = *maker.dialog;
  // The program passes no selection: nothing happens.
  clickButton(dlg, D::IDC_GRID_SELECT);
  EXPECT_EQ(textOf(dlg, D::IDC_GRID_X_START), CString("-30"));
  EXPECT_EQ(boxes.count(), 0u);
  C3DSelectqv box;
  box.m_nLocX = 10;
  box.m_nLocY = 20;
  box.m_nLocZ = 30;
  box.m_nSizeX = 4;
  box.m_nSizeY = 6;
  box.m_nSizeZ = 8;
  box.m_dResX = box.m_dResY = box.m_dResZ = 2.0;
  // Any window will do as the selection window, because the dialog asks only whether it is
  // visible. The editor's template is used simply to create one.
  CDialog window(CDlgEditVcSrcLocat::IDD, nullptr);
  ASSERT_TRUE(window.Create(CDlgEditVcSrcLocat::IDD, nullptr));
  window.ShowWindow(SW_HIDE);
  // A null list with a selection hands the box and its window to the existing dialog, so the
  // reference dlg stays valid.
  ASSERT_EQ(maker.showDlgCmpVirtSnsSpctm(nullptr, &box, &window), 1);
  clickButton(dlg, D::IDC_GRID_SELECT);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"The selection window is not visible!?"}));
  EXPECT_EQ(textOf(dlg, D::IDC_GRID_X_START), CString("-30"));
  window.ShowWindow(SW_SHOW);
  clickButton(dlg, D::IDC_GRID_SELECT);
  double xl, xh, yl, yh, zl, zh;
  // The expected corners come from the selection itself, so the test checks that they are taken
  // over and does not repeat how they are calculated.
  box.getSelect8Pts4Draw(xl, xh, yl, yh, zl, zh);
  EXPECT_EQ(dlg.gridXStart, xl);
  EXPECT_EQ(dlg.gridXEnd, xh);
  EXPECT_EQ(dlg.gridYStart, yl);
  EXPECT_EQ(dlg.gridYEnd, yh);
  EXPECT_EQ(dlg.gridZStart, zl);
  EXPECT_EQ(dlg.gridZEnd, zh);
  EXPECT_EQ(textOf(dlg, D::IDC_GRID_STEP), CString("20")) << "the step stays";
  EXPECT_EQ(boxes.count(), 1u);
}

// While a job runs only Stop is live; afterwards everything but Stop.
void expectRunning(D& dlg, bool running, const char* when) {
  // The casts give the entries one type, which a braced list in a range-for needs. IDOK is a plain
  // macro and not one of the dialog's enumerators.
  for (int id : {static_cast<int>(D::IDC_START), static_cast<int>(IDOK), static_cast<int>(D::IDC_TRIAL_TRIGGER),
                 static_cast<int>(D::IDC_TF_TEST), static_cast<int>(D::IDC_CHECK_SETTINGS),
                 static_cast<int>(D::IDC_STORE_KIND), static_cast<int>(D::IDC_GRID_ADD),
                 static_cast<int>(D::IDC_POINT_ADD), static_cast<int>(D::IDC_FIRST), static_cast<int>(D::IDC_TRANSFORM),
                 static_cast<int>(D::IDC_FILTER_SETUP), static_cast<int>(D::IDC_POSITIONS)})
    EXPECT_EQ(dlg.GetDlgItem(id)->IsWindowEnabled() != 0, !running) << when << ": control " << id;
  EXPECT_EQ(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled() != 0, running) << when;
  // The idle flag is the opposite of running and has to change together with the controls.
  EXPECT_EQ(dlg.idle, running ? 0 : 1) << when;
}

TEST(DlgWave2VirtSpctm, StartRunsTheMakerAndSaysThatItFailed) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  clickButton(dlg, D::IDC_POINT_ADD);
  // Boxes raised while adding the position are dropped, so that the exact comparison after the run
  // sees those of the run alone.
  boxes.clear();
  clickButton(dlg, D::IDC_START);
  // The end comes as a message, which has not been handled yet.
  ASSERT_TRUE(dlg.isRunning()) << boxes.last();
  expectRunning(dlg, true, "started");
  EXPECT_EQ(captionOf(dlg), CString("Preparing for imaging functional activity, please wait..."));
  EXPECT_EQ(s.pipeline().autoConfirm, 1) << "no question from the worker";
  // The list cannot be edited meanwhile, not even through its menu.
  {
    MenuAnswer answer(D::IDM_DELETE);
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.positions.GetSafeHwnd()), MAKELPARAM(20, 30));
    EXPECT_TRUE(answer.shown.empty());
  }
  clickButton(dlg, D::IDC_STOP);
  ASSERT_NE(s.maker.getStopFlag(), nullptr);
  EXPECT_EQ(s.maker.getStopFlag()->load(), 1) << "Stop reaches the running maker";
  // The end of the run is handled in the message loop, so the test must pump messages. Merely
  // sleeping would leave isRunning() true for good. The 20 seconds are an upper limit against a
  // hanging worker.
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  expectRunning(dlg, false, "ended");
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_TIME_SLICE)->IsWindowEnabled()) << "real time keeps the slice locked";
  EXPECT_EQ(s.pipeline().autoConfirm, 0);
  // The in-memory channels have no sensor geometry: the run fails and says so, attaching nothing;
  // the worker's message comes from the dialog once the run has ended.
  EXPECT_EQ(captionOf(dlg), CString("Spectral Mag Cxc source scan failed or met errors!"));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Initializing scan error!"}));
  // A failed run must give its claim on the dataset back, or every later Start would be refused as
  // busy.
  EXPECT_EQ(s.d.data->getProcessing(), 0);
  EXPECT_EQ(s.d.data->getMDTrial(0)->getFaceVirtChnlSpctmqv(0), nullptr);
  EXPECT_EQ(s.d.sensors()->GetSize(), 1);
  // Reopening after the run leaves Start enabled; a second run starts with a fresh stop flag.
  ASSERT_EQ(s.maker.showDlgCmpVirtSnsSpctm(nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(dlg.isRunning());
  // The first run ended with the flag at 1. If that value were kept, the second run would be told
  // to stop from the beginning.
  EXPECT_EQ(s.maker.getStopFlag()->load(), 0);
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  expectRunning(dlg, false, "second run ended");
}

TEST(DlgWave2VirtSpctm, StartRefusesABusyDataset) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  clickButton(dlg, D::IDC_POINT_ADD);
  // Plays the part of another job that holds the dataset. Start and the test button must both
  // refuse, and neither may reset a claim that is not theirs.
  s.d.data->setProcessing(1);
  boxes.clear();
  clickButton(dlg, D::IDC_START);
  EXPECT_FALSE(dlg.isRunning());
  clickButton(dlg, D::IDC_TF_TEST);
  EXPECT_FALSE(dlg.isRunning());
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Data Processing in progress...?!", "Data Processing in progress...?!"}));
  expectRunning(dlg, false, "refused");
  EXPECT_EQ(s.d.data->getProcessing(), 1) << "the other job keeps the dataset";
  // Released by hand, since the refused jobs rightly left it set and the fixture is about to be
  // destroyed.
  s.d.data->setProcessing(0);
}

// The lead fields at the virtual positions are made before the test worker starts: without
// sensor geometry there are none, and no test starts.
TEST(DlgWave2VirtSpctm, TimeFrequencyTestWithoutLeadFieldsDoesNotStart) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  clickButton(dlg, D::IDC_POINT_ADD);
  // The caption serves as a status line during a job, so an unchanged caption shows that the test
  // did not even begin to announce itself.
  const CString before = captionOf(dlg);
  boxes.clear();
  clickButton(dlg, D::IDC_TF_TEST);
  EXPECT_FALSE(dlg.isRunning());
  expectRunning(dlg, false, "not started");
  EXPECT_EQ(captionOf(dlg), before);
  EXPECT_EQ(s.d.data->getProcessing(), 0) << "the dataset is not claimed";
}

// The control refresh does not take the run mode back from the pipeline.
TEST(DlgWave2VirtSpctm, RefreshKeepsTheDialogsRunMode) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  ASSERT_EQ(dlg.runMode, 0);
  // Makes the pipeline differ from the dialog, which is in real time (0). Settings flow from
  // dialog to pipeline, so a refresh must not bring this 1 back into the dialog.
  s.pipeline().storeMode = 1;
  ASSERT_EQ(dlg.updateControls(), 1);
  EXPECT_EQ(dlg.runMode, 0);
}

TEST(DlgWave2VirtSpctm, ClosingTheFacadeDuringARunStopsAndWaitsForIt) {
  MessageBoxRecorder boxes;
  // Outside the inner block, so that the dataset outlives the facade and its processing flag can
  // still be read afterwards.
  Data d;
  {
    CMEGCellAsmWave2VirtSpctmqv maker;
    ASSERT_EQ(maker.showDlgCmpVirtSnsSpctm(&d.list, nullptr, nullptr), 1);
    Shown::readyTransform(maker);
    clickButton(*maker.dialog, D::IDC_POINT_ADD);
    clickButton(*maker.dialog, D::IDC_START);
    // Leaving the block right after this destroys the facade in mid-run. The end message has not
    // been pumped yet, so the destructor must finish the job without help from the message loop.
    EXPECT_TRUE(maker.dialog->isRunning());
  }
  // The worker has ended with the facade: the dataset is free again and nothing is pending.
  EXPECT_EQ(d.data->getProcessing(), 0);
  // The condition is never true, so messages are pumped for the full 50 ms. A late message from
  // the worker to the destroyed dialog would be delivered here, within the test.
  pumpUntil([] { return false; }, 50);
}

TEST(DlgWave2VirtSpctm, ListFollowsTheDialogSize) {
  Shown s;
  D& dlg = s.dlg();
  CRect before, start0, start;
  dlg.GetDlgItem(D::IDC_POSITIONS)->GetWindowRect(&before);
  // Converted to client coordinates, because the dialog's position on the screen and its frame
  // must not enter the comparison.
  dlg.ScreenToClient(&before);
  dlg.GetDlgItem(D::IDC_START)->GetWindowRect(&start0);
  dlg.ScreenToClient(&start0);
  resizeClient(dlg, 900, 900);
  CRect r;
  dlg.GetDlgItem(D::IDC_POSITIONS)->GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  EXPECT_EQ(r.left, before.left);
  EXPECT_EQ(r.top, before.top);
  // The list keeps its upper left corner and grows to 10 pixels from the right and bottom edges:
  // 900 - 10 = 890.
  EXPECT_EQ(r.right, 890);
  EXPECT_EQ(r.bottom, 890);
  // Only the list moves.
  dlg.GetDlgItem(D::IDC_START)->GetWindowRect(&start);
  dlg.ScreenToClient(&start);
  EXPECT_EQ(start, start0);
}

}  // namespace
