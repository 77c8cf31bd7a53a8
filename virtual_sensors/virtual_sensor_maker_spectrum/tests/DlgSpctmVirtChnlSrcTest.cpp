// The source virtual channel maker's dialog through its facade: the refresh from the trial
// spectrum, the trial choice, the position edits and a run on the worker thread.
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgSpctmVirtChnlSrc.h"

#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/3DSelect.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGMakerVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSnsPositions.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "readers/ctf/MEGReaderFace.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace testsupport;
using D = CDlgSpctmVirtChnlSrc;

// A dataset of `trials` in-memory trials whose current trial has an active spectrum of 20 time
// points by 8 frequencies (selection: times 2..9, frequencies 1..5), and two trigger markers.
struct Data {
  // The selection is narrower than the spectrum on both axes, so a test can tell whether the
  // dialog took the selection or the full range.
  explicit Data(int trials = 3) {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(trials, 2, 100), 1);
    list.addNewData(data);
    data->getTrigManager()->newMegMarkerqv("Stim1", 0xFF);
    data->getTrigManager()->newMegMarkerqv("Stim2", 0xFF00);
    spectrum = data->getMDTrial(0)->getSpctmTrial(true, 0);
    spectrum->setSpctmTimePtFreqPt(20, 8, 1);
    spectrum->setTrialSpctmSelectTime(2, 9);
    spectrum->setTrialSpctmSelectFreq(1, 5);
    // The tests expect these three flags as the good, visible and MEG sensor check boxes, in that
    // order; the mixed values show up a swap with the middle one.
    spectrum->m_analysisFlag[0] = 1;
    spectrum->m_analysisFlag[1] = 0;
    spectrum->m_analysisFlag[2] = 1;
    spectrum->m_goodTrialsOnly = 1;
  }
  CVirtSnsPOXlistqv* sensors() { return data->getVirtSnsPOXlist4Wave(1); }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CSpctmTrialqv* spectrum = nullptr;
};

// The dialog opened on fresh data. `d` is declared before `maker`, so the maker and its worker go
// before the dataset they use. The constructor uses EXPECT because a fatal ASSERT can't be used
// there.
struct Shown {
  explicit Shown(int trials = 3) : d(trials) { EXPECT_EQ(maker.showDlgCmpVirtSnsSpctm(&d.list, nullptr, nullptr), 1); }
  D& dlg() { return *maker.dialog; }
  Data d;
  CMEGMakerVirtChnlSpctmqv maker;
};

CString captionOf(CWnd& w) {
  CString c;
  w.GetWindowText(c);
  return c;
}

// Checks that the first showing fills the controls from the spectrum's own settings and that
// hiding and showing again keeps the same dialog object.
TEST(DlgSpctmVirtChnlSrc, ShowingReadsTheTrialSpectrum) {
  // Declared ahead of the dialog so that it also records messages raised while the dialog is set
  // up, and outlives it.
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(captionOf(dlg), CString("Compute Virtual Channel..."));
  EXPECT_EQ(checkOf(dlg, D::IDC_GOOD_SENSOR), 1);
  EXPECT_EQ(checkOf(dlg, D::IDC_VISIBLE_SENSOR), 0);
  EXPECT_EQ(checkOf(dlg, D::IDC_MEG_SENSOR), 1);
  EXPECT_EQ(checkOf(dlg, D::IDC_GOOD_TRIAL), 1);
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_START), CString("2"));
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_END), CString("9"));
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_START), CString("1"));
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_END), CString("5"));
  // The two fixed entries come before the markers, so marker i sits at entry i + 2; later tests
  // choose entries by that rule.
  EXPECT_EQ(itemsOf(dlg, D::IDC_TRIAL_TRIGGER), (std::vector<CString>{"Current", "All Trials", "Stim1", "Stim2"}));
  EXPECT_EQ(selectionOf(dlg, D::IDC_TRIAL_TRIGGER), 0);
  EXPECT_EQ(itemsOf(dlg, D::IDC_SPECTRUM_KIND), (std::vector<CString>{"Active", "Control", "Results"}));
  EXPECT_EQ(itemsOf(dlg, D::IDC_ALGORITHM), (std::vector<CString>{"Basic"}));
  EXPECT_EQ(textOf(dlg, D::IDC_SOURCE_NAME), CString("VirtSrc"));
  EXPECT_EQ(textOf(dlg, D::IDC_GRID_STEP), CString("10"));
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  // The dialog works on the dataset's list for waves.
  EXPECT_EQ(dlg.sensorList, s.d.data->getVirtSnsPOXlist4Wave(0));
  // Exit hides; the next call shows the same dialog.
  D* first = &dlg;
  clickButton(dlg, IDOK);
  EXPECT_FALSE(first->IsWindowVisible());
  // With null arguments the facade must still succeed and bring back the existing dialog.
  ASSERT_EQ(s.maker.showDlgCmpVirtSnsSpctm(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(s.maker.dialog, first);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgSpctmVirtChnlSrc, SinglePointWindowSelectsTheWholeSpectrum) {
  // The first case has a single time point, the second a single frequency. Either one must widen
  // both axes to 0..19 and 0..7, not just the axis that is too short.
  struct Case {
    INT64 t0, t1, f0, f1;
  } cases[] = {{4, 4, 1, 5}, {2, 9, 3, 3}};
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    Data d;
    d.spectrum->setTrialSpctmSelectTime(c.t0, c.t1);
    d.spectrum->setTrialSpctmSelectFreq(c.f0, c.f1);
    CMEGMakerVirtChnlSpctmqv maker;
    ASSERT_EQ(maker.showDlgCmpVirtSnsSpctm(&d.list, nullptr, nullptr), 1);
    D& dlg = *maker.dialog;
    EXPECT_EQ(textOf(dlg, D::IDC_TIME_START), CString("0")) << c.t0;
    EXPECT_EQ(textOf(dlg, D::IDC_TIME_END), CString("19")) << c.t0;
    EXPECT_EQ(textOf(dlg, D::IDC_FREQ_START), CString("0")) << c.t0;
    EXPECT_EQ(textOf(dlg, D::IDC_FREQ_END), CString("7")) << c.t0;
    // "Get Active..." takes the selection as it is.
    clickButton(dlg, D::IDC_GET_ACTIVE);
    // In the first case the fields now read time 4 and last frequency 5, in the second time 2 and
    // last frequency 3, so the widening must not have altered the spectrum's selection.
    EXPECT_EQ(textOf(dlg, D::IDC_TIME_START), CString(std::to_string(c.t0).c_str()));
    EXPECT_EQ(textOf(dlg, D::IDC_FREQ_END), CString(std::to_string(c.f1).c_str()));
    clickButton(dlg, D::IDC_SELECT_ALL);
    EXPECT_EQ(textOf(dlg, D::IDC_TIME_END), CString("19"));
    EXPECT_EQ(textOf(dlg, D::IDC_FREQ_END), CString("7"));
  }
}

// The active spectrum exists in this data, so the first showing is silent; the missing one is
// reached by switching the kind to the third entry.
TEST(DlgSpctmVirtChnlSrc, WithoutATrialSpectrumThereIsNoData) {
  MessageBoxRecorder boxes;
  Data d;
  CMEGMakerVirtChnlSpctmqv maker;
  ASSERT_EQ(maker.showDlgCmpVirtSnsSpctm(&d.list, nullptr, nullptr), 1);
  EXPECT_EQ(boxes.count(), 0u);
  // The results spectrum does not exist.
  chooseItem(*maker.dialog, D::IDC_SPECTRUM_KIND, 2);
  EXPECT_EQ(maker.dialog->spectrumKind, 2);
  EXPECT_EQ(maker.showDlgCmpVirtSnsSpctm(nullptr, nullptr, nullptr), 1);
  // Choosing the kind and showing the dialog again must give one message between them, not one
  // each.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("No data for average!?"));
  // Start refuses too, and nothing runs.
  boxes.clear();
  clickButton(*maker.dialog, D::IDC_START);
  EXPECT_FALSE(maker.dialog->isRunning());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("No data for average!?"));
}

// Checks how the chosen entry maps to the trial mode and the marker, and that a dataset with one
// trial falls back to the current trial.
TEST(DlgSpctmVirtChnlSrc, TrialTriggerChoosesTheTrialMode) {
  // Entry 1 means all trials (mode 1), and entries from 2 on mean a marker (mode 2, marker index
  // entry - 2). With a single trial, entries 1 and 3 both return to entry 0 without a marker.
  struct Case {
    int trials;
    int index;
    int mode;
    int markerIndex;  // -1 none
    int shown;        // the selected entry afterwards
  } cases[] = {
      {3, 1, 1, -1, 1}, {3, 2, 2, 0, 2}, {3, 3, 2, 1, 3}, {3, 0, 0, -1, 0}, {1, 1, 0, -1, 0}, {1, 3, 0, -1, 0},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    Shown s(c.trials);
    D& dlg = s.dlg();
    chooseItem(dlg, D::IDC_TRIAL_TRIGGER, c.index);
    EXPECT_EQ(dlg.trialMode, c.mode) << c.trials << "/" << c.index;
    CMarkerDataqv* want = c.markerIndex >= 0 ? s.d.data->getTrigManager()->markerAt(c.markerIndex) : nullptr;
    EXPECT_EQ(dlg.marker, want) << c.trials << "/" << c.index;
    EXPECT_EQ(selectionOf(dlg, D::IDC_TRIAL_TRIGGER), c.shown) << c.trials << "/" << c.index;
  }
}

// Relies on the dialog's initial entries: x and z from -30 to 30 and y from 60 to 90 in steps of
// 10, which makes 7 * 4 * 7 = 196 points.
TEST(DlgSpctmVirtChnlSrc, GridAddsNamedSensorsAndMakesTheFirstCurrent) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  CVirtSnsPOXlistqv* list = s.d.sensors();
  // One point goes in first so that the grid starts at index 1; a current index wrongly reset to 0
  // would then be noticed.
  clickButton(dlg, D::IDC_POINT_ADD);
  ASSERT_EQ(list->GetSize(), 1);
  EXPECT_EQ(list->elementAt(0)->name, CString("VirtSrc"));
  EXPECT_EQ(list->current, 0);
  clickButton(dlg, D::IDC_GRID_ADD);
  ASSERT_EQ(list->GetSize(), 1 + 7 * 4 * 7);
  EXPECT_EQ(list->current, 1);
  const CVirtSnsParamqv* first = list->elementAt(1);
  EXPECT_EQ(first->name, CString("VirtSrc1"));
  EXPECT_EQ(first->location[0], -30);
  EXPECT_EQ(first->location[1], 60);
  EXPECT_EQ(first->location[2], -30);
  // z runs fastest, then y, then x.
  EXPECT_EQ(list->elementAt(2)->location[2], -20);
  // One run of z takes 7 slots, so y first changes 7 slots after the grid's start; x changes after
  // 4 * 7 = 28.
  EXPECT_EQ(list->elementAt(1 + 7)->location[1], 70);
  EXPECT_EQ(list->elementAt(1 + 28)->location[0], -20);
  const CVirtSnsParamqv* last = list->elementAt(196);
  EXPECT_EQ(last->name, CString("VirtSrc196"));
  EXPECT_EQ(last->location[0], 30);
  EXPECT_EQ(last->location[1], 90);
  EXPECT_EQ(last->location[2], 30);
  EXPECT_EQ(rowsOf(dlg, D::IDC_POSITIONS), 197);
  EXPECT_EQ(cellOf(dlg, D::IDC_POSITIONS, 196, 1), CString("VirtSrc196"));
  // Delete removes the current sensor, the first of the grid.
  clickButton(dlg, D::IDC_DELETE);
  ASSERT_EQ(list->GetSize(), 196);
  // The grid's first sensor is gone and the second has moved into its slot; names are not
  // renumbered.
  EXPECT_EQ(list->elementAt(1)->name, CString("VirtSrc2"));
  EXPECT_EQ(rowsOf(dlg, D::IDC_POSITIONS), 196);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

// The bounds not typed here keep their initial values. The cases cover a zero and a negative step,
// an end before the start, a grid past the limit, an infinite step and a coarse step that still
// fits.
TEST(DlgSpctmVirtChnlSrc, GridsThatAddNothingOrTooMuch) {
  struct Case {
    const char* step;
    const char* xEnd;
    INT64 added;
    bool message;
  } cases[] = {
      {"0", "30", 0, false},       {"-10", "30", 0, false},   {"10", "-40", 0, false},
      {"0.1", "30", 0, true},      {"inf", "30", 0, false},   {"30", "30", 3 * 2 * 3, false},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    Shown s;
    D& dlg = s.dlg();
    typeInto(dlg, D::IDC_GRID_STEP, c.step);
    typeInto(dlg, D::IDC_GRID_X_END, c.xEnd);
    // Drops messages that typing the entries may have raised, so that the count below belongs to
    // the click.
    boxes.clear();
    clickButton(dlg, D::IDC_GRID_ADD);
    EXPECT_EQ(s.d.sensors()->GetSize(), c.added) << c.step;
    // When nothing was added, the current index of the empty list must stay at -1.
    EXPECT_EQ(s.d.sensors()->current, c.added ? 0 : -1) << c.step;
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u) << c.step;
      EXPECT_EQ(boxes.last(), CString("The grid would hold 108721501 virtual sensors, more than 100000: please choose a "
                                      "larger resolution!"));
    } else if (std::string(c.step) != "inf") {
      // For the infinite step the number of messages is deliberately left open; just the unchanged
      // list is checked.
      EXPECT_EQ(boxes.count(), 0u) << c.step << ": " << boxes.last();
    }
  }
}

TEST(DlgSpctmVirtChnlSrc, GridAxisCountsDoNotDrift) {
  struct Case {
    double start, end, step;
    // 0 to 0.3 by 0.1 must keep its end although 3 * 0.1 rounds above 0.3, while 0 to 0.29 must
    // stop at 0.2 and give 3. Equal bounds give one point.
    double count;
  } cases[] = {{0, 0.3, 0.1, 4}, {0, 1, 0.1, 11}, {-30, 30, 10, 7}, {0, 0.29, 0.1, 3}, {5, 5, 1, 1}};
  for (const Case& c : cases) {
    // The y and z axes run from 0 to 0 and count one point each, so the product is the count of
    // the x axis.
    const vspositions::Grid g{c.start, c.end, 0, 0, 0, 0, c.step};
    EXPECT_EQ(vspositions::gridPointCount(g), c.count) << c.start << ".." << c.end << " step " << c.step;
  }
}

// The editor changes the dataset's own list, and the dialog must show the new name once the editor
// has closed.
TEST(DlgSpctmVirtChnlSrc, EditOpensThePositionEditorOnTheList) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  clickButton(dlg, D::IDC_POINT_ADD);
  // The script has to be set up before the click, because the editor is modal and the click
  // returns only after it has closed.
  DialogScript script;
  script.then([](CDialog& editor) {
    typeInto(editor, CDlgEditVcSrcLocat::IDC_VS_NAME, "Renamed");
    clickButton(editor, CDlgEditVcSrcLocat::IDC_VS_APPLY);
    clickButton(editor, IDOK);
  });
  clickButton(dlg, D::IDC_EDIT);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(s.d.sensors()->elementAt(0)->name, CString("Renamed"));
  EXPECT_EQ(cellOf(dlg, D::IDC_POSITIONS, 0, 1), CString("Renamed"));
}

// Goes through the three states in turn: no box, a box with a hidden window, and a box with a
// visible one. The message count carries over from state to state.
TEST(DlgSpctmVirtChnlSrc, SelectTakesTheBoxOfAVisibleSelectionWindow) {
  MessageBoxRecorder boxes;
  Data d;
  CMEGMakerVirtChnlSpctmqv maker;
  // No 3D selection: nothing happens.
  ASSERT_EQ(maker.showDlgCmpVirtSnsSpctm(&d.list, nullptr, nullptr), 1);
  D& dlg = *maker.dialog;
  clickButton(dlg, D::IDC_GRID_SELECT);
  EXPECT_EQ(textOf(dlg, D::IDC_GRID_X_START), CString("-30"));
  EXPECT_EQ(boxes.count(), 0u);
  // A selection whose window is hidden.
  C3DSelectqv box;
  // Location, size and resolution differ from axis to axis or from 1, so that swapped axes or a
  // forgotten scale would show in the bounds.
  box.m_nLocX = 10;
  box.m_nLocY = 20;
  box.m_nLocZ = 30;
  box.m_nSizeX = 4;
  box.m_nSizeY = 6;
  box.m_nSizeZ = 8;
  box.m_dResX = box.m_dResY = box.m_dResZ = 2.0;
  CDialog window(CDlgEditVcSrcLocat::IDD, nullptr);
  ASSERT_TRUE(window.Create(CDlgEditVcSrcLocat::IDD, nullptr));
  window.ShowWindow(SW_HIDE);
  // The null data set list must not stop the new box and window from reaching the dialog that is
  // already open.
  ASSERT_EQ(maker.showDlgCmpVirtSnsSpctm(nullptr, &box, &window), 1);
  clickButton(dlg, D::IDC_GRID_SELECT);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("The selection window is not visible!?"));
  EXPECT_EQ(textOf(dlg, D::IDC_GRID_X_START), CString("-30"));
  // Shown: the box's bounds in length units, the step as it was.
  window.ShowWindow(SW_SHOW);
  clickButton(dlg, D::IDC_GRID_SELECT);
  double xl, xh, yl, yh, zl, zh;
  box.getSelect8Pts4Draw(xl, xh, yl, yh, zl, zh);
  // Compared with the box's own answer first; the two literals below then pin the units: (10 - 4 /
  // 2) * 2 = 16 and (30 + 8 / 2) * 2 = 68.
  EXPECT_EQ(dlg.gridXStart, xl);
  EXPECT_EQ(dlg.gridXEnd, xh);
  EXPECT_EQ(dlg.gridYStart, yl);
  EXPECT_EQ(dlg.gridYEnd, yh);
  EXPECT_EQ(dlg.gridZStart, zl);
  EXPECT_EQ(dlg.gridZEnd, zh);
  EXPECT_EQ(xl, 16);
  EXPECT_EQ(zh, 68);
  EXPECT_EQ(textOf(dlg, D::IDC_GRID_STEP), CString("10"));
  // Still the one message from the hidden window: a successful read adds none.
  EXPECT_EQ(boxes.count(), 1u);
}

// While a run goes on only Stop is live; afterwards everything but Stop.
void expectRunning(D& dlg, bool running, const char* when) {
  // The casts give the list a single element type, since the identifiers come from different
  // declarations and a braced list in a range loop can't mix types.
  for (int id : {static_cast<int>(D::IDC_START), static_cast<int>(IDOK), static_cast<int>(D::IDC_TRIAL_TRIGGER),
                 static_cast<int>(D::IDC_SPECTRUM_KIND), static_cast<int>(D::IDC_GRID_ADD),
                 static_cast<int>(D::IDC_POINT_ADD), static_cast<int>(D::IDC_DELETE), static_cast<int>(D::IDC_EDIT),
                 static_cast<int>(D::IDC_GRID_SELECT), static_cast<int>(D::IDC_TIME_START),
                 static_cast<int>(D::IDC_POSITIONS)})
    EXPECT_EQ(dlg.GetDlgItem(id)->IsWindowEnabled() != 0, !running) << when << ": control " << id;
  EXPECT_EQ(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled() != 0, running) << when;
  EXPECT_EQ(dlg.idle, running ? 0 : 1) << when;
}

// Follows one run from the click to its end, then checks what the maker was given, that it worked
// on its own list, and that a second run starts afresh.
TEST(DlgSpctmVirtChnlSrc, StartRunsTheMakerOnACopyOfTheListAndSaysHowItEnded) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  clickButton(dlg, D::IDC_POINT_ADD);
  // Entry 2 is the first marker, so the maker must later hold mode 2 and marker 0.
  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 2);
  typeInto(dlg, D::IDC_TIME_START, "3");
  typeInto(dlg, D::IDC_TIME_END, "12");
  typeInto(dlg, D::IDC_FREQ_START, "1");
  typeInto(dlg, D::IDC_FREQ_END, "4");
  // The dataset asks for good trials, so a 0 in the maker proves that the value came from the
  // dialog.
  setChecked(dlg, D::IDC_GOOD_TRIAL, 0);
  boxes.clear();
  clickButton(dlg, D::IDC_START);
  // The end comes as a message, which has not been handled yet.
  expectRunning(dlg, true, "started");
  // Opening the dialog again meanwhile leaves the running maker's data alone.
  CArrayMEDataSetqv other;
  // Offers a different data set list during the run. The call still succeeds, but the dialog must
  // keep the list that the worker is using.
  ASSERT_EQ(s.maker.showDlgCmpVirtSnsSpctm(&other, nullptr, nullptr), 1);
  expectRunning(dlg, true, "shown again");
  EXPECT_EQ(dlg.dataSets, &s.d.list);
  clickButton(dlg, D::IDC_STOP);
  // The worker's end reaches the dialog through the message queue, so messages must be pumped
  // here; merely waiting would leave it in the running state.
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  expectRunning(dlg, false, "ended");

  CMEGMakerVirtChnlSpctmqv& m = s.maker;
  EXPECT_EQ(m.dataSets, &s.d.list);
  EXPECT_EQ(m.dataset, s.d.data);
  EXPECT_EQ(m.trialMode, 2);
  EXPECT_EQ(m.marker, s.d.data->getTrigManager()->markerAt(0));
  EXPECT_EQ(m.timeStart, 3);
  EXPECT_EQ(m.timeEnd, 12);
  EXPECT_EQ(m.freqStart, 1);
  EXPECT_EQ(m.freqEnd, 4);
  EXPECT_EQ(m.goodTrialsOnly, 0);
  EXPECT_EQ(m.goodSensorsOnly, 1);
  EXPECT_EQ(m.visibleSensorsOnly, 0);
  EXPECT_EQ(m.infoDialog, &dlg);
  ASSERT_NE(m.stopFlag, nullptr);
  EXPECT_EQ(m.stopFlag->load(), 1) << "Stop asks the running maker to stop";
  // The maker read a copy of the dataset's list: later edits do not reach it.
  ASSERT_NE(m.virtSnsList, nullptr);
  EXPECT_NE(m.virtSnsList, s.d.sensors());
  ASSERT_EQ(m.virtSnsList->GetSize(), 1);
  // A different list alone would not be enough: its records must be separate objects too, or an
  // edit in the dialog would change what the worker reads.
  EXPECT_NE(m.virtSnsList->elementAt(0), s.d.sensors()->elementAt(0));
  EXPECT_EQ(m.virtSnsList->elementAt(0)->name, CString("VirtSrc"));
  clickButton(dlg, D::IDC_POINT_ADD);
  EXPECT_EQ(s.d.sensors()->GetSize(), 2);
  EXPECT_EQ(m.virtSnsList->GetSize(), 1);

  // The in-memory trials have no sensors to compute lead fields for: the run failed, and the
  // caption says so rather than that it is done.
  EXPECT_EQ(captionOf(dlg), m.infoText);
  EXPECT_FALSE(m.infoText.IsEmpty());
  EXPECT_NE(captionOf(dlg), CString("Virtual channel computing is done!"));
  // Even a failed run must release the dataset for other processing and leave no virtual spectrum
  // behind on the trial.
  EXPECT_EQ(s.d.data->getProcessing(), 0);
  EXPECT_EQ(s.d.data->getMDTrial(0)->getFaceVirtChnlSpctmqv(0), nullptr);

  // A second run starts without reopening the dialog, with a fresh stop flag.
  clickButton(dlg, D::IDC_START);
  expectRunning(dlg, true, "second run");
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  expectRunning(dlg, false, "second run ended");
  // The first run left the flag at 1; were it reused, the second run would be told to stop from
  // the outset.
  EXPECT_EQ(m.stopFlag->load(), 0);
  // The copy is made anew for each start, so the point added after the first run is now included.
  EXPECT_EQ(m.virtSnsList->GetSize(), 2);
}

// The dialog stores a pointer to the chosen marker, which deleting the marker behind its back
// makes stale. Start has to look the marker up again before handing it to the worker.
TEST(DlgSpctmVirtChnlSrc, StartNeverHandsOverAMarkerDeletedMeanwhile) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  clickButton(dlg, D::IDC_POINT_ADD);
  // Entry 3 is the second and last marker, so removing it leaves the chosen entry past the end of
  // the list.
  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 3);
  ASSERT_EQ(dlg.marker, s.d.data->getTrigManager()->markerAt(1));
  s.d.data->getTrigManager()->deleteMegMarkerqv(1);
  ASSERT_EQ(s.d.data->getTrigManager()->getTotalMarkqv(), 1);
  clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  // The box lists the markers left, its choice clamped to the last of them.
  EXPECT_EQ(itemsOf(dlg, D::IDC_TRIAL_TRIGGER), (std::vector<CString>{"Current", "All Trials", "Stim1"}));
  EXPECT_EQ(s.maker.trialMode, 2);
  // Entry 3 is clamped to entry 2, which is marker 0; the mode stays at 2 because a marker is
  // still chosen.
  EXPECT_EQ(s.maker.marker, s.d.data->getTrigManager()->markerAt(0));
}

TEST(DlgSpctmVirtChnlSrc, StartWaitsForOtherProcessingOfTheDataset) {
  MessageBoxRecorder boxes;
  Shown s;
  D& dlg = s.dlg();
  clickButton(dlg, D::IDC_POINT_ADD);
  // Plays the part of another operation that holds the dataset.
  s.d.data->setProcessing(1);
  boxes.clear();
  clickButton(dlg, D::IDC_START);
  EXPECT_FALSE(dlg.isRunning());
  expectRunning(dlg, false, "refused");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Data Processing in progress...?!"));
  // The refusal comes before the maker is set up: it has not even been given the dialog to report
  // to.
  EXPECT_EQ(s.maker.infoDialog, nullptr);
  s.d.data->setProcessing(0);
}

// Destroying the maker in mid-run must stop and join its worker, or the thread would go on using a
// dataset and a dialog that are going away.
TEST(DlgSpctmVirtChnlSrc, ClosingTheFacadeDuringARunStopsAndWaitsForIt) {
  MessageBoxRecorder boxes;
  Data d;
  {
    // The inner block ends the maker's life while `d` still exists, so the dataset can be examined
    // afterwards.
    CMEGMakerVirtChnlSpctmqv maker;
    ASSERT_EQ(maker.showDlgCmpVirtSnsSpctm(&d.list, nullptr, nullptr), 1);
    clickButton(*maker.dialog, D::IDC_POINT_ADD);
    clickButton(*maker.dialog, D::IDC_START);
    EXPECT_TRUE(maker.dialog->isRunning());
  }
  // The worker has ended with the facade: the dataset is free again and nothing is pending.
  EXPECT_EQ(d.data->getProcessing(), 0);
  // The condition is never true, so messages are pumped for the full time; one still addressed to
  // the destroyed dialog would be delivered here.
  pumpUntil([] { return false; }, 50);
}

// The CTF test recording with an active spectrum of 20 time points by 3 frequencies in every
// channel of its trial: pseudo-random complex values, so that the cross-spectra have full rank.
struct Recording {
  // False when the recording can't be read as exactly one dataset, when it has no current trial,
  // or when a channel refuses its spectrum.
  bool open(const std::string& folder) {
    doc.SetPathName(dir.file("Session.meg"), false);
    CPtrArray datasets;
    CMEGReaderFaceqv reader;
    const std::string ds = folder + "/ctf/somMDYO-18av.ds";
    if (reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr) != 1 ||
        datasets.GetSize() != 1)
      return false;
    data = static_cast<CMEGDataqv*>(datasets[0]);
    list.addNewData(data);
    CMDTrialqv* trial = data->getTrialqv(-1);
    if (!trial) return false;
    CSpctmTrialqv* s = trial->getSpctmTrial(true, 0);
    s->setSpctmTimePtFreqPt(kTimes, kFreqs, 1);
    // The selection covers the whole spectrum, so the dialog starts with times 0..19 and
    // frequencies 0..2.
    s->setTrialSpctmSelectTime(0, kTimes - 1);
    s->setTrialSpctmSelectFreq(0, kFreqs - 1);
    s->m_analysisFlag[0] = 1;
    s->m_analysisFlag[1] = 0;
    s->m_goodTrialsOnly = 0;
    // A fixed seed gives the same values on every run. The generator is shared by the channels, so
    // each gets different numbers.
    std::mt19937 rng(11);
    std::normal_distribution<double> value(0.0, 1e-13);
    std::vector<double> re(kTimes * kFreqs), im(kTimes * kFreqs), mag(kTimes * kFreqs);
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      CSpctmChnlqv* sp = trial->getChannel(c)->getSpctmChnl(true, 0);
      for (size_t k = 0; k < re.size(); ++k) {
        re[k] = value(rng);
        im[k] = value(rng);
        mag[k] = std::hypot(re[k], im[k]);
      }
      if (!sp || !sp->addSpctmDataRIM1d(re.data(), im.data(), mag.data(), kTimes, kFreqs, 1, 1, 0)) return false;
    }
    return true;
  }
  // May be null: a trial has no such set until a run has attached one.
  CFaceVirtChnlSpctmqv* spectra() { return data->getTrialqv(-1)->getFaceVirtChnlSpctmqv(0); }
  static constexpr int kTimes = 20, kFreqs = 3;
  testsupport::TempDir dir;
  CDocument doc;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
};

// The dialog shown on the recording; the maker goes (joining its worker) before the data.
class DlgSpctmVirtChnlSrcRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = testDataDir();
    // Skipping in SetUp also skips the test body, so without recordings these tests count as
    // skipped, not failed.
    if (folder.empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set: no real recordings";
    ASSERT_TRUE(r.open(folder));
    ASSERT_EQ(maker.showDlgCmpVirtSnsSpctm(&r.list, nullptr, nullptr), 1);
  }
  MessageBoxRecorder boxes;
  Recording r;
  CMEGMakerVirtChnlSpctmqv maker;
};

// The success path on real sensor positions: one point, a window smaller than the spectrum, and
// one virtual spectrum of matching size on the trial.
TEST_F(DlgSpctmVirtChnlSrcRun, RunAppendsAVirtualSpectrumToTheTrial) {
  D& dlg = *maker.dialog;
  EXPECT_EQ(textOf(dlg, D::IDC_TIME_END), CString("19"));
  EXPECT_EQ(textOf(dlg, D::IDC_FREQ_END), CString("2"));
  // A point in the left temporal region of the CTF head frame (millimetres).
  typeInto(dlg, D::IDC_POINT_X, "0");
  typeInto(dlg, D::IDC_POINT_Y, "50");
  typeInto(dlg, D::IDC_POINT_Z, "40");
  clickButton(dlg, D::IDC_POINT_ADD);
  // Times 4..15 make 12 points. The last frequency stays at 2, so 1..2 makes 2 bands; these are
  // the sizes expected of the result.
  typeInto(dlg, D::IDC_TIME_START, "4");
  typeInto(dlg, D::IDC_TIME_END, "15");
  typeInto(dlg, D::IDC_FREQ_START, "1");
  clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 60000));
  // On a mismatch the maker's own message is printed, converted to UTF-8 for the test output.
  EXPECT_EQ(captionOf(dlg), CString("Virtual channel computing is done!")) << afx::utf16ToUtf8(
      std::u16string_view(maker.infoText.GetString(), static_cast<size_t>(maker.infoText.GetLength())));
  CFaceVirtChnlSpctmqv* set = r.spectra();
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->getTotalVirtChnlSpctm(), 1);
  const CVirtChnlSpctmqv* v = set->getVirtChnlSpctm(0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->displayName, CString("VirtSrc"));
  EXPECT_EQ(v->getNumTimePts(), 12);
  EXPECT_EQ(v->getNumFreqBands(), 2);
  EXPECT_EQ(r.data->getProcessing(), 0);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

// Stopping must end the run in the failed state, with the dataset released and the controls usable
// again.
TEST_F(DlgSpctmVirtChnlSrcRun, StopEndsARunAndAttachesNothing) {
  D& dlg = *maker.dialog;
  // 196 sensors: the lead fields alone take longer than the click.
  typeInto(dlg, D::IDC_GRID_Y_START, "-30");
  typeInto(dlg, D::IDC_GRID_Y_END, "0");
  typeInto(dlg, D::IDC_GRID_Z_START, "30");
  typeInto(dlg, D::IDC_GRID_Z_END, "90");
  clickButton(dlg, D::IDC_GRID_ADD);
  // x keeps its initial -30..30, so the grid has 7 * 4 * 7 points at step 10.
  ASSERT_EQ(r.data->getVirtSnsPOXlist4Wave(0)->GetSize(), 196);
  clickButton(dlg, D::IDC_START);
  clickButton(dlg, D::IDC_STOP);
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 60000));
  EXPECT_EQ(captionOf(dlg), CString("Computing virtual sensors stoped or failed!?"));
  CFaceVirtChnlSpctmqv* set = r.spectra();
  // Both a missing set and an empty one are accepted, since what matters is that no partial result
  // was attached.
  EXPECT_TRUE(set == nullptr || set->getTotalVirtChnlSpctm() == 0);
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_EQ(r.data->getProcessing(), 0);
}

// The positions list must stretch with the dialog and keep a margin of 10 at the right and bottom:
// 900 x 700 gives 890 and 690.
TEST(DlgSpctmVirtChnlSrc, ListFollowsTheDialogSize) {
  Shown s;
  D& dlg = s.dlg();
  resizeClient(dlg, 900, 700);
  CRect r;
  dlg.GetDlgItem(D::IDC_POSITIONS)->GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates, so the rectangle is converted before it is
  // compared with the client size.
  dlg.ScreenToClient(&r);
  EXPECT_EQ(r.right, 890);
  EXPECT_EQ(r.bottom, 690);
}

}  // namespace
