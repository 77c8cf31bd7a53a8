// While a worker changes the dataset (its processing flag set), the spectrum windows neither read
// nor change its spectra, selections and channel flags, and say so where a command was asked for.
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "display/spectrum/DlgSpctm1C.h"
#include "display/spectrum/DlgSpctmMap.h"
#include "display/spectrum/DlgSpctmShowStdSet.h"
#include "display/spectrum/DlgSpctrMeasurements.h"
#include "display/spectrum/MEGSpctmShow2DFace.h"
#include "display/spectrum/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using spectest::SpectrumData;

namespace {

TEST(SpectrumWindowsWhileProcessing, LeaveTheDatasetAlone) {
  testsupport::MessageBoxRecorder boxes;
  SpectrumData data(3, 40, 10, [](int c, INT64 t, INT64 f) { return c - 1.0 + 0.01 * t + 0.1 * f; });
  data.setLayout({{0, 0}, {100, 0}, {50, 100}});
  CMEGSpctmShow2DFaceqv face;
  ASSERT_EQ(face.showSpctmDlgActOneChnl(&data.list, nullptr), 1);
  ASSERT_EQ(face.showMegSpctmDlgActCntMp(&data.list, nullptr), 1);
  ASSERT_EQ(face.showMegSpctmSetStdDlg(&data.list, nullptr), 1);
  CDlgSpctm1C& one = *face.m_dlgOneChnlAct;
  CDlgSpctmShowStdSet& settings = *face.m_dlgMegStdSet;
  CDlgMegSpctmTopographicFlags& map = *face.m_dlgMegCntMapAct;
  CBitmap shown;
  // The picture is drawn while the data may still be read; the mouse point further down is worked
  // out from the drawer's plot origin.
  ASSERT_TRUE(afxui::renderWindow(&one.m_control, shown));
  // The fixture selects samples 0 to 39; the narrower 5 to 6 shows up a reset as well as a new or
  // shifted selection.
  data.spectrum()->setTrialSpctmSelectTime(5, 6);
  boxes.clear();

  data.data->setProcessing(1);
  const double stdMax = face.m_drawer.m_stdMax;
  // The pending first range is set by hand. A refused update must leave it at 1, so that the
  // update after processing can still carry it out and clear it.
  settings.m_firstRange = 1;
  EXPECT_EQ(settings.updateControls(), 0);
  testsupport::clickButton(settings, CDlgSpctmShowStdSet::IDC_RAW_DATA);
  testsupport::clickButton(settings, CDlgSpctmShowStdSet::IDC_CHECK_SPECTRUM);
  testsupport::clickButton(settings, CDlgSpctmShowStdSet::IDC_AUTOFIT_TRIAL);
  testsupport::clickButton(one, CDlgSpctm1C::IDC_UPDATE);
  // Four clicks give three messages, so not every button here reports; the recorder was cleared
  // above to count these alone.
  EXPECT_EQ(boxes.texts(), (std::vector<CString>(3, CString("MEG data processing in progress..."))));
  EXPECT_EQ(face.m_drawer.m_stdMax, stdMax);
  EXPECT_EQ(settings.m_firstRange, 1);

  // No selection drawn with the mouse or shifted; nothing measured.
  CRect r;
  one.m_control.GetWindowRect(&r);
  one.ScreenToClient(&r);
  // The mouse goes to the dialog, so the control's corner is first turned into dialog coordinates;
  // the point lies 20 pixels right of the plot origin and 2 above it, inside the plot.
  const CPoint p(static_cast<int>(r.left + face.m_drawer.m_originX + 20), static_cast<int>(r.top + face.m_drawer.m_originY - 2));
  afxui::input::mouseDown(one, p);
  afxui::input::mouseUp(one, p);
  testsupport::pressSpin(one, CDlgSpctm1C::IDC_TIME_SHIFT, false);
  INT64 b = 0, e = 0;
  data.spectrum()->getTrialSpctmSelectTime(b, e);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(e, 6);
  CDlgSpctrMeasurements* m = CDlgSpctrMeasurements::shared(true);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->measureGivenWindow(&data.list, data.data, data.trial(), 0, 0, 0, CString("S")), 0);
  EXPECT_EQ(m->measureAllChannels(&data.list, data.data, data.trial(), 0, 0, 0, CString("S")), 0);
  m->ShowWindow(SW_HIDE);

  // The map's commands leave the channel flags as they are.
  afxui::PopupMenuHandler previous = afxui::setPopupMenuHandler(
      [](const afxui::PopupMenuRequest&) { return UINT(CStaticSpctmContourMap07Operation::ID_SWITCH_VISIBILITY); });
  // The handler answers the menu at once with the visibility command, so no user is needed;
  // channel 0 must still be shown afterwards.
  map.m_map.showContextMenu(CPoint(1, 1), CPoint(1, 1));
  // The handler is global to the process, so the previous one is put back for later tests.
  afxui::setPopupMenuHandler(previous);
  EXPECT_TRUE(data.data->isShowChnl4Alltrials(0));

  // The same update now succeeds, which shows that the flag alone held it back.
  data.data->setProcessing(0);
  EXPECT_EQ(settings.updateControls(), 1);
  EXPECT_EQ(settings.m_firstRange, 0);
}

}  // namespace
