// The waveform contour-map colour-scale dialogs: the first load's scale from the range of the
// channel means (and its question when the range is empty), later loads from the dataset,
// window registration, the scroll bars, "Apply" and the radio buttons, the range buttons, and
// the control showing one dialog of each kind.
#include "render3d/meg_sensor_source_3d_d3d/DlgWaveContourMapSet.h"

#include "afxui/DC.h"
#include "afxui/ScrollBar.h"
#include "afxui/WndClass.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using D = CDlgWaveContourMapSet;
using testsupport::textOf;

// A shown window that counts its paints.
class PaintCounter : public CWnd {
 public:
  int paints = 0;
  // The window is shown because Windows sends no WM_PAINT to a hidden one, and the counter would
  // then stay at 0.
  PaintCounter() {
    CreateEx(0, AfxRegisterWndClass(0), CString("view").GetString(), WS_POPUP, 0, 0, 40, 30, nullptr, 0);
    ShowWindow(SW_SHOW);
  }
  // The first pump has a condition that is never true, so it runs to its limit and lets paints
  // that are already pending, such as the one from showing the window, be counted before the
  // action. The second ends at the first new paint; a false result therefore costs the whole limit
  // of 1000.
  bool repaintsAfter(const std::function<void()>& action) {
    testsupport::pumpUntil([] { return false; }, 20);
    const int before = paints;
    action();
    return testsupport::pumpUntil([&] { return paints > before; }, 1000);
  }

 protected:
  afx_msg void OnPaint() {
    // The paint DC validates the window's update region. Without it Windows would keep sending
    // WM_PAINT and the count would rise with no action behind it.
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintCounter, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class WaveDialog : public ::testing::Test {
 protected:
  // The two flags are static and outlive a dialog, so each test starts by setting them back to 1.
  // The selection 0 to 7 covers the eight samples that fill writes.
  void SetUp() override {
    CDlgWaveContourMapSetMeg::s_bShownOnly = 1;
    CDlgWaveContourMapSetEeg::s_bShownOnly = 1;
    ASSERT_EQ(data.data->setSelect(0, 7), 1);
    means({2, 6, -4}, 5);
  }
  // A "Yes" to the hidden-channel question leaves the MEG flag at 0 for the rest of the program;
  // this keeps it from reaching tests outside the fixture.
  void TearDown() override { CDlgWaveContourMapSetMeg::s_bShownOnly = 1; }
  // Constant samples: the MEG measuring channels 0, 2 and 5 get these means, EEG channel 3 its own.
  void means(std::initializer_list<double> meg, double eeg) {
    // Takes at most three MEG values; a fourth would index past this array.
    const int channels[] = {0, 2, 5};
    int i = 0;
    for (double v : meg) fill(channels[i++], v);
    fill(3, eeg);
  }
  // Eight equal samples make the channel's mean exactly v, so expected scales can be worked out
  // from the numbers passed to means.
  void fill(int channel, double v) {
    double* s = data.data->getTrialqv(-1)->getChannel(channel)->getDataWave();
    for (int k = 0; k < 8; ++k) s[k] = v;
  }
  // Creates the window but does not load values: the first load behaves differently from later
  // ones, so each test makes that call itself.
  template <class Dialog>
  std::unique_ptr<Dialog> open() {
    auto dlg = std::make_unique<Dialog>();
    dlg->m_pArrayMEData = &data.list;
    EXPECT_TRUE(dlg->Create(Dialog::IDD));
    return dlg;
  }
  int scrollPos(CDialog& dlg, int id) { return static_cast<CScrollBar*>(dlg.GetDlgItem(id))->GetScrollPos(); }
  const CDatasetDisplay& display() { return data.data->getDisplaySettings(); }

  sensortest::DatasetList data;
  // Answers message boxes in place of a user, with Yes until answer() sets something else, and
  // keeps their texts for the checks.
  testsupport::MessageBoxRecorder boxes{IDYES};
};

TEST_F(WaveDialog, TheFirstLoadTakesTheScaleFromTheMeansAndLaterLoadsFromTheDataset) {
  auto dlg = open<CDlgWaveContourMapSetMeg>();
  ASSERT_EQ(dlg->loadValues(), 1);
  // Means 2, 6, -4: high max(|6|, |-4|), low |6| / 2 since the minimum is not positive.
  EXPECT_DOUBLE_EQ(dlg->m_dSelectHigh, 6);
  EXPECT_DOUBLE_EQ(dlg->m_dSelectLow, 3);
  EXPECT_DOUBLE_EQ(display().maps.measureColourHigh, 6);
  EXPECT_DOUBLE_EQ(display().maps.measureColourLow, 3);
  EXPECT_EQ(textOf(*dlg, D::IDC_LABEL_LOW), "select low:3.000");
  EXPECT_EQ(textOf(*dlg, D::IDC_LABEL_HIGH), "select high:6.000");
  EXPECT_EQ(textOf(*dlg, D::IDC_TRIAL_MIN), "-4");
  EXPECT_EQ(textOf(*dlg, D::IDC_TRIAL_MAX), "6");
  EXPECT_EQ(scrollPos(*dlg, D::IDC_SCROLL_LOW), 512);  // 3 / (6 / 1024)
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_RES_512), 1);
  EXPECT_EQ(boxes.count(), 0u);

  // A later load reads the dataset.
  CDatasetDisplay d = display();
  // 1.5 differs from the 3 that the unchanged means would give again, so the label shows which
  // source the second load used.
  d.maps.measureColourLow = 1.5;
  d.maps.contourGridSize = 1024;
  data.data->setDisplaySettings(d);
  testsupport::clickButton(*dlg, D::IDC_UPDATE);
  EXPECT_EQ(textOf(*dlg, D::IDC_LABEL_LOW), "select low:1.500");
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_RES_1024), 1);
  dlg->DestroyWindow();

  // A positive minimum: low = (max - min) / 2.
  means({2, 6, 4}, 5);
  // A new dialog is needed, since the first one has used up its first load and would read the
  // dataset. Here (6 - 2) / 2 gives 2.
  auto meg = open<CDlgWaveContourMapSetMeg>();
  ASSERT_EQ(meg->loadValues(), 1);
  EXPECT_DOUBLE_EQ(meg->m_dSelectLow, 2);
  meg->DestroyWindow();
}

TEST_F(WaveDialog, AnEmptyRangeAsksForHiddenChannelsAndYesHoldsForEveryLaterMegDialog) {
  // The shown channels' means are equal; the hidden channel 5 differs.
  means({2, 2, 8}, 5);
  // With channel 5 hidden, the means left are 2 and 2, so maximum minus minimum is 0 and the range
  // counts as empty.
  ASSERT_EQ(data.data->setShowChnl4Alltrials(5, 0), 1);
  boxes.answer(IDNO);
  auto first = open<CDlgWaveContourMapSetMeg>();
  EXPECT_EQ(first->loadValues(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("MEG wave data range error! Try to check invisible channel?!"));
  // After "No" the first load is still pending, so the next loadValues works out the range again
  // and asks again instead of reading the dataset.
  EXPECT_EQ(first->m_bFirstLoad, 1);
  EXPECT_EQ(CDlgWaveContourMapSetMeg::s_bShownOnly, 1);

  boxes.answer(IDYES);
  // "Yes" clears the shared flag and the range is taken again within the same call, now with
  // channel 5: 2 to 8.
  EXPECT_EQ(first->loadValues(), 1);
  EXPECT_EQ(CDlgWaveContourMapSetMeg::s_bShownOnly, 0);
  EXPECT_DOUBLE_EQ(first->m_dTrialMax, 8);
  EXPECT_DOUBLE_EQ(first->m_dTrialMin, 2);

  // Another MEG dialog takes every channel at once; the EEG dialog has its own flag and asks.
  auto second = open<CDlgWaveContourMapSetMeg>();
  EXPECT_EQ(second->loadValues(), 1);
  // Both boxes came from the first dialog; the second found the flag already at 0 and had nothing
  // to ask.
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_DOUBLE_EQ(second->m_dTrialMax, 8);
  auto eeg = open<CDlgWaveContourMapSetEeg>();
  boxes.answer(IDNO);
  EXPECT_EQ(eeg->loadValues(), 0);  // one EEG channel: its range is empty
  EXPECT_EQ(boxes.texts().back(), CString("EEG wave data range error! Try to check invisible channel?!"));
  first->DestroyWindow();
  second->DestroyWindow();
  eeg->DestroyWindow();
}

// Null and a repeated window are turned down silently; only a full table raises the message. One
// window before the loop and eleven in it fill the twelve places, so windows[12] is the one too
// many.
TEST_F(WaveDialog, WindowsAreRegisteredOnceAndAtMostTwelve) {
  CDlgWaveContourMapSetMeg dlg;
  CWnd windows[13];
  EXPECT_EQ(dlg.registerWindow(nullptr), 0);
  EXPECT_EQ(dlg.registerWindow(&windows[0]), 1);
  EXPECT_EQ(dlg.registerWindow(&windows[0]), 0);
  for (int i = 1; i < 12; ++i) EXPECT_EQ(dlg.registerWindow(&windows[i]), 1) << i;
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(dlg.registerWindow(&windows[12]), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("Spectral settings control maximum 12 windows!"));
}

TEST_F(WaveDialog, ScrollingSetsTheValueAtOnceAndRepaints) {
  auto dlg = open<CDlgWaveContourMapSetMeg>();
  ASSERT_EQ(dlg->loadValues(), 1);
  PaintCounter view;
  dlg->registerWindow(&view);
  // A bar position counts 1024ths of the trial maximum, 6 here, so the low value of 3 starts at
  // position 512.
  const double step = 6.0 / 1024;
  struct Case {
    int bar;
    // The order matters, since each low case starts where the one before ended: 512 + 1 = 513, a
    // page of 102 back gives 411, then the left end, where one more step stays at 0. The two thumb
    // codes take the position sent with them.
    UINT code;
    int pos, want;
  } cases[] = {
      {D::IDC_SCROLL_LOW, SB_LINERIGHT, 0, 513},   {D::IDC_SCROLL_LOW, SB_PAGELEFT, 0, 411},
      {D::IDC_SCROLL_LOW, SB_LEFT, 0, 0},          {D::IDC_SCROLL_LOW, SB_LINELEFT, 0, 0},
      {D::IDC_SCROLL_HIGH, SB_THUMBPOSITION, 300, 300}, {D::IDC_SCROLL_HIGH, SB_THUMBTRACK, 200, 200},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(view.repaintsAfter([&] { testsupport::scrollBar(*dlg, c.bar, c.code, c.pos); })) << c.want;
    EXPECT_EQ(scrollPos(*dlg, c.bar), c.want);
    const bool low = c.bar == D::IDC_SCROLL_LOW;
    EXPECT_DOUBLE_EQ(low ? display().maps.measureColourLow : display().maps.measureColourHigh, step * c.want);
    CString label;
    // Scrolling words its labels differently from loading: "Select Low:" and "Select High: " with
    // a space, against "select low:" and "select high:". Position 513 gives 3.0059, shown as
    // 3.006.
    label.Format(low ? "Select Low:%0.3f" : "Select High: %0.3f", step * c.want);
    EXPECT_EQ(textOf(*dlg, low ? D::IDC_LABEL_LOW : D::IDC_LABEL_HIGH), label);
  }
  dlg->DestroyWindow();
}

TEST_F(WaveDialog, ApplyAndTheRadioButtonsWriteTheScaleAndResolution) {
  auto dlg = open<CDlgWaveContourMapSetMeg>();
  ASSERT_EQ(dlg->loadValues(), 1);
  PaintCounter view;
  dlg->registerWindow(&view);
  testsupport::typeInto(*dlg, D::IDC_SELECT_LOW, "0.5");
  testsupport::typeInto(*dlg, D::IDC_SELECT_HIGH, "4.5");
  EXPECT_TRUE(view.repaintsAfter([&] { testsupport::clickButton(*dlg, D::IDC_APPLY); }));
  EXPECT_DOUBLE_EQ(display().maps.measureColourLow, 0.5);
  EXPECT_DOUBLE_EQ(display().maps.measureColourHigh, 4.5);
  // The dialog loads with 512, so that button comes last; in this order each click changes the
  // stored resolution.
  const struct {
    int radio, resolution;
  } radios[] = {{D::IDC_RES_256, 256}, {D::IDC_RES_768, 768}, {D::IDC_RES_1024, 1024}, {D::IDC_RES_512, 512}};
  for (const auto& r : radios) {
    testsupport::clickButton(*dlg, r.radio);
    EXPECT_EQ(display().maps.contourGridSize, r.resolution);
  }
  dlg->DestroyWindow();
}

TEST_F(WaveDialog, RangeButtonsAutofitAndTheirChecks) {
  auto dlg = open<CDlgWaveContourMapSetMeg>();
  ASSERT_EQ(dlg->loadValues(), 1);
  // "Set Trial Range" with a positive minimum: low is that minimum, high the largest magnitude.
  means({3, 7, 5}, 5);
  // The largest of |3| and |7| is 7. Low is the minimum itself here, unlike the first load, which
  // would take (7 - 3) / 2 = 2.
  ASSERT_EQ(dlg->setTrialRange(), 1);
  EXPECT_DOUBLE_EQ(display().maps.measureColourLow, 3);
  EXPECT_DOUBLE_EQ(display().maps.measureColourHigh, 7);
  // "Autofit": high halved; a negative minimum gives low 0.
  means({-8, 2, 1}, 5);
  // The largest magnitude is |-8| = 8, and half of it gives the high value of 4.
  ASSERT_EQ(dlg->autofit(), 1);
  EXPECT_DOUBLE_EQ(display().maps.measureColourLow, 0);
  EXPECT_DOUBLE_EQ(display().maps.measureColourHigh, 4);
  EXPECT_EQ(textOf(*dlg, D::IDC_TRIAL_MIN), "-8");
  // An empty range is refused by "Get Range" and "Set Trial Range".
  means({1, 1, 1}, 5);
  // Each refusal shows its own box, hence two in all, and neither writes to the dataset: high is
  // still the 4 from "Autofit".
  EXPECT_EQ(dlg->getRange(), 0);
  EXPECT_EQ(dlg->setTrialRange(), 0);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Spectral data range error!"));
  EXPECT_DOUBLE_EQ(display().maps.measureColourHigh, 4);
  // A trial maximum of 0 leaves the scroll bars where they are.
  means({0, -2, -1}, 5);
  // A position is the value divided by maximum / 1024, so a maximum of 0 leaves no step to divide
  // by. The range itself, -2 to 0, is not empty, so getRange still succeeds.
  const int before = scrollPos(*dlg, D::IDC_SCROLL_LOW);
  ASSERT_EQ(dlg->getRange(), 1);
  EXPECT_DOUBLE_EQ(dlg->m_dTrialMax, 0);
  EXPECT_EQ(scrollPos(*dlg, D::IDC_SCROLL_LOW), before);
  dlg->DestroyWindow();
}

TEST_F(WaveDialog, WithoutATrialNothingIsDoneAndRawDataAsks) {
  // An empty list gives the dialog no dataset and so no trial; loading, applying and autofit each
  // return 0 without raising a box, as the single box counted at the end shows.
  CArrayMEDataSetqv empty;
  auto dlg = std::make_unique<CDlgWaveContourMapSetEeg>();
  dlg->m_pArrayMEData = &empty;
  ASSERT_TRUE(dlg->Create(CDlgWaveContourMapSetEeg::IDD));
  EXPECT_EQ(dlg->loadValues(), 0);
  EXPECT_EQ(dlg->applyValues(), 0);
  EXPECT_EQ(dlg->autofit(), 0);
  // "Refresh" without a trial repaints no registered window.
  PaintCounter view;
  dlg->registerWindow(&view);
  // Proving that no paint comes means waiting out the helper's full limit, so this line is slow by
  // design.
  EXPECT_FALSE(view.repaintsAfter([&] { testsupport::clickButton(*dlg, D::IDC_REFRESH); }));
  testsupport::clickButton(*dlg, D::IDC_RAW_DATA);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("Is there any EEG/MEG data?!"));
  dlg->DestroyWindow();
}

TEST_F(WaveDialog, TheControlShowsOneDialogOfEachKindAndExitKeepsIt) {
  CStatD3DMqv control;
  control.setCbfGetMEGData(&data.list);
  PaintCounter view;
  EXPECT_EQ(control.showDlgCntMapSetMeg(&view, nullptr), 1);
  CDlgWaveContourMapSetMeg* dlg = control.m_pDlgCntMapMeg;
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // The caller's window is registered before the control, which fixes their places as 0 and 1.
  EXPECT_EQ(dlg->m_pWnds[0], &view);
  EXPECT_EQ(dlg->m_pWnds[1], &control);
  // 6 is the largest mean set up by the fixture: showing the dialog also ran its first load and
  // stored the scale.
  EXPECT_DOUBLE_EQ(display().maps.measureColourHigh, 6);
  // OK hides the dialog without deleting it, so the second call finds the same object and shows it
  // again.
  testsupport::clickButton(*dlg, IDOK);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(control.showDlgCntMapSetMeg(&view, nullptr), 1);
  EXPECT_EQ(control.m_pDlgCntMapMeg, dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->m_pWnds[2], nullptr);  // both already registered
  EXPECT_EQ(control.showDlgCntMapSetEeg(nullptr, nullptr), 1);
  ASSERT_NE(control.m_pDlgCntMapEeg, nullptr);
  // The null window was turned down and took no place, so the control comes first here.
  EXPECT_EQ(control.m_pDlgCntMapEeg->m_pWnds[0], &control);
}

}  // namespace
