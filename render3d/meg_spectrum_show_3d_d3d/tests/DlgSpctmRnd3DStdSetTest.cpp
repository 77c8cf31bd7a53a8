// The spectrum display-parameter dialog: window registration, the first load's range from the
// data and later loads from the renderer, the scroll bars in steps of the trial maximum, the
// fit of a range and the scale-size radio buttons.
#include "render3d/meg_spectrum_show_3d_d3d/DlgSpctmRnd3DStdSet.h"

#include "afxui/ScrollBar.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using D = CDlgSpctmRnd3DStdSet;
using testsupport::textOf;

// As in Win32, a bar of range 0..1024 with a page of 102 stops at 1024 - 102 + 1.
constexpr int kTop = D::kScrollMax - D::kScrollPage + 1;

// Each test gets a fresh fixture, so the renderer's range and the recorded boxes start anew. The
// maximum 2.048 makes one of the 1024 scroll steps worth 2.048 / 1024 = 0.002. The formula gives
// -1 at (0, 0) and at most -0.2 elsewhere, so the peak at (3, 2) alone sets the maximum.
class StdSetDialog : public ::testing::Test {
 protected:
  // Values -1 .. 2.048 on a 4 x 3 grid: the largest at (3, 2).
  StdSetDialog() : data(4, 3, [](INT64 t, INT64 f) { return t == 3 && f == 2 ? 2.048 : double(t + f) / 5 - 1; }) {
    EXPECT_EQ(renderer.setDrawMEGData(&data.list), 1);
  }
  // Renderer and list are set before Create because creating the dialog already loads the settings
  // from them. The dialog keeps pointers into the fixture, so it must not outlive the test body.
  std::unique_ptr<D> open() {
    auto dlg = std::make_unique<D>();
    dlg->m_pRenderer = &renderer;
    dlg->m_pList = &data.list;
    EXPECT_TRUE(dlg->Create(D::IDD));
    return dlg;
  }
  // The cast is unchecked: id must name a scroll bar of a created dialog.
  int scrollPos(D& dlg, int id) { return static_cast<CScrollBar*>(dlg.GetDlgItem(id))->GetScrollPos(); }

  // Declared before the renderer, so it is destroyed after the renderer bound to its list.
  spctmtest::SpectrumData data;
  CMEGSpctm3DRndqv renderer;
  testsupport::MessageBoxRecorder boxes;
};

TEST_F(StdSetDialog, AWindowIsListedOnceAndAThirteenthIsRefused) {
  D dlg;
  std::vector<CWnd> windows(13);
  EXPECT_EQ(dlg.addControlledWindow(nullptr), 0);
  EXPECT_EQ(dlg.addControlledWindow(&windows[0]), 1);
  EXPECT_EQ(dlg.addControlledWindow(&windows[0]), 0);
  for (int i = 1; i < 12; ++i) EXPECT_EQ(dlg.addControlledWindow(&windows[size_t(i)]), 1) << i;
  // Covers the null and the repeated window above as well: both are refused without a message.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(dlg.addControlledWindow(&windows[12]), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("Spectral settings control maximum 12 windows!"));
  EXPECT_EQ(dlg.m_pWnds[11], &windows[11]);
}

TEST_F(StdSetDialog, TheDialogCarriesItsBigIcon) {
  auto dlg = open();
  EXPECT_EQ(afxui::iconResourceId(dlg->GetIcon(TRUE)), 3917u);
}

TEST_F(StdSetDialog, TheFirstLoadTakesTheDataAndLaterLoadsTheRenderer) {
  // Set before the dialog opens, since the load chooses the radio button from it.
  renderer.m_nScaleSize = 765;
  auto dlg = open();  // the opening loads
  EXPECT_EQ(dlg->m_bFirstLoad, 0);
  EXPECT_DOUBLE_EQ(dlg->m_dTrialMax, 2.048);
  EXPECT_DOUBLE_EQ(dlg->m_dTrialMin, -1);
  EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, dlg->m_dChnlMax);
  EXPECT_DOUBLE_EQ(renderer.m_dColorLow, dlg->m_dChnlMin);
  EXPECT_DOUBLE_EQ(dlg->m_dSelectHigh, dlg->m_dChnlMax);
  // A scale size that is none of the first three shows "1024"; applying writes 1024.
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_SCALE_1024), 1);
  testsupport::clickButton(*dlg, D::IDC_APPLY);
  EXPECT_EQ(renderer.m_nScaleSize, 1024);

  // Written straight to the renderer, so the dialog learns of the values only through the update
  // button. That is the reverse of the first load, which writes the data's range into the
  // renderer.
  renderer.m_dColorLow = 0.25;
  renderer.m_dColorHigh = 1.5;
  renderer.m_nScaleSize = 512;
  testsupport::clickButton(*dlg, D::IDC_UPDATE);
  EXPECT_EQ(textOf(*dlg, D::IDC_LOW_TEXT), "select low:0.250");
  EXPECT_EQ(textOf(*dlg, D::IDC_HIGH_TEXT), "select high:1.500");
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_SCALE_512), 1);
  EXPECT_DOUBLE_EQ(dlg->m_dTrialMax, 2.048);  // kept from the first load
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(StdSetDialog, AFlatSpectrumIsARangeErrorAndLeavesTheFirstLoadToCome) {
  // A constant channel has equal minimum and maximum, which leaves no range to select from.
  data.setChannel(4, 3, [](INT64, INT64) { return 0.5; });
  D dlg;
  dlg.m_pRenderer = &renderer;
  dlg.m_pList = &data.list;
  EXPECT_EQ(dlg.loadSettings(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("Spectral data range error!"));
  // Still 1, so the next load again counts as the first and takes its range from the data.
  EXPECT_EQ(dlg.m_bFirstLoad, 1);
}

TEST_F(StdSetDialog, ScrollBarsMoveInStepsOfTheTrialMaximum) {
  auto dlg = open();
  ASSERT_DOUBLE_EQ(dlg->m_dTrialMax, 2.048);
  // Position 512 times 0.002 gives 1.024.
  testsupport::scrollBar(*dlg, D::IDC_SCROLL_LOW, SB_THUMBPOSITION, 512);
  EXPECT_DOUBLE_EQ(dlg->m_dSelectLow, 1.024);
  EXPECT_DOUBLE_EQ(renderer.m_dColorLow, 1.024);
  EXPECT_EQ(textOf(*dlg, D::IDC_LOW_TEXT), "Select Low:1.024");

  // A page is 102 positions: 512 + 102 = 614, while 50 - 102 is held at 0 and 900 + 102 = 1002 at
  // kTop = 923.
  const struct {
    int from;
    UINT code;
    int to;
  } moves[] = {{512, SB_LINELEFT, 511}, {512, SB_LINERIGHT, 513}, {512, SB_PAGERIGHT, 614},
               {50, SB_PAGELEFT, 0},    {900, SB_PAGERIGHT, kTop}, {300, SB_LEFT, 0},
               {300, SB_RIGHT, kTop},   {kTop, SB_LINERIGHT, kTop}};
  auto* bar = static_cast<CScrollBar*>(dlg->GetDlgItem(D::IDC_SCROLL_HIGH));
  for (const auto& m : moves) {
    // SetScrollPos sends no scroll message, so it only prepares the start position; the renderer's
    // value changes with the message that follows.
    bar->SetScrollPos(m.from);
    testsupport::scrollBar(*dlg, D::IDC_SCROLL_HIGH, m.code);
    EXPECT_EQ(bar->GetScrollPos(), m.to) << m.from << " code " << m.code;
    EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, 0.002 * m.to) << m.from << " code " << m.code;
  }
  testsupport::scrollBar(*dlg, D::IDC_SCROLL_HIGH, SB_THUMBTRACK, 300);
  EXPECT_EQ(textOf(*dlg, D::IDC_HIGH_TEXT), "Select High: 0.600");
}

// The trial maximum is the divisor when a value is turned into a position, so at 0 the bars are
// left alone and the call still reports 1. With 2.048 the values 0.3 and 0.9 would have moved them
// to 150 and 450.
TEST_F(StdSetDialog, WithoutATrialMaximumTheScrollPositionsStay) {
  auto dlg = open();
  dlg->m_dTrialMax = 0;
  dlg->m_dSelectLow = 0.3;
  dlg->m_dSelectHigh = 0.9;
  const int low = scrollPos(*dlg, D::IDC_SCROLL_LOW), high = scrollPos(*dlg, D::IDC_SCROLL_HIGH);
  EXPECT_EQ(dlg->setScrollPositions(), 1);
  EXPECT_EQ(scrollPos(*dlg, D::IDC_SCROLL_LOW), low);
  EXPECT_EQ(scrollPos(*dlg, D::IDC_SCROLL_HIGH), high);
}

TEST_F(StdSetDialog, FittingARangeTakesTheSmallerMagnitudeAndTheMiddle) {
  auto dlg = open();
  const struct {
    double a, b, low, high;
  } cases[] = {{-3, 1, 1, 2}, {1, -3, 1, 2}, {0.5, 2.5, 0.5, 1.5}, {-2, -2, 2, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(dlg->fitRange(c.a, c.b), 1);
    EXPECT_DOUBLE_EQ(dlg->m_dSelectLow, c.low) << c.a << " " << c.b;
    EXPECT_DOUBLE_EQ(dlg->m_dSelectHigh, c.high) << c.a << " " << c.b;
    EXPECT_DOUBLE_EQ(renderer.m_dColorLow, c.low);
    EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, c.high);
  }
  // 0.5 .. 1.5 on the bars of trial maximum 2.048: positions 0.5 / 0.002 and 1.5 / 0.002.
  dlg->fitRange(0.5, 2.5);
  EXPECT_EQ(scrollPos(*dlg, D::IDC_SCROLL_LOW), 250);
  EXPECT_EQ(scrollPos(*dlg, D::IDC_SCROLL_HIGH), 750);
}

TEST_F(StdSetDialog, TheTrialAndRawDataButtonsNeedATrial) {
  auto dlg = open();
  // "Set Trial  to Select": the larger magnitude high, low 0 for a minimum not above 0.
  testsupport::clickButton(*dlg, D::IDC_SET_TRIAL);
  EXPECT_DOUBLE_EQ(renderer.m_dColorHigh, 2.048);
  EXPECT_DOUBLE_EQ(renderer.m_dColorLow, 0);
  // The level combo box drives the renderer.
  testsupport::chooseItem(*dlg, D::IDC_LEVEL, 2);
  EXPECT_EQ(renderer.m_nLevel, 2);
  testsupport::setChecked(*dlg, D::IDC_POLARITY, 0);
  testsupport::clickButton(*dlg, D::IDC_POLARITY);
  // Compared with the box as it stands after the click, not with a fixed value, so the check holds
  // whether or not the simulated click toggles it.
  EXPECT_EQ(renderer.m_nPolarity, testsupport::checkOf(*dlg, D::IDC_POLARITY));

  // A list without data sets, and no renderer set on this dialog. Two clicks must give exactly two
  // boxes, so creating the dialog on an empty list has to stay silent.
  CArrayMEDataSetqv none;
  D empty;
  empty.m_pList = &none;
  ASSERT_TRUE(empty.Create(D::IDD));
  for (int id : {D::IDC_CHECK_SPECTRUM, D::IDC_RAW_DATA}) testsupport::clickButton(empty, id);
  ASSERT_EQ(boxes.count(), 2u);
  for (const CString& text : boxes.texts()) EXPECT_EQ(text, CString("Is there any MEG data?!"));
}

}  // namespace
