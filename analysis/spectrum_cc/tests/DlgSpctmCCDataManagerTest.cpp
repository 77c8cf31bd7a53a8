// The spectral cross-channel manager window: what its lists show for a trial's facade and what
// each command does to the data.
#include "analysis/spectrum_cc/DlgSpctmCCDataManager.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/tests/CxcFixtures.h"
#include "ui/DlgInputString.h"
#include "ui/DlgRichInfo.h"
#include "ui/RichInfo.h"

#include "afxui/Cursor.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/UserInput.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using D = CDlgSpctmCCDataManager;
using namespace testsupport;

// A facade with an active dataset of 2 x 3 records over 4 time and 3 frequency points (real and
// imaginary grids, no power/phase) and, when asked, a control dataset of the same size with 1
// time point whose selection lies past it.
void fillFacade(CMEGSpctmCCDataFaceqv& face, bool control) {
  // Class 0 is the active slot and class 1 the control; passing true creates the dataset when the
  // slot is empty.
  CSpctmTrlCCDataqv* a = face.getCCSpctmTrlData4Class(true, 0);
  cxctest::fill(*a, 2, 3, 4, 3, true, false);
  // The class list shows these codes as text: type 0 with mode 2 reads "CWT" and "Wave-Cross",
  // while the control's 1 and 1 read "GBT" and "Accumulate".
  a->spctmCmptType = 0;
  a->accumSpctm = 2;
  a->name = "Active";
  a->measureText = "Coherence";
  // The class list shows this delay as "3", so the fraction proves the column cuts off decimals
  // and does not round up to 4.
  a->causalityDelay = 3.7;
  // The begin points, t = 1 and f = 2, are the ones the index boxes and the record list show. The
  // wider time range lets tests tell a kept range from one collapsed to a single point.
  a->selTimeBegin = 1;
  a->selTimeEnd = 2;
  a->selFreqBegin = 2;
  a->selFreqEnd = 2;
  if (control) {
    CSpctmTrlCCDataqv* c = face.getCCSpctmTrlData4Class(true, 1);
    // The value depends only on frequency and kind, so any record and time gives the same number:
    // f = 1 is 0.5 in the real grid and 1.5 in the imaginary one.
    cxctest::fill(*c, 2, 3, 1, 3, true, false, [](INT64, INT64, INT64, INT64 f, int kind) { return 0.5 * f + kind; });
    c->spctmCmptType = 1;
    c->accumSpctm = 1;
    c->showFlag = false;
    c->name = "Control";
    c->measureText = "PLV";
    c->selTimeBegin = c->selTimeEnd = 2;  // past its only time point
  }
  face.currentClass = 0;
}

CString cell(D& d, int id, int row, int column) { return cellOf(d, id, row, column); }

// Compares the sizes and the three value grids only. Names, selections, current sensors and show
// flags are ignored, so a test that cares about those has to check them itself.
bool sameDataset(const CSpctmTrlCCDataqv& a, const CSpctmTrlCCDataqv& b) {
  if (a.actSnsCount != b.actSnsCount || a.cxcSnsCount != b.cxcSnsCount || a.trialSpctmTimePt != b.trialSpctmTimePt ||
      a.trialSpctmFreqPt != b.trialSpctmFreqPt)
    return false;
  for (INT64 r = 0; r < a.actSnsCount; ++r)
    for (INT64 c = 0; c < a.cxcSnsCount; ++c) {
      const CSpctmChnChnDataqv &x = a.spctmCC[r][c], &y = b.spctmCC[r][c];
      // Each record carries its own size, which can differ from the dataset's. It must match
      // before the grids are compared, because x's size is used to walk both buffers.
      if (x.timePt != y.timePt || x.freqPt != y.freqPt) return false;
      // Kind 0 is the real grid, 1 the imaginary and 2 the power/phase grid. The fixture has no
      // power/phase, so a pair of absent grids has to count as equal.
      for (int k = 0; k < 3; ++k)
        if (!cxctest::sameBuffer(x.buffer(k), y.buffer(k), x.timePt, x.freqPt)) return false;
    }
  return true;
}

// Sends the message directly, with the list as the window clicked. No mouse button is involved, so
// the list selection stays as the test set it beforehand.
void rightClickRecords(D& d) {
  d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.recordList.GetSafeHwnd()), MAKELPARAM(20, 30));
}

// Walks the window from opening to a class change: first the contents of both lists, then a new
// row, a new column, a refill by heading click, and last the control class with its unusable
// selection.
TEST(SpctmCCDataManager, ListsShowTheClassesAndTheRecordsOfTheCurrentRow) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, true);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  // The facade keeps the window in managerDlg. The assertion stops the test here because the next
  // line dereferences the pointer.
  ASSERT_NE(face.managerDlg, nullptr);
  D& d = *face.managerDlg;
  EXPECT_TRUE(d.IsWindowVisible());

  ASSERT_EQ(rowsOf(d, D::IDC_CLASSES), 2);
  // The two size columns mean different things: "2x3" is record rows by columns, "4x3" is time
  // points by frequency points.
  const char* const active[] = {"Active", "CWT", "Wave-Cross", "Coherence", "2x3", "4x3", "3"};
  const char* const control[] = {"Control", "GBT", "Accumulate", "PLV", "2x3", "1x3", "0"};
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(cell(d, D::IDC_CLASSES, 0, c), CString(active[c])) << c;
    EXPECT_EQ(cell(d, D::IDC_CLASSES, 1, c), CString(control[c])) << c;
  }
  EXPECT_EQ(d.classList.GetItemImage(0), 1);
  EXPECT_EQ(d.classList.GetItemImage(1), 0);  // not shown

  // Row 0 of the active dataset at t = 1, f = 2: 1000 r + 100 c + 10 t + f (+0.25 imaginary).
  ASSERT_EQ(rowsOf(d, D::IDC_RECORDS), 3);
  // The third record of row 0 is numbered from one, while its labels count from zero. Its real
  // value is 0 + 200 + 10 + 2 = 212, the imaginary one adds 0.25, and the missing power/phase grid
  // reads "None".
  const char* const record2[] = {"3", "C0", "xC2", "4", "3", "212.000000", "212.250000", "None"};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(cell(d, D::IDC_RECORDS, 2, c), CString(record2[c])) << c;
  // One entry per record row, pairing the row index with its sensor; the fixture has two rows.
  EXPECT_EQ(itemsOf(d, D::IDC_ROW), (std::vector<CString>{"0->0", "1->1"}));
  EXPECT_EQ(selectionOf(d, D::IDC_ROW), 0);
  EXPECT_EQ(textOf(d, D::IDC_TIME_INDEX), CString("1"));
  EXPECT_EQ(textOf(d, D::IDC_FREQ_INDEX), CString("2"));

  // Another row, then another record as current column.
  chooseItem(d, D::IDC_ROW, 1);
  EXPECT_EQ(face.trialData[0]->actSns, 1);
  EXPECT_EQ(cell(d, D::IDC_RECORDS, 0, 1), CString("C1"));
  // Row 1, column 0 at the unchanged selection t = 1, f = 2 gives 1000 + 0 + 10 + 2.
  EXPECT_EQ(cell(d, D::IDC_RECORDS, 0, 5), CString("1012.000000"));
  clickListRow(d, D::IDC_RECORDS, 2);
  // Clicking a record only moves the dataset's current column; the row chosen above stays.
  EXPECT_EQ(face.trialData[0]->cxcSns, 2);
  // A click on a column heading refills the record list with the present values.
  face.trialData[0]->spctmCC[1][0].buffer(0)[1][2] = -4.5;
  NMLISTVIEW click;
  click.hdr.hwndFrom = d.recordList.GetSafeHwnd();
  click.hdr.idFrom = D::IDC_RECORDS;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = 3;
  d.SendMessage(WM_NOTIFY, D::IDC_RECORDS, reinterpret_cast<LPARAM>(&click));
  // The new number was written straight into the grid, behind the window's back, so it can appear
  // here only because the heading click made the list read the data again.
  EXPECT_EQ(cell(d, D::IDC_RECORDS, 0, 5), CString("-4.500000"));

  // Choosing the control class shows it; a selection outside a record reads "None".
  clickListRow(d, D::IDC_CLASSES, 1);
  EXPECT_EQ(face.currentClass, 1);
  // The record list holds a pointer to the facade's own dataset, not a copy, so it has to follow
  // every change of class.
  EXPECT_EQ(d.recordList.dataSet, face.trialData[1]);
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Spectral CxC Manager-Control"));
  EXPECT_EQ(cell(d, D::IDC_RECORDS, 0, 5), CString("None"));
  // The stored begin is shown as it is, even though the control has only time point 0. Showing a
  // class does not clamp its selection.
  EXPECT_EQ(textOf(d, D::IDC_TIME_INDEX), CString("2"));
}


// Any change of a class row chooses the row's class, a row losing the selection too.
TEST(SpctmCCDataManager, AnyChangeOfAClassRowChoosesItsClass) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, true);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  ASSERT_EQ(face.currentClass, 0);
  NMLISTVIEW change{};
  change.hdr.hwndFrom = d.classList.GetSafeHwnd();
  change.hdr.idFrom = D::IDC_CLASSES;
  change.hdr.code = LVN_ITEMCHANGED;
  // The dataset remembers its row in the class list, which is how a row is matched to a class. The
  // number is meaningful only once the window has filled the list.
  change.iItem = face.trialData[1]->spctmTrlListID;
  change.uChanged = LVIF_STATE;
  // Old state selected and new state empty describes a row that is being deselected. A handler
  // that looked only for LVIS_SELECTED in the new state would ignore this message.
  change.uOldState = LVIS_SELECTED | LVIS_FOCUSED;
  change.uNewState = 0;
  d.SendMessage(WM_NOTIFY, D::IDC_CLASSES, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(face.currentClass, 1);
  EXPECT_EQ(d.recordList.dataSet, face.trialData[1]);
  // The control's begin point, 2, replaces the active dataset's 1, so the index boxes were
  // refilled along with the record list.
  EXPECT_EQ(textOf(d, D::IDC_TIME_INDEX), CString("2"));
}


// A command that cannot be chosen is reported with its id, but the test goes on, so a loop over
// several commands names each one that fails.
void menu(D& d, UINT id) { EXPECT_TRUE(afxui::input::chooseMenuCommand(d, id)) << id; }

// One Apply case: the texts typed into the two boxes, the selection stored beforehand and the
// selection expected afterwards. Bounds are inclusive, and each axis is handled on its own.
struct Selection {
  const char* time;
  const char* freq;
  INT64 t0, t1, f0, f1;  // stored selection before Apply (time 0-3, frequency 0-2)
  INT64 wantT0, wantT1, wantF0, wantF1;
};

TEST(SpctmCCDataManager, ApplyWritesTheIndicesIntoTheFirstDatasetsSelection) {
  // Only -1 means "keep the range"; other numbers collapse the axis to one point inside it. So -7
  // gives 0..0, 5 gives 3..3 on four time points, and "2" with "-1" narrows time to 2..2 while
  // frequency stays 0..2.
  const Selection cases[] = {
      {"-1", "-1", 1, 2, 0, 1, 1, 2, 0, 1},   // both -1: kept
      {"-1", "-1", -3, 9, 5, 7, 0, 3, 2, 2},  // both -1: clamped into the axes
      {"5", "1", 0, 0, 0, 0, 3, 3, 1, 1},     // past the last time point
      {"2", "-1", 0, 3, 0, 2, 2, 2, 0, 2},
      {"-7", "0", 0, 3, 1, 2, 0, 0, 0, 0},
  };
  for (const Selection& c : cases) {
    SCOPED_TRACE(std::string(c.time) + "," + c.freq);
    CMEGSpctmCCDataFaceqv face;
    fillFacade(face, true);
    ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
    D& d = *face.managerDlg;
    CSpctmTrlCCDataqv* a = face.trialData[0];
    // Written directly into the dataset, so the window does not know these values yet. Apply has
    // to read the stored range from the dataset when a box says -1.
    a->selTimeBegin = c.t0, a->selTimeEnd = c.t1, a->selFreqBegin = c.f0, a->selFreqEnd = c.f1;
    // Apply always works on the first class that holds a dataset, whatever the class list chose.
    clickListRow(d, D::IDC_CLASSES, 1);
    // Makes sure the control really is current; otherwise finding class 0 after Apply would prove
    // nothing.
    ASSERT_EQ(face.currentClass, 1);
    // Typing comes after the class click because choosing a class refills both index boxes and
    // would overwrite the text.
    typeInto(d, D::IDC_TIME_INDEX, c.time);
    typeInto(d, D::IDC_FREQ_INDEX, c.freq);
    clickButton(d, D::IDC_APPLY);
    EXPECT_EQ(face.currentClass, 0);
    EXPECT_EQ(d.recordList.dataSet, a);
    EXPECT_EQ(a->selTimeBegin, c.wantT0);
    EXPECT_EQ(a->selTimeEnd, c.wantT1);
    EXPECT_EQ(a->selFreqBegin, c.wantF0);
    EXPECT_EQ(a->selFreqEnd, c.wantF1);
    // The control's selection still lies past its single time point: Apply neither writes to nor
    // clamps the other datasets.
    EXPECT_EQ(face.trialData[1]->selTimeBegin, 2);
  }
}

TEST(SpctmCCDataManager, NotAnIntegerIsReportedAndThePreviousIndexKept) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, false);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  MessageBoxRecorder boxes;
  // A valid Apply comes first so that the stored index is 3, which differs from the fixture's 1.
  // The final check can then tell the previous index from the initial one.
  typeInto(d, D::IDC_TIME_INDEX, "3");
  typeInto(d, D::IDC_FREQ_INDEX, "1");
  clickButton(d, D::IDC_APPLY);
  typeInto(d, D::IDC_TIME_INDEX, "two");
  typeInto(d, D::IDC_FREQ_INDEX, "0");
  clickButton(d, D::IDC_APPLY);
  EXPECT_GE(boxes.count(), 1u);
  // "two" was reported and the 3 from the first Apply survived; it was not replaced by 0, as a
  // plain text-to-number conversion would do.
  EXPECT_EQ(face.trialData[0]->selTimeBegin, 3);
}

// The next window has the same width as the old one and starts again at 0 when the old one already
// reaches the end of the axis.
TEST(SpctmCCDataManager, NextWindowsWrapAndUpdateTheIndices) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, false);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  CSpctmTrlCCDataqv* a = face.trialData[0];
  // Two points wide, 2..3 on an axis of four, so the next window wraps to 0..1. The time box still
  // shows 1 here, which means the button must work from the dataset and not from the box.
  a->selTimeBegin = 2, a->selTimeEnd = 3;  // ends at the last time point
  clickButton(d, D::IDC_NEXT_TIME);
  EXPECT_EQ(a->selTimeBegin, 0);
  EXPECT_EQ(a->selTimeEnd, 1);
  EXPECT_EQ(textOf(d, D::IDC_TIME_INDEX), CString("0"));
  // Record (0, 1) at t = 0 and the still selected f = 2: 100 + 0 + 2.
  EXPECT_EQ(cell(d, D::IDC_RECORDS, 1, 5), CString("102.000000"));
  clickButton(d, D::IDC_NEXT_FREQ);  // the single frequency 2, the last one
  EXPECT_EQ(a->selFreqBegin, 0);
  EXPECT_EQ(a->selFreqEnd, 0);
  EXPECT_EQ(textOf(d, D::IDC_FREQ_INDEX), CString("0"));
  // The imaginary column of the same record, now at t = 0 and f = 0: 100 + 0.25.
  EXPECT_EQ(cell(d, D::IDC_RECORDS, 1, 6), CString("100.250000"));
}

// Each transform command against the same operation of the facade on a twin.
TEST(SpctmCCDataManager, TransformsWorkOnEveryClassDataset) {
  // Pairs a menu command with the facade call it should amount to. The test checks that the
  // command is routed to the right call with the right argument, not the arithmetic behind it.
  struct Case {
    UINT id;
    std::function<void(CMEGSpctmCCDataFaceqv&)> direct;
  };
  const Case cases[] = {
      {D::IDM_MAGNITUDE, [](CMEGSpctmCCDataFaceqv& f) { f.computeMagnitude(0); }},
      {D::IDM_PHASE, [](CMEGSpctmCCDataFaceqv& f) { f.computePhase(); }},
      {D::IDM_MAGNITUDE_RS, [](CMEGSpctmCCDataFaceqv& f) { f.computeMagnitude(1); }},
      {D::IDM_MAGNITUDE_IS, [](CMEGSpctmCCDataFaceqv& f) { f.computeMagnitude(2); }},
      {D::IDM_ZERO_DIAGONAL, [](CMEGSpctmCCDataFaceqv& f) { f.zeroDiagonal(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Both facades are filled by the same deterministic fixture, so they start out equal and
    // differ afterwards only if the command and the direct call differ.
    CMEGSpctmCCDataFaceqv face, twin;
    fillFacade(face, true);
    fillFacade(twin, true);
    ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
    menu(*face.managerDlg, c.id);
    c.direct(twin);
    // Both classes are compared although the active one is current, because a transform has to
    // reach every dataset and not just the one on display.
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(sameDataset(*face.trialData[k], *twin.trialData[k])) << k;
    // The record list shows the new values.
    CString want;
    // Record (0, 1) at the fixture's selection t = 1, f = 2. It is read after the command, so the
    // expected text comes from the transformed grid.
    double** grid = face.trialData[0]->spctmCC[0][1].buffer(0);
    want.Format("%f", grid[1][2]);
    EXPECT_EQ(cell(*face.managerDlg, D::IDC_RECORDS, 1, 5), want);
  }
}

TEST(SpctmCCDataManager, ZipsReduceTheCurrentClassAndSelectTheFirstPoint) {
  // The direct call takes a single dataset here, unlike the transforms, because a zip changes only
  // the current class. T and F are the sizes expected afterwards, starting from 4 x 3.
  struct Case {
    UINT id;
    std::function<void(CSpctmTrlCCDataqv&)> direct;
    INT64 T, F;
  };
  const Case cases[] = {
      {D::IDM_ZIP_TIME, [](CSpctmTrlCCDataqv& d) { d.accumulateTime1(); }, 1, 3},
      {D::IDM_ZIP_FREQ, [](CSpctmTrlCCDataqv& d) { d.accumulateFreq1(); }, 4, 1},
      {D::IDM_ZIP_TIME_FREQ, [](CSpctmTrlCCDataqv& d) { d.accumulateTimeFreq1(); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CMEGSpctmCCDataFaceqv face, twin;
    fillFacade(face, true);
    fillFacade(twin, true);
    ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
    D& d = *face.managerDlg;
    menu(d, c.id);
    c.direct(*twin.trialData[0]);
    CSpctmTrlCCDataqv* a = face.trialData[0];
    EXPECT_EQ(a->trialSpctmTimePt, c.T);
    EXPECT_EQ(a->trialSpctmFreqPt, c.F);
    EXPECT_TRUE(sameDataset(*a, *twin.trialData[0]));
    EXPECT_TRUE(sameDataset(*face.trialData[1], *twin.trialData[1]));  // the control is untouched
    // The fixture's time selection 1..2 would lie outside an axis of one point, so the zip has to
    // move it to 0. An axis that was not reduced keeps its selection and is not checked.
    if (c.T == 1) {
      EXPECT_EQ(a->selTimeBegin, 0);
      EXPECT_EQ(a->selTimeEnd, 0);
      EXPECT_EQ(textOf(d, D::IDC_TIME_INDEX), CString("0"));
    }
    if (c.F == 1) {
      EXPECT_EQ(a->selFreqBegin, 0);
      EXPECT_EQ(a->selFreqEnd, 0);
      EXPECT_EQ(textOf(d, D::IDC_FREQ_INDEX), CString("0"));
    }
    // The record list is refreshed by the zip itself, whereas the class list below needs the
    // Update button.
    EXPECT_EQ(cell(d, D::IDC_RECORDS, 0, 3), CString(std::to_string(c.T).c_str()));
    // The class list keeps the old counts until it is refilled.
    EXPECT_EQ(cell(d, D::IDC_CLASSES, 0, 5), CString("4x3"));
    clickButton(d, D::IDC_UPDATE);
    EXPECT_EQ(cell(d, D::IDC_CLASSES, 0, 5), CString((std::to_string(c.T) + "x" + std::to_string(c.F)).c_str()));
  }
  // The button does what Zip Time does.
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, false);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  // The button carries the menu command's id, so both ways in reach the same handler.
  clickButton(*face.managerDlg, D::IDM_ZIP_TIME);
  EXPECT_EQ(face.trialData[0]->trialSpctmTimePt, 1);
}

TEST(SpctmCCDataManager, ActiveControlOperationUsesTheChosenOperator) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, true);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  EXPECT_EQ(itemsOf(d, D::IDC_OPERATOR), (std::vector<CString>{"A-C", "A+C", "A*C", "A/C"}));
  chooseItem(d, D::IDC_OPERATOR, 1);
  // Choosing an entry stores its index in the facade at once; the button pressed next only starts
  // the operation.
  EXPECT_EQ(face.operatorAC, 1);
  clickButton(d, D::IDC_ACT_CTL);
  // The result goes into slot 2, leaving the active and control datasets in place. The control has
  // one time point, so its slice is applied at every time of the active dataset.
  ASSERT_NE(face.trialData[2], nullptr);
  EXPECT_EQ(rowsOf(d, D::IDC_CLASSES), 3);
  // A + C at record (1, 2), t = 3, f = 1: 1000 + 200 + 30 + 1 and 0.5.
  EXPECT_DOUBLE_EQ(face.trialData[2]->spctmCC[1][2].buffer(0)[3][1], 1231.5);
  // Without a control dataset the operation refuses and adds nothing.
  CMEGSpctmCCDataFaceqv lone;
  fillFacade(lone, false);
  ASSERT_EQ(lone.showDlgSpctmCohManager(nullptr), 1);
  // Catches the refusal message, so the test can read its text without a real box waiting for an
  // answer.
  MessageBoxRecorder boxes;
  clickButton(*lone.managerDlg, D::IDC_ACT_CTL);
  EXPECT_EQ(lone.trialData[2], nullptr);
  EXPECT_EQ(boxes.last(), CString("This operation requires  both Active and Control datasets!"));
}

TEST(SpctmCCDataManager, DeleteShowsTheNextDatasetAndTheLastLeavesNothing) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, true);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  MessageBoxRecorder boxes;
  clickButton(d, D::IDC_DELETE);
  EXPECT_EQ(face.trialData[0], nullptr);
  // The facade moves on to the next filled slot by itself, and the window has to follow it: record
  // list, class list and index boxes all show the control now.
  EXPECT_EQ(face.currentClass, 1);
  EXPECT_EQ(d.recordList.dataSet, face.trialData[1]);
  EXPECT_EQ(rowsOf(d, D::IDC_CLASSES), 1);
  EXPECT_EQ(cell(d, D::IDC_CLASSES, 0, 0), CString("Control"));
  EXPECT_EQ(textOf(d, D::IDC_TIME_INDEX), CString("2"));
  clickButton(d, D::IDC_DELETE);
  EXPECT_EQ(face.getTotalSpctmDataSets(), 0);
  // With no dataset left there is no current class, marked by -1. The window must cope with this
  // state, so its lists and the row box are emptied.
  EXPECT_EQ(face.currentClass, -1);
  EXPECT_EQ(rowsOf(d, D::IDC_CLASSES), 0);
  EXPECT_EQ(rowsOf(d, D::IDC_RECORDS), 0);
  EXPECT_TRUE(itemsOf(d, D::IDC_ROW).empty());
  EXPECT_EQ(boxes.count(), 0u);  // no question
}

// An empty facade: empty lists, and no command changes anything or opens anything.
TEST(SpctmCCDataManager, EmptyFacadeCommandsDoNothing) {
  CMEGSpctmCCDataFaceqv face;
  // A new facade starts with class 0 as current even when it is empty, so -1 is set by hand to get
  // the state left by deleting the last dataset.
  face.currentClass = -1;
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  MessageBoxRecorder boxes;
  DialogScript none;  // a modal dialog here fails the test
  // Would answer a popup with no choice. It is here mainly to record whether one opens at all.
  MenuAnswer popup(0);
  EXPECT_EQ(rowsOf(d, D::IDC_CLASSES), 0);
  EXPECT_EQ(rowsOf(d, D::IDC_RECORDS), 0);
  EXPECT_TRUE(itemsOf(d, D::IDC_ROW).empty());
  // The active-control button is left out on purpose: without both datasets it shows a message,
  // which would break the check below that no box appeared.
  for (UINT id : {D::IDC_APPLY, D::IDC_UPDATE, D::IDC_DELETE, D::IDC_NEXT_TIME, D::IDC_NEXT_FREQ})
    clickButton(d, id);
  for (UINT id : {D::IDM_SET_NAME, D::IDM_ZIP_TIME, D::IDM_ZIP_FREQ, D::IDM_ZIP_TIME_FREQ, D::IDM_MAGNITUDE,
                  D::IDM_PHASE, D::IDM_MAGNITUDE_RS, D::IDM_MAGNITUDE_IS, D::IDM_ZERO_DIAGONAL, D::IDM_STATISTIC_F,
                  D::IDM_STATISTIC_T})
    menu(d, id);
  rightClickRecords(d);
  EXPECT_TRUE(popup.shown.empty());
  EXPECT_EQ(face.getTotalSpctmDataSets(), 0);
  EXPECT_EQ(face.currentClass, -1);
  EXPECT_EQ(rowsOf(d, D::IDC_CLASSES), 0);
  EXPECT_EQ(none.runs(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SpctmCCDataManager, SetNameRenamesTheCurrentClassDataset) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, true);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  clickListRow(d, D::IDC_CLASSES, 1);
  // Each scripted step handles one modal dialog, in the order they open. The steps must be in
  // place before the menu command, because that call does not return until its dialog is closed.
  DialogScript script;
  CString offered;
  script.then([&](CDialog& input) {
    // The box is read before typing, so this captures the current name the dialog starts with.
    offered = textOf(input, IDC_INPUT_STRING);
    typeInto(input, IDC_INPUT_STRING, "Baseline");
    clickButton(input, IDOK);
  });
  script.then([](CDialog& input) { afxui::input::pressEscape(input); });
  menu(d, D::IDM_SET_NAME);
  EXPECT_EQ(offered, CString("Control"));
  EXPECT_EQ(face.trialData[1]->name, CString("Baseline"));
  EXPECT_EQ(cell(d, D::IDC_CLASSES, 1, 0), CString("Baseline"));
  menu(d, D::IDM_SET_NAME);  // cancelled: unchanged
  EXPECT_EQ(face.trialData[1]->name, CString("Baseline"));
  // Both steps were used, so the second command did open a dialog and the name survived because of
  // Escape.
  EXPECT_EQ(script.runs(), 2);
}

TEST(SpctmCCDataManager, StatisticsGoToTheResultWindow) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, false);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  CRichInfoqv& info = spctmCCResultWindow();
  // The result window is obtained from a function and not from this facade, and text from other
  // tests may still be in it. It is emptied so that the exact comparison below holds.
  info.cleanInfo();
  CSpctmTrlCCDataqv* a = face.trialData[0];
  clickButton(d, D::IDM_STATISTIC_F);
  // Built from the dataset's own statistics, so the test pins the layout and the order of
  // sections. The power/phase section is expected even though the fixture has no such grid.
  const CString f = CString("Name         Freq         Minimum      Mean         Maximum      Absolute-Sum    RMS-Sum \n") +
                    "\n***Real***\n" + a->getStatisticsFx(0) + "\n***Imaginary***\n" + a->getStatisticsFx(1) +
                    "\n***Power/Phase***\n" + a->getStatisticsFx(2);
  EXPECT_EQ(info.getInfo(), f);
  menu(d, D::IDM_STATISTIC_T);
  const CString t = CString("Name         Time         Minimum      Mean         Maximum      Absolute-Sum    RMS-Sum \n") +
                    "\n***Real***\n" + a->getStatisticsTx(0) + "\n***Imaginary***\n" + a->getStatisticsTx(1) +
                    "\n***Power/Phase***\n" + a->getStatisticsTx(2);
  // The second report is appended to the first, so a user can collect several before clearing.
  EXPECT_EQ(info.getInfo(), f + t);
  CString heading;
  ASSERT_NE(info.window(), nullptr);
  info.window()->GetWindowText(heading);
  EXPECT_EQ(heading, CString("Active"));
}

// "Show" and "Hide" are the same command: both set the flag of the selected records, and
// neither clears it.
TEST(SpctmCCDataManager, PopupShowAndHideBothSetTheSelectedRecords) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, false);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  CSpctmChnChnDataqv* row = face.trialData[0]->spctmCC[0];
  // Selects exactly the given list rows; index -1 applies the clearing to every row first. This is
  // the list's highlight, which is separate from the record's own "selected" flag that the
  // commands set.
  auto pick = [&](std::initializer_list<int> items) {
    d.recordList.SetItemState(-1, 0, LVIS_SELECTED);
    for (int i : items) d.recordList.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  };
  // Only record 1 starts flagged. The flags are written directly, so the list has to be refilled
  // for its images to agree with them.
  for (int k = 0; k < 3; ++k) row[k].selected = k == 1;
  d.recordList.refillItems();
  {
    MenuAnswer answer(D::IDM_POPUP_HIDE);
    // One unflagged and one flagged record: after "Hide" the first must become set and the second
    // must stay set.
    pick({0, 1});
    rightClickRecords(d);
    ASSERT_EQ(answer.shown.size(), 1u);
    ASSERT_EQ(answer.shown[0].entries.size(), 3u);
    EXPECT_EQ(answer.shown[0].entries[2].text, CString("Hide"));
  }
  EXPECT_TRUE(row[0].selected);
  EXPECT_TRUE(row[1].selected);
  EXPECT_FALSE(row[2].selected);
  EXPECT_EQ(d.recordList.GetItemImage(0), 1);
  EXPECT_EQ(d.recordList.GetItemImage(2), 0);
  {
    MenuAnswer answer(D::IDM_POPUP_SHOW);
    // Only record 2 is picked, so record 0 keeping its flag afterwards shows that the command
    // leaves unpicked records alone.
    pick({2});
    rightClickRecords(d);
  }
  EXPECT_TRUE(row[0].selected);
  EXPECT_TRUE(row[2].selected);
  EXPECT_EQ(d.recordList.GetItemImage(2), 1);
  {
    MenuAnswer answer(D::IDM_POPUP_EDIT);
    // Cleared first, because a flag that was already set could not reveal whether Edit sets it
    // too.
    row[1].selected = false;
    pick({1});
    rightClickRecords(d);
  }
  EXPECT_FALSE(row[1].selected);
}

// A dataset the facade deletes by other means (a load, a new run) is never used by the window.
TEST(SpctmCCDataManager, DatasetDeletedElsewhereIsDropped) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, true);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  spctmCCResultWindow().cleanInfo();
  // Called on the facade, not through the window's Delete command, so the window gets no chance to
  // refresh itself before the next clicks.
  face.deleteSpctmTrlData(0);
  for (UINT id : {D::IDC_NEXT_TIME, D::IDC_NEXT_FREQ, D::IDC_UPDATE}) clickButton(d, id);
  menu(d, D::IDM_STATISTIC_F);
  chooseItem(d, D::IDC_ROW, 1);
  // The facade still holds the control, but the window does not switch to it on its own; it stays
  // empty until it is opened again.
  EXPECT_EQ(d.recordList.dataSet, nullptr);
  EXPECT_EQ(rowsOf(d, D::IDC_RECORDS), 0);
  EXPECT_TRUE(spctmCCResultWindow().getInfo().IsEmpty());
  EXPECT_EQ(rowsOf(d, D::IDC_CLASSES), 1);
  // Opening again shows the current class.
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  EXPECT_EQ(d.recordList.dataSet, face.trialData[1]);
  EXPECT_EQ(rowsOf(d, D::IDC_RECORDS), 3);
}

TEST(SpctmCCDataManager, ExitHidesAndTheNextOpenShowsTheSameWindow) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, false);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D* first = face.managerDlg;
  // Leaving by IDOK or by Escape only hides the window. It is not destroyed, so the pointer taken
  // above stays usable and the next open shows the same object.
  menu(*first, IDOK);
  EXPECT_FALSE(first->IsWindowVisible());
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  EXPECT_EQ(face.managerDlg, first);
  EXPECT_TRUE(first->IsWindowVisible());
  afxui::input::pressEscape(*first);
  EXPECT_FALSE(first->IsWindowVisible());
}

// The bar moves both lists, keeps each 30 pixels wide, and shows the manager's own splitter
// cursor while the pointer is over it or drags it.
TEST(SpctmCCDataManager, SplitterMovesBothListsAndKeepsThemThirtyPixelsWide) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, false);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  // A fixed client size makes the layout predictable: edges at 490 and 890 in a 900 x 500 area
  // mean a margin of 10 pixels.
  resizeClient(d, 900, 500);
  CRect a, b;
  d.classList.GetWindowRect(&a);
  d.ScreenToClient(&a);
  d.recordList.GetWindowRect(&b);
  d.ScreenToClient(&b);
  EXPECT_EQ(a.bottom, 490);
  EXPECT_EQ(b.bottom, 490);
  EXPECT_EQ(b.right, 890);
  // Returns a child's position in the dialog's client coordinates, the same system the mouse
  // messages below use.
  auto rect = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    d.ScreenToClient(&r);
    return r;
  };
  const CRect bar = rect(d.splitter);
  EXPECT_EQ(bar.bottom, 490);
  // The messages go to the dialog itself, which does its own hit test against the bar and drags it
  // while holding the mouse capture.
  auto send = [&](UINT message, CPoint at) { d.SendMessage(message, MK_LBUTTON, MAKELPARAM(at.x, at.y)); };
  CPoint p = bar.CenterPoint();
  send(WM_LBUTTONDOWN, p);
  EXPECT_TRUE(d.splitterActive);
  d.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(d.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  ASSERT_NE(afxui::cursorOf(d), nullptr);
  EXPECT_EQ(afxui::cursorId(afxui::cursorOf(d)), static_cast<UINT>(D::IDC_SPLIT_CURSOR));
  send(WM_MOUSEMOVE, CPoint(p.x + 40, p.y));
  send(WM_LBUTTONUP, CPoint(p.x + 40, p.y));
  EXPECT_FALSE(d.splitterActive);
  // The button release must give the capture back, or later mouse input would keep going to the
  // dialog.
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_EQ(rect(d.classList).right, a.right + 40);
  EXPECT_EQ(rect(d.recordList).left, b.left + 40);
  EXPECT_EQ(rect(d.splitter).left, bar.left + 40);
  // A drag that would leave the record list narrower than 30 pixels moves nothing.
  p = rect(d.splitter).CenterPoint();
  send(WM_LBUTTONDOWN, p);
  // Far beyond the 900-pixel client area, which would give the record list a negative width.
  send(WM_MOUSEMOVE, CPoint(p.x + 2000, p.y));
  send(WM_LBUTTONUP, CPoint(p.x + 2000, p.y));
  // Still the place reached by the first drag: a move that goes too far is dropped whole and not
  // cut back to the nearest allowed position.
  EXPECT_EQ(rect(d.recordList).left, b.left + 40);
  EXPECT_EQ(rect(d.classList).right, a.right + 40);
}

// While a worker fills the datasets every command that reads or changes them is refused.
TEST(SpctmCCDataManager, CommandsAreRefusedWhileAWorkerFillsTheDatasets) {
  CMEGSpctmCCDataFaceqv face, twin;
  fillFacade(face, true);
  fillFacade(twin, true);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  D& d = *face.managerDlg;
  bool busy = true;
  // The callback reads the local flag by reference, so changing the flag later takes effect
  // without touching the window again.
  d.isBusy = [&busy] { return busy; };
  MessageBoxRecorder boxes;
  DialogScript none;
  for (UINT id : {D::IDC_APPLY, D::IDC_UPDATE, D::IDC_DELETE, D::IDC_ACT_CTL, D::IDC_NEXT_TIME, D::IDC_NEXT_FREQ})
    clickButton(d, id);
  for (UINT id : {D::IDM_SET_NAME, D::IDM_ZIP_TIME, D::IDM_ZIP_FREQ, D::IDM_ZIP_TIME_FREQ, D::IDM_MAGNITUDE,
                  D::IDM_PHASE, D::IDM_MAGNITUDE_RS, D::IDM_MAGNITUDE_IS, D::IDM_ZERO_DIAGONAL, D::IDM_STATISTIC_T})
    menu(d, id);
  // A click on a list row says so once, though the row left and the row chosen both change.
  clickListRow(d, D::IDC_CLASSES, 1);
  // Six buttons and ten menu commands give 16 messages, and the single row click adds one.
  EXPECT_EQ(boxes.count(), 17u);
  clickListRow(d, D::IDC_RECORDS, 1);
  EXPECT_EQ(boxes.count(), 18u);
  clickListRow(d, D::IDC_RECORDS, 2);
  EXPECT_EQ(boxes.count(), 19u);
  chooseItem(d, D::IDC_ROW, 1);
  EXPECT_EQ(boxes.count(), 20u);
  EXPECT_EQ(boxes.last(), CString("MEG data processing in progress..."));
  EXPECT_EQ(none.runs(), 0);
  // The refused row click must not have changed the class, although the list itself saw a new row
  // being chosen.
  EXPECT_EQ(face.currentClass, 0);
  EXPECT_EQ(face.trialData[2], nullptr);
  for (int k = 0; k < 2; ++k) {
    ASSERT_NE(face.trialData[k], nullptr);
    EXPECT_TRUE(sameDataset(*face.trialData[k], *twin.trialData[k])) << k;
    EXPECT_EQ(face.trialData[k]->selTimeBegin, twin.trialData[k]->selTimeBegin);
    EXPECT_EQ(face.trialData[k]->actSns, 0);
    EXPECT_EQ(face.trialData[k]->cxcSns, twin.trialData[k]->cxcSns);
  }
  busy = false;
  // The same window accepts commands again as soon as the flag drops, so a refusal leaves no
  // lasting state behind.
  clickButton(d, D::IDC_DELETE);
  EXPECT_EQ(face.trialData[0], nullptr);
}

}  // namespace
