// The mark-diagnosis dialog driven without a screen, on a small dataset holding AI marker
// classes: the rows of both lists, the display threshold, choosing classes and points (the jump
// and the dataset's display state), the class and point commands, the text choice, the drawing
// of the class list and the colour button, resizing, and its refresh by the analyser.
#include "analysis/ai_analysis/DlgAiMarkDiagnosis.h"

#include "analysis/ai_analysis/AiaMexOneWave.h"
#include "analysis/pattern_detect/tests/PatternFixture.h"

#include "afxui/DC.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "display/wave2d/DatasetSwitches.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using D = CDlgAiMarkDiagnosis;
using namespace testsupport;

constexpr COLORREF kSpikeColour = RGB(200, 30, 40);
constexpr COLORREF kSlowColour = RGB(20, 120, 220);

// The calls of the program's trial-and-sample function.
struct Jump {
  int dataset, trial;
  INT64 sample;
  bool erase;
};
std::vector<Jump> jumps;
int recordJump(int dataset, int trial, INT64 sample, bool erase) {
  jumps.push_back({dataset, trial, sample, erase});
  return 1;
}

std::vector<std::vector<std::vector<double>>> zeros(int trials, int channels, int samples) {
  return std::vector<std::vector<std::vector<double>>>(
      trials, std::vector<std::vector<double>>(channels, std::vector<double>(samples, 0.0)));
}

void addPoint(CMarkerDataqv* cls, int trial, int channel, INT64 begin, INT64 end, double r) {
  const int k = cls->addClassifyTrial(trial, channel, begin, end, 500, 0);
  cls->pointAt(k)->matchValue[0] = r;
  cls->pointAt(k)->matchValue[1] = r * r;
}

class MarkDiagnosisTest : public ::testing::Test {
 protected:
  MarkDiagnosisTest() {
    jumps.clear();
    auto* spike = new CMarkerDataqv;
    spike->m_strName = "Spike wave";
    spike->m_nColour = static_cast<int>(kSpikeColour);
    spike->m_strDiseaseNames = "Suggestion: focal epilepsy";
    spike->m_strDiseaseInfo = "Focal aware seizures";
    spike->m_strComments = " / template 7";
    spike->m_nPreRangeCentre = 20;
    spike->m_nPostRangeCentre = 40;
    addPoint(spike, 1, 2, 100, 130, 0.9);
    addPoint(spike, 0, 1, 200, 240, -0.3);  // under the threshold of 0.5
    addPoint(spike, 1, 3, 300, 310, -0.6);
    auto* slow = new CMarkerDataqv;
    slow->m_strName = "Slow";
    slow->m_nColour = static_cast<int>(kSlowColour);
    slow->m_strDiseaseNames = "Suggestion: encephalopathy";
    slow->m_strDiseaseInfo = "Diffuse slowing";
    slow->m_strComments = "";
    addPoint(slow, 0, 0, 10, 20, 0.2);
    addPoint(slow, 1, 1, 30, 50, -0.25);
    markers()->addMarker(spike);
    markers()->addMarker(slow);
    markers()->setCurrentMark(0);
    analyser.parent = nullptr;
  }

  CMarkerManagerqv* markers() { return rec.data()->getAiMarkWave2Disease(); }
  CMarkerDataqv* cls(int i) { return markers()->getMarker(i, false); }
  D& show() {
    EXPECT_EQ(analyser.showDlgAiMarkDiagnosis(rec.list(), nullptr), 1);
    EXPECT_NE(analyser.dlgDiagnosis, nullptr);
    return *analyser.dlgDiagnosis;
  }

  MessageBoxRecorder boxes;
  Recording rec{zeros(2, 4, 400), 50, 500};
  CAiaMexOneWaveqv analyser;
};

TEST_F(MarkDiagnosisTest, ListsShowTheClassesAndThePointsAtOrAboveTheThreshold) {
  D& dlg = show();
  EXPECT_TRUE(dlg.IsWindowVisible());
  CString title;
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("AI Mark Diagnosis"));
  EXPECT_EQ(itemsOf(dlg, D::IDC_CLASSES), (std::vector<CString>{"Spike wave(3)", "Slow(2)"}));
  EXPECT_EQ(selectionOf(dlg, D::IDC_CLASSES), 0);
  EXPECT_EQ(dlg.classList.GetItemData(0), kSpikeColour);
  EXPECT_EQ(dlg.classList.GetItemData(1), kSlowColour);
  EXPECT_EQ(cls(1)->m_nAuxIndex, 1);
  // The point 100 to 130 shows its midpoint 115 and its range; the weak one has no row.
  EXPECT_EQ(itemsOf(dlg, D::IDC_POINTS),
            (std::vector<CString>{"0 Trial:1 Chnl:2 Sample:115 (100->130) R(0.900000)",
                                  "2 Trial:1 Chnl:3 Sample:305 (300->310) R(-0.600000)"}));
  EXPECT_EQ(cls(0)->pointAt(0)->listId, 0);
  EXPECT_EQ(cls(0)->pointAt(1)->listId, -1);
  EXPECT_EQ(cls(0)->pointAt(2)->listId, 1);
  EXPECT_EQ(dlg.pointList.GetItemData(1), kSpikeColour);
  // The current class's values, its diagnoses followed by its description.
  EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("Spike wave"));
  EXPECT_EQ(textOf(dlg, D::IDC_PRE), CString("20"));
  EXPECT_EQ(textOf(dlg, D::IDC_POST), CString("40"));
  EXPECT_EQ(textOf(dlg, D::IDC_TEXT), CString("Suggestion: focal epilepsy / template 7"));
  EXPECT_EQ(dlg.markColor, kSpikeColour);
  EXPECT_EQ(selectionOf(dlg, D::IDC_TEXT_CHOICE), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MarkDiagnosisTest, WithoutDatasetOrWithAnotherMarkerKindTheListsAreEmpty) {
  CArrayMEDataSetqv empty;
  struct Case {
    const char* what;
    CArrayMEDataSetqv* list;
    int kind;
  } cases[] = {{"no list", nullptr, D::kAiMarkKind}, {"no dataset", &empty, D::kAiMarkKind}, {"kind 6", rec.list(), 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    D& dlg = show();
    ASSERT_GT(dlg.classList.GetCount(), 0);
    dlg.datasets = c.list;
    dlg.markerKind = c.kind;
    EXPECT_EQ(dlg.updateDlg(), 0);
    EXPECT_EQ(dlg.classList.GetCount(), 0);
    EXPECT_EQ(dlg.pointList.GetCount(), 0);
    EXPECT_EQ(dlg.classList.manager, nullptr);
    EXPECT_EQ(dlg.pointList.fillMarkPts(nullptr), 0);
    EXPECT_EQ(dlg.pointList.markerClass, nullptr);
    // Without a held manager a new class has nowhere to go.
    clickButton(dlg, D::IDC_CLASS_ADD);
    EXPECT_EQ(boxes.last(), CString("Please initialize classification manager!"));
    EXPECT_EQ(markers()->getTotalMarkqv(), 2);
    dlg.markerKind = D::kAiMarkKind;
  }
}

TEST_F(MarkDiagnosisTest, LoweringTheThresholdAndRefreshingListsTheHiddenPoints) {
  D& dlg = show();
  chooseItem(dlg, D::IDC_CLASSES, 1);
  EXPECT_EQ(rowsOf(dlg, D::IDC_POINTS), 0);
  EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("Slow"));

  // A threshold that is no number stops the command: the class keeps its threshold.
  typeInto(dlg, D::IDC_THRESHOLD, "low");
  clickButton(dlg, D::IDC_REFRESH);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  EXPECT_DOUBLE_EQ(cls(1)->m_dAiThreshold, 0.5);

  typeInto(dlg, D::IDC_THRESHOLD, "0.1");
  clickButton(dlg, D::IDC_REFRESH);
  EXPECT_DOUBLE_EQ(cls(1)->m_dAiThreshold, 0.1);
  EXPECT_EQ(itemsOf(dlg, D::IDC_POINTS),
            (std::vector<CString>{"0 Trial:0 Chnl:0 Sample:15 (10->20) R(0.200000)",
                                  "1 Trial:1 Chnl:1 Sample:40 (30->50) R(-0.250000)"}));
  // The other class keeps its own threshold and shows it when chosen.
  chooseItem(dlg, D::IDC_CLASSES, 0);
  EXPECT_DOUBLE_EQ(cls(0)->m_dAiThreshold, 0.5);
  EXPECT_DOUBLE_EQ(dlg.threshold, 0.5);
  EXPECT_EQ(rowsOf(dlg, D::IDC_POINTS), 2);
}

TEST_F(MarkDiagnosisTest, ChoosingAPointJumpsToItAndSetsTheDatasetsDisplayState) {
  // Handed over before the dialog exists, the callback is dropped; after the first show it
  // reaches the dialog.
  EXPECT_EQ(analyser.setCbfDatasetTrialSample(&recordJump), 1);
  D& dlg = show();
  EXPECT_EQ(dlg.jumpCallback, nullptr);
  analyser.setCbfDatasetTrialSample(&recordJump);
  EXPECT_EQ(dlg.jumpCallback, &recordJump);
  CMEGDataqv* data = rec.data();
  ASSERT_NE(wave2d::markLineType(data), 7);
  wave2d::setSyncView(data, 0);
  wave2d::clearMainRedraw(data);

  chooseItem(dlg, D::IDC_POINTS, 1);
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0].dataset, -1);
  EXPECT_EQ(jumps[0].trial, 1);
  EXPECT_EQ(jumps[0].sample, 300);
  EXPECT_TRUE(jumps[0].erase);
  EXPECT_EQ(wave2d::markLineType(data), 7);
  EXPECT_EQ(wave2d::syncView(data), 1);
  EXPECT_EQ(data->getTrialqv(1)->getCurntChnlIndx(), 3);
  EXPECT_EQ(textOf(dlg, D::IDC_TRIAL), CString("1"));
  EXPECT_EQ(textOf(dlg, D::IDC_BEGIN), CString("300"));
  EXPECT_EQ(textOf(dlg, D::IDC_END), CString("310"));
  // The chosen point is the one the point commands act on.
  EXPECT_EQ(cls(0)->m_nCurrentPt, 2);
  EXPECT_EQ(wave2d::mainRedrawRequested(data), 0);

  // Choosing the class jumps to its current point and asks for the main view's redraw.
  chooseItem(dlg, D::IDC_CLASSES, 1);
  chooseItem(dlg, D::IDC_CLASSES, 0);
  ASSERT_EQ(jumps.size(), 3u);
  EXPECT_EQ(jumps[2].trial, 1);
  EXPECT_EQ(jumps[2].sample, 300);
  EXPECT_EQ(wave2d::mainRedrawRequested(data), 1);
  EXPECT_EQ(markers()->getCurrentMark(), 0);
}

TEST_F(MarkDiagnosisTest, WithoutTheCallbackChoosingChangesTheDisplayStateButDoesNotJump) {
  D& dlg = show();
  CMEGDataqv* data = rec.data();
  wave2d::setSyncView(data, 0);
  wave2d::clearMainRedraw(data);
  chooseItem(dlg, D::IDC_POINTS, 0);
  chooseItem(dlg, D::IDC_CLASSES, 1);
  EXPECT_TRUE(jumps.empty());
  EXPECT_EQ(wave2d::markLineType(data), 7);
  EXPECT_EQ(wave2d::syncView(data), 1);
  EXPECT_EQ(wave2d::mainRedrawRequested(data), 0);
  EXPECT_EQ(data->getTrialqv(1)->getCurntChnlIndx(), 2);
  // Handed over later, the callback reaches the existing dialog.
  analyser.setCbfDatasetTrialSample(&recordJump);
  chooseItem(dlg, D::IDC_CLASSES, 0);
  EXPECT_EQ(jumps.size(), 1u);
}

TEST_F(MarkDiagnosisTest, ASelectionChangeWithoutSelectedRowIsAWrongSelection) {
  D& dlg = show();
  for (int id : {D::IDC_CLASSES, D::IDC_POINTS}) {
    SCOPED_TRACE(id);
    boxes.clear();
    CListBox* list = static_cast<CListBox*>(dlg.GetDlgItem(id));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetCount(), 0);
    list->SetCurSel(-1);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    EXPECT_EQ(boxes.texts(), std::vector<CString>{"Wrong selection"});
  }
}

TEST_F(MarkDiagnosisTest, ClassCommandsAddApplyAndDeleteTheCurrentClass) {
  D& dlg = show();
  {
    ColorDialogScript colours;
    colours.choose(RGB(1, 2, 3));
    clickButton(dlg, D::IDC_COLOUR);
    EXPECT_EQ(colours.initialColors(), std::vector<COLORREF>{kSpikeColour});
  }
  EXPECT_EQ(dlg.markColor, RGB(1, 2, 3));
  typeInto(dlg, D::IDC_NAME, "Manual");
  typeInto(dlg, D::IDC_PRE, "5");
  typeInto(dlg, D::IDC_POST, "9");
  clickButton(dlg, D::IDC_CLASS_ADD);
  ASSERT_EQ(markers()->getTotalMarkqv(), 3);
  EXPECT_EQ(cls(2)->getName(), CString("Manual"));
  EXPECT_EQ(cls(2)->m_nColour, static_cast<int>(RGB(1, 2, 3)));
  EXPECT_EQ(cls(2)->m_nPreRangeCentre, 5);
  EXPECT_EQ(cls(2)->m_nPostRangeCentre, 9);
  EXPECT_EQ(itemsOf(dlg, D::IDC_CLASSES).back(), CString("Manual(0)"));

  chooseItem(dlg, D::IDC_CLASSES, 1);
  typeInto(dlg, D::IDC_NAME, "Renamed");
  clickButton(dlg, D::IDC_CLASS_APPLY);
  EXPECT_EQ(cls(1)->getName(), CString("Renamed"));
  EXPECT_EQ(cls(1)->m_nColour, static_cast<int>(kSlowColour));
  EXPECT_EQ(cls(0)->getName(), CString("Spike wave"));

  // After a reload Apply keeps the class's own name rather than the field's default.
  clickButton(dlg, D::IDC_GET);
  clickButton(dlg, D::IDC_CLASS_APPLY);
  EXPECT_EQ(cls(1)->getName(), CString("Renamed"));

  clickButton(dlg, D::IDC_CLASS_DELETE);
  ASSERT_EQ(markers()->getTotalMarkqv(), 2);
  EXPECT_EQ(cls(1)->getName(), CString("Manual"));
  EXPECT_EQ(itemsOf(dlg, D::IDC_CLASSES), (std::vector<CString>{"Spike wave(3)", "Manual(0)"}));

  // With no current class Delete removes nothing and the lists are refilled.
  markers()->m_nCurrentMark = -1;
  clickButton(dlg, D::IDC_CLASS_DELETE);
  EXPECT_EQ(markers()->getTotalMarkqv(), 2);
  EXPECT_EQ(itemsOf(dlg, D::IDC_CLASSES), (std::vector<CString>{"Spike wave(3)", "Manual(0)"}));
  EXPECT_EQ(rowsOf(dlg, D::IDC_POINTS), 0);
}

TEST_F(MarkDiagnosisTest, PointCommandsActOnTheChosenPoint) {
  D& dlg = show();
  CMarkerDataqv* spike = cls(0);
  CMEGDataqv* data = rec.data();
  chooseItem(dlg, D::IDC_POINTS, 1);
  typeInto(dlg, D::IDC_TRIAL, "0");
  typeInto(dlg, D::IDC_BEGIN, "250");
  typeInto(dlg, D::IDC_END, "280");
  clickButton(dlg, D::IDC_POINT_APPLY);
  const MarkTrigClass* moved = spike->pointAt(2);
  EXPECT_EQ(moved->trial, 0);
  EXPECT_EQ(moved->ptBegin, 250);
  EXPECT_EQ(moved->ptEnd, 280);
  // The times follow the samples: 500 Hz with 50 samples before the trigger.
  EXPECT_DOUBLE_EQ(moved->timeBegin, 250 * 2.0 - data->getPreTrigMsc());
  EXPECT_DOUBLE_EQ(moved->timeEnd, 280 * 2.0 - data->getPreTrigMsc());
  EXPECT_DOUBLE_EQ(data->getPreTrigMsc(), 100.0);
  EXPECT_EQ(spike->pointAt(0)->ptBegin, 100);

  // Add takes the current trial's current channel.
  data->setCurrentChannel(data->getCurrentTrialIndx(), 1);
  typeInto(dlg, D::IDC_TRIAL, "1");
  typeInto(dlg, D::IDC_BEGIN, "60");
  typeInto(dlg, D::IDC_END, "70");
  clickButton(dlg, D::IDC_POINT_ADD);
  ASSERT_EQ(spike->getTotalTrgMrkPts(), 4);
  const MarkTrigClass* added = spike->pointAt(3);
  EXPECT_EQ(added->trial, 1);
  EXPECT_EQ(added->channel, 1);
  EXPECT_EQ(added->ptBegin, 60);
  EXPECT_EQ(added->ptEnd, 70);
  EXPECT_DOUBLE_EQ(added->timeBegin, 20.0);
  EXPECT_EQ(itemsOf(dlg, D::IDC_CLASSES)[0], CString("Spike wave(4)"));

  // Delete removes the chosen point, not the first one.
  chooseItem(dlg, D::IDC_POINTS, 0);
  clickButton(dlg, D::IDC_POINT_DELETE);
  ASSERT_EQ(spike->getTotalTrgMrkPts(), 3);
  EXPECT_EQ(spike->pointAt(0)->ptBegin, 200);
  EXPECT_EQ(spike->pointAt(1)->ptBegin, 250);
  EXPECT_EQ(spike->pointAt(2)->ptBegin, 60);
}

TEST_F(MarkDiagnosisTest, TheTextChoiceSwitchesBetweenDiagnosesAndDiseaseInformation) {
  D& dlg = show();
  chooseItem(dlg, D::IDC_TEXT_CHOICE, 1);
  EXPECT_EQ(dlg.textChoice, 1);
  EXPECT_EQ(textOf(dlg, D::IDC_TEXT), CString("Focal aware seizures / template 7"));
  // A reload and a class choice show the class's diagnoses again; the choice stays as it was.
  clickButton(dlg, D::IDC_GET);
  EXPECT_EQ(selectionOf(dlg, D::IDC_TEXT_CHOICE), 1);
  EXPECT_EQ(textOf(dlg, D::IDC_TEXT), CString("Suggestion: focal epilepsy / template 7"));
  chooseItem(dlg, D::IDC_CLASSES, 1);
  EXPECT_EQ(selectionOf(dlg, D::IDC_TEXT_CHOICE), 1);
  EXPECT_EQ(textOf(dlg, D::IDC_TEXT), CString("Suggestion: encephalopathy"));
  chooseItem(dlg, D::IDC_TEXT_CHOICE, 1);
  EXPECT_EQ(textOf(dlg, D::IDC_TEXT), CString("Diffuse slowing"));
  chooseItem(dlg, D::IDC_TEXT_CHOICE, 0);
  EXPECT_EQ(textOf(dlg, D::IDC_TEXT), CString("Suggestion: encephalopathy"));

  // Without a class the text names the choice.
  dlg.datasets = nullptr;
  dlg.updateDlg();
  const struct {
    int choice;
    const char* text;
  } cases[] = {{1, "All Diseases"}, {0, "Diagnoses"}};
  for (const auto& c : cases) {
    chooseItem(dlg, D::IDC_TEXT_CHOICE, c.choice);
    EXPECT_EQ(textOf(dlg, D::IDC_TEXT), CString(c.text)) << c.choice;
  }
}

// Whether any pixel of rows [top, bottom) and columns [left, right) comes near the colour (text
// is drawn smoothed); right -1: to the edge.
bool bandHas(CBitmap& shot, int top, int bottom, COLORREF c, int left = 0, int right = -1) {
  const CSize size = shot.GetBitmapDimension();
  if (right < 0) right = size.cx;
  for (int y = std::max(0, top); y < std::min<int>(bottom, size.cy); ++y)
    for (int x = std::max(0, left); x < std::min<int>(right, size.cx); ++x) {
      const COLORREF p = shot.pixel(x, y);
      if (std::abs(GetRValue(p) - GetRValue(c)) + std::abs(GetGValue(p) - GetGValue(c)) +
              std::abs(GetBValue(p) - GetBValue(c)) <
          90)
        return true;
    }
  return false;
}

TEST_F(MarkDiagnosisTest, TheSelectedClassRowIsFilledWithItsColourAndShowsInverseText) {
  D& dlg = show();
  ASSERT_NE(dlg.classList.GetStyle() & LBS_OWNERDRAWFIXED, 0u);
  chooseItem(dlg, D::IDC_CLASSES, 1);
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&dlg.classList, shot));
  const int h = GetSystemMetrics(SM_CYMENUCHECK);
  ASSERT_GT(h, 0);
  const CSize size = shot.GetBitmapDimension();
  const int x = size.cx - 24;  // past the text, inside the frame and scroll bar
  int filled = 0;
  for (int y = 0; y < size.cy; ++y) filled += shot.pixel(x, y) == kSlowColour;
  EXPECT_EQ(filled, h);
  const COLORREF inverse = RGB(255 - GetRValue(kSlowColour), 255 - GetGValue(kSlowColour), 255 - GetBValue(kSlowColour));
  const COLORREF spikeInverse =
      RGB(255 - GetRValue(kSpikeColour), 255 - GetGValue(kSpikeColour), 255 - GetBValue(kSpikeColour));
  // The first row lies on the window colour with text in its class colour; the second row
  // carries the inverse of its colour.
  EXPECT_EQ(shot.pixel(x, h / 2 + 1), GetSysColor(COLOR_WINDOW));
  EXPECT_TRUE(bandHas(shot, 0, h + 1, kSpikeColour));
  EXPECT_FALSE(bandHas(shot, 0, h, spikeInverse));
  EXPECT_TRUE(bandHas(shot, h, 2 * h + 3, inverse));

  // The colour button shows the dialog's colour all over.
  CBitmap button;
  ASSERT_TRUE(afxui::renderWindow(&dlg.colourButton, button));
  const CSize b = button.GetBitmapDimension();
  EXPECT_EQ(button.pixel(b.cx / 2, b.cy / 2), kSlowColour);
  EXPECT_EQ(button.pixel(1, 1), kSlowColour);

  // Disabled, the rows that are not selected show grey text instead of their colour.
  dlg.classList.EnableWindow(FALSE);
  CBitmap disabled;
  ASSERT_TRUE(afxui::renderWindow(&dlg.classList, disabled));
  EXPECT_FALSE(bandHas(disabled, 0, h, kSpikeColour));
  EXPECT_TRUE(bandHas(disabled, 0, h, GetSysColor(COLOR_GRAYTEXT)));
  dlg.classList.EnableWindow(TRUE);

  // A selected row without a colour lies on the highlight, with the highlight text on it.
  cls(1)->m_nColour = 0;
  clickButton(dlg, D::IDC_GET);
  CBitmap plain;
  ASSERT_TRUE(afxui::renderWindow(&dlg.classList, plain));
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  std::vector<int> rows;
  for (int y = 0; y < size.cy; ++y)
    if (plain.pixel(x, y) == highlight) rows.push_back(y);
  ASSERT_EQ(rows.size(), static_cast<size_t>(h));
  EXPECT_TRUE(bandHas(plain, rows.front(), rows.back() + 1, highlightText, 2, x));
}

TEST_F(MarkDiagnosisTest, ResizingStretchesTheClassListAndTheText) {
  D& dlg = show();
  resizeClient(dlg, 900, 600);
  CRect client, r;
  dlg.GetClientRect(&client);
  dlg.classList.GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  EXPECT_EQ(r.bottom, client.bottom - 10);
  dlg.GetDlgItem(D::IDC_TEXT)->GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  EXPECT_EQ(r.right, client.right - 10);
  EXPECT_EQ(r.bottom, client.bottom - 10);
}

TEST_F(MarkDiagnosisTest, TheAnalyserReloadsTheDialogOnlyWhileItIsHidden) {
  // The entry point answers 1 whether or not there is a dialog to reload.
  EXPECT_EQ(analyser.updateDlgs(nullptr, nullptr, 0), 1);  // no dialog yet
  D& dlg = show();
  auto* extra = new CMarkerDataqv;
  extra->m_strName = "Extra";
  markers()->addMarker(extra);
  CWnd owner;
  EXPECT_EQ(analyser.updateDlgs(&owner, rec.data(), 0), 1);
  EXPECT_EQ(rowsOf(dlg, D::IDC_CLASSES), 2);
  dlg.SendMessage(WM_CLOSE);  // closing hides it
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(analyser.updateDlgs(&owner, rec.data(), 0), 1);
  EXPECT_EQ(rowsOf(dlg, D::IDC_CLASSES), 3);
  EXPECT_EQ(dlg.parentWnd, &owner);
  // Showing again brings the same dialog back.
  EXPECT_EQ(&show(), &dlg);
  EXPECT_TRUE(dlg.IsWindowVisible());
}

}  // namespace
