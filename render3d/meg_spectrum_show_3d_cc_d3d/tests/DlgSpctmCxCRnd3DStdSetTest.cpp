// The cross-channel display-parameter dialog: window registration, the first load's ranges over
// the reference row and later loads from the renderer, the reference-sensor box, the sliders
// in steps of the trial maximum with the fibre threshold, the range buttons and their
// messages, apply, the boxes and the facade's data-part message, "Exit", and the repaint of
// the registered windows after each change.
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgSpctmCxCRnd3DStdSet.h"

#include "afxui/DC.h"
#include "afxui/ScrollBar.h"
#include "afxui/WndClass.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmShow3DcxcFace.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/CxcOneChannelData.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using D = CDlgSpctmCxCRnd3DStdSet;
using namespace cxc3dtest;
using testsupport::textOf;

// As in Win32, a bar of range 0..1024 with a page of 102 stops at 1024 - 102 + 1.
constexpr int kTop = D::kScrollMax - D::kScrollPage + 1;

// A shown window that counts its paints.
class PaintCounter : public CWnd {
 public:
  // Raised by OnPaint and read by repaintsAfter, which looks for an increase and not for an exact
  // count.
  int paints = 0;
  PaintCounter() {
    // The window is a popup without a parent and is shown at once, because Windows sends no
    // WM_PAINT to a hidden window.
    CreateEx(0, AfxRegisterWndClass(0), CString("view").GetString(), WS_POPUP, 0, 0, 40, 30, nullptr, 0);
    ShowWindow(SW_SHOW);
  }
  // Tells whether the action leads to at least one more paint. The first pump has a condition that
  // is never true, so it runs to its limit and drains paints still pending from creation or an
  // earlier action; otherwise one of those could pass for the action's own repaint.
  bool repaintsAfter(const std::function<void()>& action) {
    testsupport::pumpUntil([] { return false; }, 20);
    const int before = paints;
    action();
    // Returns as soon as one new paint arrives. When nothing repaints, the pump runs out its whole
    // limit of 1000 and the result is false.
    return testsupport::pumpUntil([&] { return paints > before; }, 1000);
  }

 protected:
  afx_msg void OnPaint() {
    // Constructing CPaintDC validates the update region. Without it Windows would keep sending
    // WM_PAINT and the count would grow with no action at all.
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintCounter, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class CxcStdSetDialog : public ::testing::Test {
 protected:
  // The renderer has its data before any dialog is opened. EXPECT is used because gtest's ASSERT
  // macros return from the function and cannot be used in a constructor.
  CxcStdSetDialog() { EXPECT_EQ(renderer.setDrawMEGData(&data.list), 1); }
  // Made and loaded as the facade opens it.
  std::unique_ptr<D> open() {
    // The renderer and the data list are set before Create and loadSettings, since the load reads
    // the data and writes the first range into the renderer. The caller owns the dialog, which
    // must go before the fixture members it points to.
    auto dlg = std::make_unique<D>();
    dlg->setRenderer(&renderer);
    dlg->setDataList(&data.list);
    EXPECT_TRUE(dlg->Create(D::IDD));
    EXPECT_EQ(dlg->loadSettings(), 1);
    return dlg;
  }
  static int scrollPos(D& dlg, int id) { return static_cast<CScrollBar*>(dlg.GetDlgItem(id))->GetScrollPos(); }
  // The absolute range of what the one-channel view shows for part 0, pair (1, 2).
  static std::pair<double, double> pairRange() { return {kOneShown[0].absMin, kOneShown[0].absMax}; }

  // Declared before the renderer, so it is destroyed after it; the renderer is handed the address
  // of this object's list.
  OneChannelData data;
  CMEGSpctmCxC3DRndqv renderer;
  // Collects the texts of message boxes over the whole test. A count of 0 at the end of a test
  // therefore means that no step reported anything.
  testsupport::MessageBoxRecorder boxes;
};

TEST_F(CxcStdSetDialog, AWindowIsListedOnceAndAThirteenthIsRefused) {
  D dlg;
  // None of these is ever created as a real window; the list is tested by address alone.
  std::vector<CWnd> windows(13);
  EXPECT_EQ(dlg.addControlledWindow(nullptr), 0);
  EXPECT_EQ(dlg.addControlledWindow(&windows[0]), 1);
  EXPECT_EQ(dlg.addControlledWindow(&windows[0]), 0);
  for (int i = 1; i < 12; ++i) EXPECT_EQ(dlg.addControlledWindow(&windows[size_t(i)]), 1) << i;
  // A null pointer and a duplicate are both refused with 0 and without a message. Only the full
  // list brings up a box.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(dlg.addControlledWindow(&windows[12]), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("Spectral settings control maximum 12 windows!"));
  // Slot 11 is the last of the twelve and still holds the twelfth window, so the refused
  // thirteenth overwrote nothing.
  EXPECT_EQ(dlg.m_pWnds[11], &windows[11]);
}

TEST_F(CxcStdSetDialog, TheDialogCarriesItsBigIcon) {
  auto dlg = open();
  EXPECT_EQ(afxui::iconResourceId(dlg->GetIcon(TRUE)), 3917u);
}

TEST_F(CxcStdSetDialog, TheFirstLoadTakesTheReferenceRowAndLaterLoadsTheRenderer) {
  // Near 768 but not equal to it, so the load must fall through to the 1024 button and not pick
  // the nearest size.
  renderer.m_nScaleSize = 765;
  auto dlg = open();
  // The flag drops to 0 after the first load. From then on the dialog takes its range from the
  // renderer and no longer from the reference row.
  EXPECT_EQ(dlg->m_bFirstLoad, 0);
  EXPECT_EQ(dlg->m_nRefRow, kOnePairRow);
  // In the last index of kOneRowAbs, 0 is the row's minimum and 1 its maximum, both of absolute
  // values.
  EXPECT_DOUBLE_EQ(dlg->m_dTrialMin, kOneRowAbs[0][kOnePairRow][0]);
  EXPECT_DOUBLE_EQ(dlg->m_dTrialMax, kOneRowAbs[0][kOnePairRow][1]);
  EXPECT_DOUBLE_EQ(dlg->m_dSelectHigh, kOneRowAbs[0][kOnePairRow][1]);
  // The first load also writes its range into the renderer, so dialog and renderer agree from the
  // start.
  EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, kOneRowAbs[0][kOnePairRow][1]);
  EXPECT_DOUBLE_EQ(renderer.m_dColorLow, kOneRowAbs[0][kOnePairRow][0]);
  EXPECT_DOUBLE_EQ(dlg->m_dChnlMin, pairRange().first);
  EXPECT_DOUBLE_EQ(dlg->m_dChnlMax, pairRange().second);
  EXPECT_EQ(textOf(*dlg, D::IDC_LOW_TEXT), "Low:0.000");
  EXPECT_EQ(textOf(*dlg, D::IDC_HIGH_TEXT), "High:1.450");
  // The reference row's columns by their channels' names, the reference row selected.
  const std::vector<CString> names = {data.trial->getChannelName(0), data.trial->getChannelName(1),
                                      data.trial->getChannelName(2)};
  EXPECT_EQ(names[0], CString("SA"));
  EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_SENSOR), names);
  EXPECT_EQ(testsupport::selectionOf(*dlg, D::IDC_SENSOR), kOnePairRow);
  // A column that is not active is not listed; the reference row's entry stays selected.
  for (INT64 c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    // The reference row's own column stays active, as its entry is the one that must remain
    // selected.
    if (c == kOnePairRow) continue;
    data.cc->spctmCC[kOnePairRow][c].selected = 0;
    ASSERT_EQ(dlg->loadSettings(), 1);
    std::vector<CString> active;
    for (INT64 k = 0; k < 3; ++k)
      if (k != c) active.push_back(names[static_cast<size_t>(k)]);
    EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_SENSOR), active);
    // Compared by name because box positions shift: hiding a column before the reference row
    // lowers its entry's position by one, while m_nRefRow keeps the column number. With no
    // selection, at() throws instead of reading outside the vector.
    EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_SENSOR).at(static_cast<size_t>(testsupport::selectionOf(*dlg, D::IDC_SENSOR))),
              names[kOnePairRow]);
    EXPECT_EQ(dlg->m_nRefRow, kOnePairRow);
    // Restored so that each pass runs with exactly one inactive column.
    data.cc->spctmCC[kOnePairRow][c].selected = 1;
  }
  ASSERT_EQ(dlg->loadSettings(), 1);
  // A scale size that is none of the first three shows "1024"; applying writes 1024.
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_SCALE_1024), 1);
  testsupport::clickButton(*dlg, D::IDC_APPLY);
  EXPECT_EQ(renderer.m_nScaleSize, 1024);

  // Set straight on the renderer, as if changed elsewhere; the update button must bring these
  // values into the dialog. The high end of 1.5 lies above the trial maximum of 1.45 on purpose.
  renderer.m_dColorLow = 0.25;
  renderer.m_dColorHigh = 1.5;
  renderer.m_nScaleSize = 512;
  renderer.m_nLevel = 2;
  testsupport::clickButton(*dlg, D::IDC_UPDATE);
  EXPECT_EQ(textOf(*dlg, D::IDC_LOW_TEXT), "Low:0.250");
  EXPECT_EQ(textOf(*dlg, D::IDC_HIGH_TEXT), "High:1.500");
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_SCALE_512), 1);
  EXPECT_EQ(testsupport::selectionOf(*dlg, D::IDC_LEVEL), 2);
  EXPECT_DOUBLE_EQ(dlg->m_dTrialMax, 1.45);  // kept from the first load
  // 0.25 and 1.5 in steps of 1.45 / 1024.
  EXPECT_EQ(scrollPos(*dlg, D::IDC_SCROLL_LOW), int(0.25 / (1.45 / 1024)));
  // 1.5 would be position 1059, past the end of the bar, so it stops at 923. The text still shows
  // the full 1.500.
  EXPECT_EQ(scrollPos(*dlg, D::IDC_SCROLL_HIGH), kTop);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(CxcStdSetDialog, AnEmptyFirstRangeIsReportedAndAppliedAllTheSame) {
  // The same value everywhere gives a range of no width: in absolute terms minimum and maximum are
  // both 0.5.
  CxcData flat(2, 2, 4, 3, [](INT64, INT64, INT64, INT64) { return -0.5; });
  ASSERT_EQ(renderer.setDrawMEGData(&flat.list), 1);
  // This dialog is never created as a window, so loadSettings must also work without its controls.
  D dlg;
  dlg.setRenderer(&renderer);
  dlg.setDataList(&flat.list);
  // An empty range is only a warning: the load returns 1, clears the first-load flag and passes
  // 0.5 to the renderer for both ends.
  EXPECT_EQ(dlg.loadSettings(), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("CC-Spectral data range error!"));
  EXPECT_EQ(dlg.m_bFirstLoad, 0);
  EXPECT_DOUBLE_EQ(dlg.m_dTrialMax, 0.5);
  EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, 0.5);
  EXPECT_DOUBLE_EQ(renderer.m_dColorLow, 0.5);
  // Without a trial nothing loads.
  CArrayMEDataSetqv empty;
  dlg.setDataList(&empty);
  // With the list empty and this pointer null, neither the new list nor the earlier load can
  // supply a trial.
  dlg.m_pData = nullptr;
  EXPECT_EQ(dlg.loadSettings(), 0);
}

TEST_F(CxcStdSetDialog, SlidersMoveInStepsOfTheTrialMaximumAndTheHighOneSetsTheThreshold) {
  auto dlg = open();
  // Chosen to make one step 2.048 / 1024 = 0.002, so position 512 stands for 1.024.
  dlg->m_dTrialMax = 2.048;
  testsupport::scrollBar(*dlg, D::IDC_SCROLL_LOW, SB_THUMBPOSITION, 512);
  EXPECT_DOUBLE_EQ(dlg->m_dSelectLow, 1.024);
  EXPECT_DOUBLE_EQ(renderer.m_dColorLow, 1.024);
  EXPECT_EQ(textOf(*dlg, D::IDC_LOW_TEXT), "Low:1.024");
  EXPECT_DOUBLE_EQ(renderer.m_dFibThreshold, 0.9);  // the low slider leaves it

  // A line moves by 1 and a page by 102: 512 goes to 614, while 50 - 102 stops at 0 and 900 + 102
  // = 1002 stops at 923. The last two moves start at an end and must stay there.
  const struct {
    int from;
    UINT code;
    int to;
  } moves[] = {{512, SB_LINELEFT, 511}, {512, SB_LINERIGHT, 513}, {512, SB_PAGERIGHT, 614},
               {50, SB_PAGELEFT, 0},    {900, SB_PAGERIGHT, kTop}, {300, SB_LEFT, 0},
               {300, SB_RIGHT, kTop},   {kTop, SB_LINERIGHT, kTop}, {0, SB_LINELEFT, 0}};
  auto* bar = static_cast<CScrollBar*>(dlg->GetDlgItem(D::IDC_SCROLL_HIGH));
  for (const auto& m : moves) {
    // SetScrollPos sends no scroll message, so this sets only the starting point and leaves the
    // renderer alone.
    bar->SetScrollPos(m.from);
    testsupport::scrollBar(*dlg, D::IDC_SCROLL_HIGH, m.code);
    EXPECT_EQ(bar->GetScrollPos(), m.to) << m.from << " code " << m.code;
    // The value follows the position after it has been limited. At the right end it is 0.002 * 923
    // = 1.846, not the full 2.048.
    EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, 0.002 * m.to) << m.from << " code " << m.code;
    EXPECT_DOUBLE_EQ(renderer.m_dFibThreshold, 0.002 * m.to) << m.from << " code " << m.code;
  }
  // Dragging updates the text as well: 300 * 0.002 = 0.600.
  testsupport::scrollBar(*dlg, D::IDC_SCROLL_HIGH, SB_THUMBTRACK, 300);
  EXPECT_EQ(textOf(*dlg, D::IDC_HIGH_TEXT), "High: 0.600");

  // Without a trial maximum the positions stay, and a slider moves its end of the range to 0.
  dlg->m_dTrialMax = 0;
  dlg->m_dSelectLow = 0.3;
  dlg->m_dSelectHigh = 0.9;
  const int low = scrollPos(*dlg, D::IDC_SCROLL_LOW), high = scrollPos(*dlg, D::IDC_SCROLL_HIGH);
  EXPECT_EQ(dlg->setScrollPositions(), 1);
  EXPECT_EQ(scrollPos(*dlg, D::IDC_SCROLL_LOW), low);
  EXPECT_EQ(scrollPos(*dlg, D::IDC_SCROLL_HIGH), high);
  testsupport::scrollBar(*dlg, D::IDC_SCROLL_LOW, SB_LINERIGHT);
  testsupport::scrollBar(*dlg, D::IDC_SCROLL_HIGH, SB_LINELEFT);
  EXPECT_DOUBLE_EQ(dlg->m_dSelectLow, 0);
  EXPECT_DOUBLE_EQ(dlg->m_dSelectHigh, 0);
}

TEST_F(CxcStdSetDialog, RangeButtonsOverTheReferenceRowAndTheShownPair) {
  const auto [pairLow, pairHigh] = pairRange();
  const double rowLow = kOneRowAbs[0][kOnePairRow][0], rowHigh = kOneRowAbs[0][kOnePairRow][1];
  // Takes a quarter of the width off each end, so 0 to 2 becomes 0.5 to 1.5.
  const auto quarter = [](double lo, double hi) { return std::pair{lo + (hi - lo) / 4, hi - (hi - lo) / 4}; };
  const struct {
    int button;
    const char* name;
    bool selects;                  // the select range and the renderer change
    std::pair<double, double> to;  // the select range when it changes
  } cases[] = {
      {D::IDC_GET_RANGE, "Get Data Range", false, {}},
      {D::IDC_SET_TRIAL, "Set Trial  to Select", true, {rowLow, rowHigh}},
      {D::IDC_SET_CHANNEL, "Set Channel to Select", true, {pairLow, pairHigh}},
      {D::IDC_FIT_TRIAL, "Autofit Trial Data", true, quarter(rowLow, rowHigh)},
      {D::IDC_FIT_CHANNEL, "Autofit Channel Data", true, quarter(pairLow, pairHigh)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto dlg = open();
    // Values outside any absolute range, put into the renderer and the edit boxes alike, show
    // whether a button changed the selection or left it.
    renderer.m_dColorLow = -7;
    renderer.m_dColorHigh = 7;
    testsupport::typeInto(*dlg, D::IDC_SELECT_LOW, "-7");
    testsupport::typeInto(*dlg, D::IDC_SELECT_HIGH, "7");
    // 99 is a marker: a range the button has to compute must replace it.
    dlg->m_dTrialMin = dlg->m_dTrialMax = dlg->m_dChnlMin = dlg->m_dChnlMax = 99;
    testsupport::clickButton(*dlg, c.button);
    // "Get Data Range" counts as both row and channel; each other button is checked only for the
    // range it works on.
    const bool row = c.button != D::IDC_SET_CHANNEL && c.button != D::IDC_FIT_CHANNEL;
    const bool channel = c.button != D::IDC_SET_TRIAL && c.button != D::IDC_FIT_TRIAL;
    if (row) {
      EXPECT_DOUBLE_EQ(dlg->m_dTrialMin, rowLow);
      EXPECT_DOUBLE_EQ(dlg->m_dTrialMax, rowHigh);
    }
    if (channel) {
      EXPECT_DOUBLE_EQ(dlg->m_dChnlMin, pairLow);
      EXPECT_DOUBLE_EQ(dlg->m_dChnlMax, pairHigh);
    }
    // "Get Data Range" leaves the renderer at -7 and 7, and the typed values are read into the
    // dialog's select range.
    const std::pair<double, double> want = c.selects ? c.to : std::pair{-7.0, 7.0};
    EXPECT_DOUBLE_EQ(renderer.m_dColorLow, want.first);
    EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, want.second);
    EXPECT_DOUBLE_EQ(dlg->m_dSelectLow, want.first);
    EXPECT_DOUBLE_EQ(dlg->m_dSelectHigh, want.second);
  }
  // The row range follows the reference row's index.
  auto dlg = open();
  // Set directly, without the sensor box, to show that the range is computed from this index at
  // the moment of the click.
  dlg->m_nRefRow = 2;
  testsupport::clickButton(*dlg, D::IDC_GET_RANGE);
  EXPECT_DOUBLE_EQ(dlg->m_dTrialMax, kOneRowAbs[0][2][1]);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(CxcStdSetDialog, EmptyRangesAreReportedByEachButton) {
  CxcData flat(2, 2, 4, 3, [](INT64, INT64, INT64, INT64) { return 1.5; });
  ASSERT_EQ(renderer.setDrawMEGData(&flat.list), 1);
  // "Get Data Range" computes two ranges and reports each, hence two boxes. The set buttons use a
  // text of their own, beginning with "Possible".
  const struct {
    int button;
    std::vector<CString> texts;
  } cases[] = {
      {D::IDC_GET_RANGE, {"Spectral data range error!?", "Spectral data range error!?"}},
      {D::IDC_SET_TRIAL, {"Possible Spectral data range error!?"}},
      {D::IDC_SET_CHANNEL, {"Possible Spectral data range error!?"}},
      {D::IDC_FIT_TRIAL, {"Spectral data range error!?"}},
      {D::IDC_FIT_CHANNEL, {"Spectral data range error!?"}},
  };
  D dlg;
  dlg.setRenderer(&renderer);
  dlg.setDataList(&flat.list);
  ASSERT_TRUE(dlg.Create(D::IDD));
  for (const auto& c : cases) {
    // The recorder keeps earlier texts, so each case compares only those added after this count.
    const size_t before = boxes.count();
    testsupport::clickButton(dlg, c.button);
    const std::vector<CString> all = boxes.texts();
    EXPECT_EQ(std::vector<CString>(all.begin() + long(before), all.end()), c.texts) << c.button;
  }
  // Still applied: "Autofit Channel Data" took the flat value for both ends.
  EXPECT_DOUBLE_EQ(renderer.m_dColorLow, 1.5);
  // Cutting a quarter off a width of 0 changes nothing, so both ends stay at 1.5.
  EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, 1.5);
}

TEST_F(CxcStdSetDialog, ApplyBoxesAndPolarityReachTheRendererAndExitAppliesNothing) {
  auto dlg = open();
  // No apply click follows: a click on a scale radio button sends the typed range to the renderer
  // along with the size.
  testsupport::typeInto(*dlg, D::IDC_SELECT_LOW, "0.2");
  testsupport::typeInto(*dlg, D::IDC_SELECT_HIGH, "0.9");
  const struct {
    int radio, size;
  } radios[] = {{D::IDC_SCALE_256, 256}, {D::IDC_SCALE_512, 512}, {D::IDC_SCALE_768, 768}, {D::IDC_SCALE_1024, 1024}};
  for (const auto& r : radios) {
    testsupport::clickButton(*dlg, r.radio);
    EXPECT_EQ(renderer.m_nScaleSize, r.size);
  }
  EXPECT_DOUBLE_EQ(renderer.m_dColorLow, 0.2);
  EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, 0.9);

  testsupport::chooseItem(*dlg, D::IDC_LEVEL, 0);
  EXPECT_EQ(renderer.m_nLevel, 0);
  testsupport::chooseItem(*dlg, D::IDC_WINDOW, 2);
  EXPECT_EQ(dlg->m_nTimeWindow, 2);
  testsupport::setChecked(*dlg, D::IDC_POLARITY, 0);
  testsupport::clickButton(*dlg, D::IDC_POLARITY);
  // Compared with the box itself and not a fixed value, so the check holds whether or not the
  // simulated click toggles the box.
  EXPECT_EQ(renderer.m_nPolarity, testsupport::checkOf(*dlg, D::IDC_POLARITY));

  // Shown first, so that being invisible afterwards proves that the button hid it.
  dlg->ShowWindow(SW_SHOW);
  testsupport::typeInto(*dlg, D::IDC_SELECT_LOW, "0.5");
  testsupport::typeInto(*dlg, D::IDC_SELECT_HIGH, "0.6");
  testsupport::clickButton(*dlg, IDOK);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_DOUBLE_EQ(dlg->m_dSelectLow, 0.5);  // taken into the dialog
  // The renderer keeps the range of the last apply, although the dialog has already read the new
  // one from its edit boxes.
  EXPECT_DOUBLE_EQ(renderer.m_dColorLow, 0.2);
  EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, 0.9);
  EXPECT_EQ(boxes.count(), 0u);
}

// A facade that records its messages.
template <class Face>
struct MessageSpy : Face {
  std::vector<std::pair<int, int>> sent;
  // Records the pair and reports success without calling the base class, so no real facade work
  // runs.
  int sendMessageX(int what, int value) override {
    sent.emplace_back(what, value);
    return 1;
  }
};

// The data-part box's selections reach the facade as message 4 with the part.
template <class Face>
void expectDataPartMessages(D& dlg) {
  MessageSpy<Face> face;
  dlg.setFacade(&face);
  testsupport::chooseItem(dlg, D::IDC_PART, 1);
  testsupport::chooseItem(dlg, D::IDC_PART, 2);
  EXPECT_EQ(dlg.m_nDataPart, 2);
  // The whole list is compared, so each selection must send exactly one message, and setFacade
  // must send none.
  EXPECT_EQ(face.sent, (std::vector<std::pair<int, int>>{{4, 1}, {4, 2}}));
  // The dialog holds a plain pointer to a local object, so it is cleared before face goes out of
  // scope.
  dlg.setFacade(nullptr);
}

TEST_F(CxcStdSetDialog, TheDataPartBoxSendsTheFacadeItsMessage) {
  auto dlg = open();
  expectDataPartMessages<CMEGSpctmShow3DcxcFaceqv>(*dlg);
}

TEST_F(CxcStdSetDialog, EveryChangeRepaintsTheRegisteredWindows) {
  auto dlg = open();
  PaintCounter view;
  ASSERT_EQ(dlg->addControlledWindow(&view), 1);
  // Each action goes through a control, so the dialog's own message handling is tested along with
  // the repaint. The names only label failures.
  const struct {
    const char* name;
    std::function<void()> action;
  } changes[] = {
      {"Apply", [&] { testsupport::clickButton(*dlg, D::IDC_APPLY); }},
      {"radio", [&] { testsupport::clickButton(*dlg, D::IDC_SCALE_512); }},
      {"low slider", [&] { testsupport::scrollBar(*dlg, D::IDC_SCROLL_LOW, SB_LINERIGHT); }},
      {"high slider", [&] { testsupport::scrollBar(*dlg, D::IDC_SCROLL_HIGH, SB_LINELEFT); }},
      {"Polarity View", [&] { testsupport::clickButton(*dlg, D::IDC_POLARITY); }},
      {"level box", [&] { testsupport::chooseItem(*dlg, D::IDC_LEVEL, 1); }},
      {"time-window box", [&] { testsupport::chooseItem(*dlg, D::IDC_WINDOW, 0); }},
      {"data-part box", [&] { testsupport::chooseItem(*dlg, D::IDC_PART, 1); }},
      {"Autofit Trial Data", [&] { testsupport::clickButton(*dlg, D::IDC_FIT_TRIAL); }},
      {"Set Trial  to Select", [&] { testsupport::clickButton(*dlg, D::IDC_SET_TRIAL); }},
      {"Check Spectrum...", [&] { testsupport::clickButton(*dlg, D::IDC_CHECK_SPECTRUM); }},
      {"Refresh", [&] { testsupport::clickButton(*dlg, D::IDC_REFRESH); }},
  };
  for (const auto& c : changes) EXPECT_TRUE(view.repaintsAfter(c.action)) << c.name;
  // A hidden window is left alone.
  view.ShowWindow(SW_HIDE);
  // This check waits out the full pump limit, as no paint comes to end it early.
  EXPECT_FALSE(view.repaintsAfter([&] { testsupport::clickButton(*dlg, D::IDC_REFRESH); }));
}

TEST_F(CxcStdSetDialog, CheckSpectrumRecomputesTheSummariesAndRawDataNeedsARenderer) {
  auto dlg = open();
  testsupport::clickButton(*dlg, D::IDC_CHECK_SPECTRUM);
  const CSumCCSpctmDataqv* sum = data.cc->getSumCCSpctmData(0);
  // Entries 1, 2 and 3 of kOneShown are the expected mean, minimum and maximum grids; entry 0 is
  // the single pair used by pairRange.
  for (int s = 1; s <= 3; ++s) {
    double** g = s == 1 ? sum->gridMean : s == 2 ? sum->gridMin : sum->gridMax;
    // The expected grid is flat, with kOneF values for each t, while the summary is an array of
    // row pointers.
    for (int t = 0; t < kOneT; ++t)
      for (int f = 0; f < kOneF; ++f) EXPECT_DOUBLE_EQ(g[t][f], kOneShown[s].grid[t * kOneF + f]) << s;
  }
  dlg->setRenderer(nullptr);
  testsupport::clickButton(*dlg, D::IDC_RAW_DATA);
  // A count of exactly 1 also shows that the spectrum check before it raised no message.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Is there any MEG data?!"));
}

}  // namespace
