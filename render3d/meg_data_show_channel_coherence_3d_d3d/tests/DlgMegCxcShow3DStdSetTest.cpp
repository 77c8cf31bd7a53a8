// The display settings dialog of the link views, headless: the range fit of the first load,
// the scroll bars and their limits, apply and "Exit", the class choice, the EEG slot.
#include "render3d/meg_data_show_channel_coherence_3d_d3d/DlgMegCxcShow3DStdSet.h"

#include "afxui/ScrollBar.h"
#include "afxui/Wnd.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/StaticChnlCoh3D.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/tests/CxcLinkFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using D = CDlgMegCxcShow3DStdSet;
using cxclinktest::LinkData;
using testsupport::textOf;

// As in Win32, a bar of range 0..1024 with a page of 102 stops at 1024 - 102 + 1.
constexpr int kTop = D::kBarMax - D::kBarPage + 1;

// Drives the settings dialog against a real link view and checks that both agree after each step.
// The fixture owns the dataset, the view and a recorder that catches message boxes, so an error
// shows up as a recorded text. A test first fills the data with makeData, then opens the dialog
// with or without the range fit, and then works its controls. Changes are read back from the view
// as well as from the dialog, because the dialog writes its limits, colour scale and class through
// to the view.
class CxcShow3DStdSet : public ::testing::Test {
 protected:
  // Three channels; off the diagonal the values run from lo to hi (the diagonal, 5, is left out
  // of the range).
  void makeData(double lo, double hi) {
    // The low value sits in a single cell, row 0, column 1 at time 0, so the range search has to
    // visit the first sample to find it. The diagonal's 5 would become the maximum if it were not
    // skipped.
    data.addClass(0, 2, [=](int r, int c, int t) { return r == c ? 5.0 : t == 0 && r == 0 && c == 1 ? lo : hi; });
    view.setCbfGetMEGData(&data.list);
  }
  // The pointers and fitRange must be set before Create, because the first load happens while the
  // window is being created.
  std::unique_ptr<D> open(int fit) {
    auto dlg = std::make_unique<D>();
    dlg->dataSets = &data.list;
    dlg->megView = &view;
    dlg->fitRange = fit;
    EXPECT_TRUE(dlg->Create(D::IDD));
    return dlg;
  }
  static int pos(D& dlg, int id) { return static_cast<CScrollBar*>(dlg.GetDlgItem(id))->GetScrollPos(); }

  LinkData data{{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}};
  CStaticChnlCoh3DWaveqv view;
  testsupport::MessageBoxRecorder boxes;
};

TEST_F(CxcShow3DStdSet, ItsBigIconIsIcon2000) {
  makeData(0.1, 0.9);
  auto dlg = open(1);
  EXPECT_EQ(afxui::iconResourceId(dlg->GetIcon(TRUE)), 2000u);
}

TEST_F(CxcShow3DStdSet, TheFirstLoadFitsTheLimitsToTheClassRange) {
  struct Case {
    double lo, hi;
    double low, high;
    int lowPos, highPos;
  } cases[] = {
      // A minimum at or below 0: low = |max| / 2; the high bar stops at its top.
      {-0.2, 0.8, 0.4, 0.8, 465, kTop},
      // A positive minimum: low = |max - min| / 2.
      {0.3, 0.9, 0.3, 0.9, 310, kTop},
      // |min| above max: high = |min|.
      {-1.0, 0.5, 0.25, 1.0, 465, kTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << " .. " << c.hi);
    makeData(c.lo, c.hi);
    auto dlg = open(1);
    EXPECT_DOUBLE_EQ(dlg->lowValue, c.low);
    EXPECT_DOUBLE_EQ(dlg->highValue, c.high);
    // The fit reaches the view during the load itself, without a press of Apply.
    EXPECT_DOUBLE_EQ(view.lowLimit, c.low);
    EXPECT_DOUBLE_EQ(view.highLimit, c.high);
    // The fit is done once: the load clears the request, so a later load keeps the limits chosen
    // since.
    EXPECT_EQ(dlg->fitRange, 0);
    CString low, high;
    low.Format("select low:%0.3f->%0.3f", c.lo, c.low);
    // The high text runs from the limit to the data's maximum, so the third case reads 1.000 to
    // 0.500.
    high.Format("select high:%0.3f->%0.3f", c.high, c.hi);
    EXPECT_EQ(textOf(*dlg, D::IDC_LOW_TEXT), low);
    EXPECT_EQ(textOf(*dlg, D::IDC_HIGH_TEXT), high);
    EXPECT_EQ(pos(*dlg, D::IDC_LOW_BAR), c.lowPos);
    EXPECT_EQ(pos(*dlg, D::IDC_HIGH_BAR), c.highPos);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// With minimum equal to maximum there is no range to fit, and the load reports this in one message
// box. The dialog stays usable: a second load without the fit copies limits, colour scale and
// polarity from the view.
TEST_F(CxcShow3DStdSet, AFlatRangeIsAnErrorAndLaterLoadsTakeTheViewsLimits) {
  makeData(0.5, 0.5);
  auto dlg = open(1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("Cxc data range error!"));
  view.lowLimit = 0.2;
  view.highLimit = 0.45;
  view.colourScale = 4;
  view.polarityView = 1;
  dlg->fitRange = 0;
  EXPECT_EQ(dlg->loadSettings(), 1);
  EXPECT_DOUBLE_EQ(dlg->lowValue, 0.2);
  EXPECT_DOUBLE_EQ(dlg->highValue, 0.45);
  EXPECT_EQ(dlg->colourScale, 4);
  // Colour scale 4 belongs to the 768 button, as 5 does to the 1024 button and 1 to the 2 button
  // in the test of the choices.
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_SCALE_768), 1);
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_POLARITY), 1);
}

TEST_F(CxcShow3DStdSet, TheScrollBarsMoveTheLimitsWithinTheBarRange) {
  makeData(-0.2, 0.8);
  auto dlg = open(0);
  // One bar step in limit units: 1.1 times the maximum 0.8, divided by 1024, about 0.00086.
  // Position 402 therefore means a limit of about 0.345.
  const double step = 1.1 * 0.8 / 1024;
  struct Move {
    int id;
    int from;
    UINT code;
    int thumb;
    int to;
  } moves[] = {
      {D::IDC_LOW_BAR, 100, SB_LINERIGHT, 0, 101},   {D::IDC_LOW_BAR, 0, SB_LINELEFT, 0, 0},
      {D::IDC_LOW_BAR, 50, SB_PAGELEFT, 0, 0},       {D::IDC_LOW_BAR, 900, SB_PAGERIGHT, 0, kTop},
      {D::IDC_HIGH_BAR, 300, SB_PAGERIGHT, 0, 402},  {D::IDC_HIGH_BAR, 10, SB_RIGHT, 0, kTop},
      {D::IDC_HIGH_BAR, 600, SB_LEFT, 0, 0},         {D::IDC_HIGH_BAR, 5, SB_THUMBTRACK, 700, 700},
      {D::IDC_LOW_BAR, 5, SB_THUMBPOSITION, 2000, kTop},
  };
  // A line moves the bar by 1 and a page by 102, so 300 becomes 402. Results outside the bar are
  // clamped: a page left from 50 ends at 0, and a thumb at 2000 ends at the top.
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << "bar " << m.id << " from " << m.from << " code " << m.code);
    auto* bar = static_cast<CScrollBar*>(dlg->GetDlgItem(m.id));
    bar->SetScrollPos(m.from);
    testsupport::scrollBar(*dlg, m.id, m.code, m.thumb);
    EXPECT_EQ(bar->GetScrollPos(), m.to);
    const bool low = m.id == D::IDC_LOW_BAR;
    EXPECT_DOUBLE_EQ(low ? view.lowLimit : view.highLimit, step * m.to);
    EXPECT_DOUBLE_EQ(low ? dlg->lowValue : dlg->highValue, step * m.to);
    CString text;
    // The texts written while scrolling start with capitals, and the high one has a space after
    // the colon, unlike the texts of the load. The comparison is exact, so the two formats must
    // stay apart.
    if (low)
      text.Format("Select Low:%0.3f->%0.3f", -0.2, step * m.to);
    else
      text.Format("Select High: %0.3f->%0.3f", step * m.to, 0.8);
    EXPECT_EQ(textOf(*dlg, m.id == D::IDC_LOW_BAR ? D::IDC_LOW_TEXT : D::IDC_HIGH_TEXT), text);
  }
  // The end of a scroll keeps the position and takes the limit from it.
  static_cast<CScrollBar*>(dlg->GetDlgItem(D::IDC_LOW_BAR))->SetScrollPos(333);
  // The handler is called directly here. Position 333 gives a limit of about 0.286.
  EXPECT_EQ(dlg->scrollSelectLow(SB_ENDSCROLL, 0), 1);
  EXPECT_EQ(pos(*dlg, D::IDC_LOW_BAR), 333);
  EXPECT_DOUBLE_EQ(view.lowLimit, step * 333);
}

TEST_F(CxcShow3DStdSet, ApplyExitAndTheClassChoice) {
  makeData(-0.2, 0.8);
  auto dlg = open(0);
  testsupport::clickButton(*dlg, D::IDC_SCALE_1024);
  EXPECT_EQ(view.colourScale, 5);
  testsupport::setChecked(*dlg, D::IDC_POLARITY, 1);
  testsupport::clickButton(*dlg, D::IDC_POLARITY);
  // The expected value is read from the check box, so the test holds whether or not the simulated
  // click toggles it.
  EXPECT_EQ(view.polarityView, testsupport::checkOf(*dlg, D::IDC_POLARITY));
  // Apply takes the limits from the dialog's fields, so values set there without moving a bar
  // reach the view.
  dlg->lowValue = 0.33;
  dlg->highValue = 0.66;
  testsupport::clickButton(*dlg, D::IDC_APPLY);
  EXPECT_DOUBLE_EQ(view.lowLimit, 0.33);
  EXPECT_DOUBLE_EQ(view.highLimit, 0.66);
  // A class without data is refused; one with data becomes the view's.
  testsupport::chooseItem(*dlg, D::IDC_CLASS, 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("No Cxc Data for this class!?"));
  // A refused choice leaves the view on its former class.
  EXPECT_EQ(view.cohClass, 0);
  data.addClass(1, 2, [](int, int, int) { return 0.1; });
  testsupport::chooseItem(*dlg, D::IDC_CLASS, 1);
  EXPECT_EQ(view.cohClass, 1);
  EXPECT_EQ(dlg->cohClass, 1);
  // The count is still 1 from the refusal, so the accepted choice raised no further message.
  EXPECT_EQ(boxes.count(), 1u);
  testsupport::clickButton(*dlg, D::IDC_SCALE_2);
  testsupport::clickButton(*dlg, IDOK);
  EXPECT_EQ(view.colourScale, 1);
  EXPECT_EQ(view.cohClass, 1);
  EXPECT_FALSE(dlg->IsWindowVisible());
}

TEST_F(CxcShow3DStdSet, TheEegSlotIsTheTargetWithoutAMegView) {
  makeData(0.3, 0.9);
  CStaticEegCxc3DWaveqv eeg;
  eeg.setCbfGetMEGData(&data.list);
  // The dialog is built by hand because open() would set the MEG view, which must stay null for
  // the EEG view to become the target.
  D dlg;
  dlg.dataSets = &data.list;
  dlg.eegView = &eeg;
  dlg.fitRange = 1;
  EXPECT_EQ(dlg.targetView(), &eeg);
  ASSERT_TRUE(dlg.Create(D::IDD));
  EXPECT_DOUBLE_EQ(eeg.highLimit, 0.9);
  EXPECT_DOUBLE_EQ(eeg.lowLimit, 0.3);
  // Without a dataset nothing loads.
  D none;
  EXPECT_EQ(none.loadSettings(), 0);
  // Applying without a view or dataset is accepted and returns 1, while loading reports 0.
  EXPECT_EQ(none.applySettings(), 1);
}

}  // namespace
