// The spectral cross-channel manager window: what its lists show for a trial's facade and what
// each command does to the data.
#include "analysis/spectrum_cc/DlgSpctmCCDataManager.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/tests/CxcFixtures.h"
#include "ui/DlgInputString.h"
#include "ui/RichInfo.h"

#include "afxui/Menu.h"
#include "afxui/UserInput.h"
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
  CSpctmTrlCCDataqv* a = face.getCCSpctmTrlData4Class(true, 0);
  cxctest::fill(*a, 2, 3, 4, 3, true, false);
  a->spctmCmptType = 0;
  a->accumSpctm = 2;
  a->name = "Active";
  a->measureText = "Coherence";
  a->causalityDelay = 3.7;
  a->selTimeBegin = 1;
  a->selTimeEnd = 2;
  a->selFreqBegin = 2;
  a->selFreqEnd = 2;
  if (control) {
    CSpctmTrlCCDataqv* c = face.getCCSpctmTrlData4Class(true, 1);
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

bool sameDataset(const CSpctmTrlCCDataqv& a, const CSpctmTrlCCDataqv& b) {
  if (a.actSnsCount != b.actSnsCount || a.cxcSnsCount != b.cxcSnsCount || a.trialSpctmTimePt != b.trialSpctmTimePt ||
      a.trialSpctmFreqPt != b.trialSpctmFreqPt)
    return false;
  for (INT64 r = 0; r < a.actSnsCount; ++r)
    for (INT64 c = 0; c < a.cxcSnsCount; ++c) {
      const CSpctmChnChnDataqv &x = a.spctmCC[r][c], &y = b.spctmCC[r][c];
      if (x.timePt != y.timePt || x.freqPt != y.freqPt) return false;
      for (int k = 0; k < 3; ++k)
        if (!cxctest::sameBuffer(x.buffer(k), y.buffer(k), x.timePt, x.freqPt)) return false;
    }
  return true;
}

// Answers the next tracked pop-up menu with a command (0: dismissed) and keeps what it showed.
struct MenuAnswer {
  UINT choice;
  std::vector<afxui::PopupMenuRequest> shown;
  afxui::PopupMenuHandler previous;
  explicit MenuAnswer(UINT c) : choice(c) {
    previous = afxui::setPopupMenuHandler([this](const afxui::PopupMenuRequest& r) {
      shown.push_back(r);
      return choice;
    });
  }
  ~MenuAnswer() { afxui::setPopupMenuHandler(previous); }
};

void rightClickRecords(D& d) {
  d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.recordList.GetSafeHwnd()), MAKELPARAM(20, 30));
}

TEST(SpctmCCDataManager, ListsShowTheClassesAndTheRecordsOfTheCurrentRow) {
  CMEGSpctmCCDataFaceqv face;
  fillFacade(face, true);
  ASSERT_EQ(face.showDlgSpctmCohManager(nullptr), 1);
  ASSERT_NE(face.managerDlg, nullptr);
  D& d = *face.managerDlg;
  EXPECT_TRUE(d.IsWindowVisible());

  ASSERT_EQ(rowsOf(d, D::IDC_CLASSES), 2);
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
  const char* const record2[] = {"3", "C0", "xC2", "4", "3", "212.000000", "212.250000", "None"};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(cell(d, D::IDC_RECORDS, 2, c), CString(record2[c])) << c;
  EXPECT_EQ(itemsOf(d, D::IDC_ROW), (std::vector<CString>{"0->0", "1->1"}));
  EXPECT_EQ(selectionOf(d, D::IDC_ROW), 0);
  EXPECT_EQ(textOf(d, D::IDC_TIME_INDEX), CString("1"));
  EXPECT_EQ(textOf(d, D::IDC_FREQ_INDEX), CString("2"));

  // Another row, then another record as current column.
  chooseItem(d, D::IDC_ROW, 1);
  EXPECT_EQ(face.trialData[0]->actSns, 1);
  EXPECT_EQ(cell(d, D::IDC_RECORDS, 0, 1), CString("C1"));
  EXPECT_EQ(cell(d, D::IDC_RECORDS, 0, 5), CString("1012.000000"));
  clickListRow(d, D::IDC_RECORDS, 2);
  EXPECT_EQ(face.trialData[0]->cxcSns, 2);

  // Choosing the control class shows it; a selection outside a record reads "None".
  clickListRow(d, D::IDC_CLASSES, 1);
  EXPECT_EQ(face.currentClass, 1);
  EXPECT_EQ(d.recordList.dataSet, face.trialData[1]);
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Spectral CxC Manager-Control"));
  EXPECT_EQ(cell(d, D::IDC_RECORDS, 0, 5), CString("None"));
  EXPECT_EQ(textOf(d, D::IDC_TIME_INDEX), CString("2"));
}

}  // namespace
