// The standard spectrum settings windows: the controlled windows, the first range from the
// data, the fit and select buttons, colour counts, the scroll bars and the relay of a new data
// type.
#include "display/spectrum/DlgSpctmShowStdSet.h"

#include "display/spectrum/DlgSpctm1C.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/MEGSpctmShow2DFace.h"
#include "display/spectrum/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using spectest::SpectrumData;
using D = CDlgSpctmShowStdSet;

namespace {

// Real values from lo (channel 0, first point) to hi (channel 1, last point).
SpectrumData ranged(double lo, double hi) {
  // With -3 and 5 the other 22 of the 24 points hold 1, so channel 0 spans -3 to 1 and channel 1
  // spans 1 to 5. With lo equal to hi the data is constant.
  return SpectrumData(2, 4, 3, [=](int c, INT64 t, INT64 f) {
    if (c == 0 && t == 0 && f == 0) return lo;
    if (c == 1 && t == 3 && f == 2) return hi;
    return (lo + hi) / 2;
  });
}

class Settings : public ::testing::Test {
 protected:
  void open(SpectrumData& data) {
    // The data and the drawer are set before Create, since creating the window already takes the
    // first range from the one and writes it to the other.
    dlg.m_dataSets = &data.list;
    dlg.m_drawer = &drawer;
    ASSERT_TRUE(dlg.Create(CDlgMegSpctmShowStdSet::IDD));
  }
  void TearDown() override {
    // A test that makes its own dialogs leaves this one without a window.
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
  // std::stod throws on text that does not start with a number, so an empty field fails the test.
  double number(int id) { return std::stod(testsupport::textOf(dlg, id).toUtf8()); }
  testsupport::MessageBoxRecorder boxes;
  // Declared before the dialog, which points to it, so it is destroyed after the dialog.
  CMEGSpctmDrawqv drawer;
  CDlgMegSpctmShowStdSet dlg;
};

TEST_F(Settings, TheFirstRangeComesFromTheData) {
  struct Case {
    double lo, hi, high, low;
  };
  // Data that crosses zero gets half its maximum as the low end (5 / 2 = 2.5); data wholly above
  // zero gets its own minimum, 2.
  for (const Case& c : {Case{-3, 5, 5, 2.5}, Case{2, 6, 6, 2}}) {
    SCOPED_TRACE(c.lo);
    SpectrumData data = ranged(c.lo, c.hi);
    // Each case needs a new dialog, because m_firstRange drops to 0 once a range is taken. The
    // drawer is shared: it enters the second case still holding 9, which the new first range must
    // replace with 6.
    CDlgMegSpctmShowStdSet d;
    d.m_dataSets = &data.list;
    d.m_drawer = &drawer;
    ASSERT_TRUE(d.Create(CDlgMegSpctmShowStdSet::IDD));
    EXPECT_DOUBLE_EQ(d.m_selectHigh, c.high);
    EXPECT_DOUBLE_EQ(d.m_selectLow, c.low);
    EXPECT_DOUBLE_EQ(drawer.m_stdMax, c.high);
    EXPECT_DOUBLE_EQ(drawer.m_stdThreshold, c.low);
    EXPECT_DOUBLE_EQ(d.m_trialMin, c.lo);
    EXPECT_DOUBLE_EQ(d.m_trialMax, c.hi);
    EXPECT_EQ(d.m_firstRange, 0);
    EXPECT_EQ(testsupport::textOf(d, D::IDC_HIGH_LABEL).Left(12), CString("select high:"));
    // Afterwards the window shows the drawer's range.
    drawer.m_stdMax = 9;
    EXPECT_EQ(d.updateControls(), 1);
    EXPECT_DOUBLE_EQ(d.m_selectHigh, 9);
    d.DestroyWindow();
  }
}

TEST_F(Settings, FitAndSelectButtons) {
  SpectrumData data = ranged(-3, 5);
  open(data);
  testsupport::clickButton(dlg, D::IDC_AUTOFIT_TRIAL);
  // Half the larger magnitude of -3 and 5; the threshold falls from the first range's 2.5 to 0.
  EXPECT_DOUBLE_EQ(drawer.m_stdMax, 2.5);
  EXPECT_DOUBLE_EQ(drawer.m_stdThreshold, 0);
  testsupport::clickButton(dlg, D::IDC_TRIAL_TO_SELECT);
  EXPECT_DOUBLE_EQ(drawer.m_stdMax, 5);
  EXPECT_DOUBLE_EQ(drawer.m_stdThreshold, 0);
  EXPECT_DOUBLE_EQ(number(D::IDC_SELECT_HIGH), 5);
  // The current channel (channel 0) spans -3 to 1.
  testsupport::clickButton(dlg, D::IDC_CHANNEL_TO_SELECT);
  // The larger magnitude wins over the signed maximum: 3 from -3, not 1.
  EXPECT_DOUBLE_EQ(drawer.m_stdMax, 3);
  EXPECT_DOUBLE_EQ(dlg.m_channelMin, -3);
  testsupport::clickButton(dlg, D::IDC_AUTOFIT_CHANNEL);
  // The fit overwrites the signed channel minimum of -3 checked above, so the order of these two
  // clicks matters. The new maximum is 3 / 2 = 1.5.
  EXPECT_DOUBLE_EQ(dlg.m_channelMin, 1);  // magnitudes: 1 to 3
  EXPECT_DOUBLE_EQ(drawer.m_stdMax, 1.5);
  EXPECT_DOUBLE_EQ(drawer.m_stdThreshold, 1);
  // Typed values take effect on Apply.
  testsupport::typeInto(dlg, D::IDC_SELECT_HIGH, CString("7.5"));
  EXPECT_DOUBLE_EQ(drawer.m_stdMax, 1.5);
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_DOUBLE_EQ(drawer.m_stdMax, 7.5);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Settings, AnEmptyRangeIsRefused) {
  // All points are 2. The window is still created, but m_firstRange stays 1 and the drawer keeps
  // the maximum it had.
  SpectrumData data = ranged(2, 2);
  open(data);
  EXPECT_EQ(boxes.last(), CString("Spectral data range error!"));
  EXPECT_EQ(dlg.m_firstRange, 1);
  EXPECT_DOUBLE_EQ(drawer.m_stdMax, 1.0);
  testsupport::clickButton(dlg, D::IDC_AUTOFIT_TRIAL);
  EXPECT_DOUBLE_EQ(drawer.m_stdMax, 1.0);
  // Without data the buttons that need it say so.
  CArrayMEDataSetqv empty;
  dlg.m_dataSets = &empty;
  // The dialog holds the current dataset apart from the list, so both are emptied.
  dlg.m_crntData = nullptr;
  boxes.clear();
  testsupport::clickButton(dlg, D::IDC_CHECK_SPECTRUM);
  testsupport::clickButton(dlg, D::IDC_RAW_DATA);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Is there any MEG data?!", "Is there any MEG data?!"}));
}

TEST_F(Settings, ColourCountsAndPolarity) {
  SpectrumData data = ranged(-3, 5);
  // A count that matches none of the buttons selects 1024, index 3.
  drawer.m_colorCount = 333;
  open(data);
  EXPECT_EQ(dlg.m_colorIndex, 3);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_COLORS_1024), 1);
  testsupport::clickButton(dlg, D::IDC_COLORS_512);
  EXPECT_EQ(drawer.m_colorCount, 512);
  testsupport::clickButton(dlg, D::IDC_COLORS_256);
  EXPECT_EQ(drawer.m_colorCount, 256);
  testsupport::setChecked(dlg, D::IDC_POLARITY, 0);
  EXPECT_EQ(drawer.m_polarity, 0);
}

TEST_F(Settings, TheScrollBarsSetTheRangeFromTheTrialsMaximum) {
  SpectrumData data = ranged(-12, -8);
  open(data);
  // The bars scale by the magnitude of the trial's maximum, here 8 from -8, and not by the larger
  // 12: 512 / 1024 * 8 = 4.
  testsupport::scrollBar(dlg, D::IDC_LOW_BAR, SB_THUMBPOSITION, 512);
  EXPECT_DOUBLE_EQ(dlg.m_selectLow, 4);
  EXPECT_DOUBLE_EQ(drawer.m_stdThreshold, 4);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_LOW_LABEL), CString("Select Low:4.000"));
  testsupport::scrollBar(dlg, D::IDC_HIGH_BAR, SB_RIGHT);
  // The bar's right end is 923, not 1024, so the high value stops at 8 / 1024 * 923 = 7.2109375,
  // below the full 8.
  EXPECT_EQ(dlg.m_highBar.GetScrollPos(), 1024 - 102 + 1);
  EXPECT_DOUBLE_EQ(drawer.m_stdMax, 8.0 / 1024 * 923);
  testsupport::scrollBar(dlg, D::IDC_HIGH_BAR, SB_LINELEFT);
  EXPECT_EQ(dlg.m_highBar.GetScrollPos(), 922);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_HIGH_LABEL).Left(13), CString("Select High: "));
  // A range of zero leaves the bars where they are.
  dlg.m_trialMin = dlg.m_trialMax = 0;
  // A low value far from the current one would show up as a moved bar if a position were still
  // computed from the zero range.
  dlg.m_selectLow = 1000;
  dlg.updateScrollBars();
  EXPECT_EQ(dlg.m_lowBar.GetScrollPos(), 512);
}

TEST_F(Settings, TwelveControlledWindowsAtMostEachOnce) {
  SpectrumData data = ranged(-3, 5);
  open(data);
  std::vector<std::unique_ptr<CWnd>> windows;
  for (int i = 0; i < 13; ++i) windows.push_back(std::make_unique<CWnd>());
  EXPECT_EQ(dlg.addControlledWindow(nullptr), 0);
  EXPECT_EQ(dlg.addControlledWindow(windows[0].get()), 1);
  EXPECT_EQ(dlg.addControlledWindow(windows[0].get()), 0);
  for (int i = 1; i < 12; ++i) EXPECT_EQ(dlg.addControlledWindow(windows[i].get()), 1);
  // The null pointer and the duplicate were refused without a message and took no place; only the
  // thirteenth window brings up the box.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(dlg.addControlledWindow(windows[12].get()), 0);
  EXPECT_EQ(boxes.last(), CString("Spectral settings control maximum 12 windows!"));
  dlg.repaintControlledWindows();  // windows without a window are passed over
}

TEST_F(Settings, ANewDataTypeGoesToEveryWindowOfTheFacade) {
  SpectrumData data = ranged(-3, 5);
  CMEGSpctmShow2DFaceqv face;
  ASSERT_EQ(face.showSpctmDlgActOneChnl(&data.list, nullptr), 1);
  ASSERT_EQ(face.showMegSpctmSetStdDlg(&data.list, nullptr), 1);
  CDlgMegSpctmShowStdSet& s = *face.m_dlgMegStdSet;
  EXPECT_EQ(testsupport::textOf(s, CDlgSpctmShowStdSet::IDC_TRIAL_MAX), CString("5"));
  // The choice is made in the settings window alone. The open one-channel window must follow in
  // its own type, its control's component and its list selection, or the two would show different
  // data.
  testsupport::chooseItem(s, D::IDC_TYPE, 2);
  EXPECT_EQ(s.m_type, 2);
  EXPECT_EQ(face.m_dlgOneChnlAct->m_type, 2);
  EXPECT_EQ(face.m_dlgOneChnlAct->m_control.m_component, 2);
  EXPECT_EQ(testsupport::selectionOf(*face.m_dlgOneChnlAct, CDlgSpctm1C::IDC_TYPE), 2);
  testsupport::chooseItem(s, D::IDC_KIND, 1);
  EXPECT_EQ(s.m_kind, 1);
}

}  // namespace
