// The spectral contour-map control and window without drawing: the colour range fitted to the
// channels' window means, the arrow keys moving the window in mouse mode 902 only, the titles,
// the animation on timer 100 and the status line following it.
#include "render3d/meg_spectrum_show_3d_d3d/DlgContourMapSpctm3D.h"

#include "afxui/Cursor.h"
#include "afxui/MouseInput.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/tests/SpctmSensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using spctmmaptest::SpctmSensorDataset;

const std::vector<spctmmaptest::Position> kFour = {{-150, -110, -100}, {150, -110, -100}, {150, 110, 200},
                                                   {-150, 110, 200}};

MSG key(UINT vk) {
  MSG m{};
  m.message = WM_KEYDOWN;
  m.wParam = vk;
  return m;
}

struct Bound {
  explicit Bound(SpctmSensorDataset& d) {
    rnd.setDrawMEGData(&d.list);
    control.setCbfGetMEGData(&d.list);
    control.m_pRnd = &rnd;
  }
  CMEGSpctm3DRndqv rnd;
  CStatContourMapSpctm3Dqv control;
};

TEST(SpctmContourMapControl, AutofitTakesTheSmallestAndLargestMagnitudeOfTheVisibleChannelsWindowMeans) {
  testsupport::MessageBoxRecorder messages;
  // Inside the window (t 0..2, f 0..2) channel c has the constant m[c]; outside it 1000, which
  // would show if the window were not the one averaged. Channel 3 has no spectrum.
  const double m[4] = {-5, 2, 3.5, 99};
  SpctmSensorDataset d(kFour, 10, 8, [&](int c, INT64 t, INT64 f) { return t <= 2 && f <= 2 ? m[c] : 1000.0; },
                       {true, true, true, false});
  Bound b(d);
  b.control.m_llWinWidth = b.control.m_llWinHeight = 2;
  ASSERT_EQ(b.control.autofitColour(), 1);
  EXPECT_DOUBLE_EQ(b.rnd.m_dColorLow, 2.0);
  EXPECT_DOUBLE_EQ(b.rnd.m_dColorHigh, 5.0);

  // Without any channel spectrum of the data part both ends are 0; without the trial's spectrum
  // of the time window (window 1 here) nothing is fitted.
  b.control.m_iDataPart = 2;
  b.control.m_iTimeWindow = 1;
  b.rnd.m_dColorLow = 7;
  EXPECT_EQ(b.control.autofitColour(), 0);
  EXPECT_DOUBLE_EQ(b.rnd.m_dColorLow, 7.0);
  EXPECT_EQ(messages.count(), 0u);
}

TEST(SpctmContourMapControl, ArrowKeysInMode902StepTheWindowAndStopAtTheSpectrumsEdges) {
  SpctmSensorDataset d(kFour, 25, 15, [](int, INT64, INT64) { return 1.0; });
  Bound b(d);
  b.control.m_iMouseMode = kSpctmMoveMouseMode;
  struct Case {
    UINT key;
    int64_t time0, freq0, time, freq;
  } cases[] = {
      {VK_LEFT, 15, 5, 5, 5},  {VK_LEFT, 5, 5, 0, 5},     {VK_RIGHT, 10, 5, 20, 5}, {VK_RIGHT, 20, 5, 24, 5},
      {VK_UP, 3, 0, 3, 10},    {VK_UP, 3, 10, 3, 14},     {VK_DOWN, 3, 14, 3, 4},   {VK_DOWN, 3, 4, 3, 0},
      {'A', 7, 7, 7, 7},  // consumed without effect
  };
  for (const Case& c : cases) {
    b.rnd.m_nSelectTime = c.time0;
    b.rnd.m_nSelectFreq = c.freq0;
    MSG m = key(c.key);
    EXPECT_TRUE(b.control.PreTranslateMessage(&m)) << c.key;
    EXPECT_EQ(b.rnd.m_nSelectTime, c.time) << c.key << " from " << c.time0;
    EXPECT_EQ(b.rnd.m_nSelectFreq, c.freq) << c.key << " from " << c.freq0;
  }
  // In mode 300 the keys are the control's own: the window does not move and the key goes on.
  b.control.m_iMouseMode = 300;
  b.rnd.m_nSelectTime = 15;
  MSG m = key(VK_LEFT);
  EXPECT_FALSE(b.control.PreTranslateMessage(&m));
  EXPECT_EQ(b.rnd.m_nSelectTime, 15);
  // Without a spectrum of the time window the key is passed on; without a renderer consumed.
  b.control.m_iMouseMode = kSpctmMoveMouseMode;
  b.control.m_iTimeWindow = 2;
  EXPECT_FALSE(b.control.PreTranslateMessage(&m));
  b.control.m_pRnd = nullptr;
  EXPECT_TRUE(b.control.PreTranslateMessage(&m));
  EXPECT_EQ(b.rnd.m_nSelectTime, 15);
}

TEST(SpctmContourMapWindow, TitlesNameTheTimeWindow) {
  const struct {
    int window;
    const char* title;
  } cases[] = {{0, "Spectral 3D  Contourmap: Active  time window"},
               {1, "Spectral 3D Contourmap: Control time window"},
               {2, "Spectral 3D Contourmap: Mix of Active/Control time windows"},
               {3, "Spectral 3D Contourmap:Unknown spectral class"}};
  for (const auto& c : cases) EXPECT_EQ(CDlgContourMapSpctm3Dqv::titleOfWindow(c.window), CString(c.title));
}

class SpctmContourMapDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    rnd.setDrawMEGData(&d.list);
    dlg = std::make_unique<CDlgContourMapSpctm3Dqv>();
    dlg->m_ctrl3D.setCbfGetMEGData(&d.list);
    dlg->m_ctrl3D.m_pRnd = &rnd;
    ASSERT_TRUE(dlg->Create(IDD_DLG_CONTOURMAP_SPCTM3D));
  }
  testsupport::MessageBoxRecorder messages;
  SpctmSensorDataset d{kFour, 25, 15, [](int, INT64 t, INT64) { return double(t); }};
  CMEGSpctm3DRndqv rnd;
  std::unique_ptr<CDlgContourMapSpctm3Dqv> dlg;
};

TEST_F(SpctmContourMapDialog, InitialisingLoadsTheStateAndTheMixedWindowTitle) {
  dlg->m_ctrl3D.m_iTimeWindow = 2;
  dlg->m_ctrl3D.m_iColorSurface = 1;
  dlg->m_ctrl3D.m_iShowMegSelMark = 1;
  EXPECT_EQ(dlg->initTimeWindow(), 0);  // the trial has no spectrum of window 2
  EXPECT_EQ(dlg->m_strTitle, CString("Spectral 3D Contourmap: Mix of Active/Control time windows"));
  EXPECT_EQ(dlg->m_iContourmap, 1);  // the window switches the surface on
  EXPECT_EQ(dlg->m_iContourAct, 1);
  EXPECT_EQ(dlg->m_iMarkSelect, 1);
  EXPECT_EQ(dlg->m_iSensors, d.data->getShowMEGSensor());

  // "Mark Select" and "Sensors" go back through applying, like the other check boxes.
  testsupport::setChecked(*dlg, CDlgContourMapSpctm3D::IDC_MARK_SELECT, false);
  testsupport::setChecked(*dlg, CDlgContourMapSpctm3D::IDC_SENSORS, false);
  dlg->m_iTimeWindow = 0;
  EXPECT_EQ(dlg->applySettings(), 1);
  EXPECT_EQ(dlg->m_ctrl3D.m_iShowMegSelMark, 0);
  EXPECT_EQ(d.data->getShowMEGSensor(), 0);
  EXPECT_EQ(dlg->m_ctrl3D.m_iTimeWindow, 0);

  dlg->m_ctrl3D.m_iSnsType = 5;
  dlg->initTimeWindow();
  EXPECT_EQ(messages.last(), CString("Channel type error!"));
}

TEST_F(SpctmContourMapDialog, AnimationVisitsEveryTenthTimeIndexThenAdvancesTheFrequencyAndWraps) {
  dlg->ShowWindow(SW_SHOW);
  dlg->initTimeWindow();
  testsupport::clickButton(*dlg, CDlgContourMapSpctm3D::IDC_ANIMATE);
  EXPECT_EQ(dlg->m_iAnimating, 1);
  EXPECT_EQ(testsupport::textOf(*dlg, CDlgContourMapSpctm3D::IDC_ANIMATE), CString("Stop"));
  const int64_t expected[][2] = {{10, 0}, {20, 0}, {0, 10}, {10, 10}, {20, 10}, {0, 0}, {10, 0}};
  for (const auto& e : expected) {
    dlg->animationStep();
    EXPECT_EQ(rnd.m_nSelectTime, e[0]);
    EXPECT_EQ(rnd.m_nSelectFreq, e[1]);
    EXPECT_EQ(testsupport::textOf(*dlg, CDlgContourMapSpctm3D::IDC_ANIMATE), CString("Stop..."));
  }
  // The status line follows the window: time indexes 10..40 of 25, frequencies 0..30 of 15.
  const CString status = dlg->m_ctrl3D.statusText();
  EXPECT_NE(status.Find("ms(10->25); Freq:"), -1) << status.toUtf8();
  EXPECT_NE(status.Find("Hz (0->15)"), -1) << status.toUtf8();

  // Hidden, the next tick stops the animation.
  dlg->ShowWindow(SW_HIDE);
  dlg->animationStep();
  EXPECT_EQ(dlg->m_iAnimating, 0);
  EXPECT_EQ(testsupport::textOf(*dlg, CDlgContourMapSpctm3D::IDC_ANIMATE), CString("Start"));
  EXPECT_EQ(rnd.m_nSelectTime, 10);
}

TEST_F(SpctmContourMapDialog, AutofitColorSpansFromZeroOrThePositiveMinimumToHalfTheLargestMagnitude) {
  dlg->initTimeWindow();
  // Values t of 0..24: the minimum is not positive, so low = 0 and high = 24 / 2.
  testsupport::setChecked(*dlg, CDlgContourMapSpctm3D::IDC_AUTOFIT_COLOUR, 1);
  dlg->autofitColourButton();
  ASSERT_EQ(dlg->m_iAutofitColour, 1);
  EXPECT_DOUBLE_EQ(rnd.m_dColorLow, 0.0);
  EXPECT_DOUBLE_EQ(rnd.m_dColorHigh, 12.0);
  EXPECT_EQ(messages.count(), 0u);
}

TEST_F(SpctmContourMapDialog, KeysOnTheWindowMoveTheSpectralWindowButEditsKeepTheirKeys) {
  dlg->m_ctrl3D.m_iMouseMode = kSpctmMoveMouseMode;
  rnd.m_nSelectTime = 12;
  MSG m = key(VK_LEFT);
  m.hwnd = dlg->GetDlgItem(CDlgContourMapSpctm3D::IDC_APPLY)->GetSafeHwnd();
  EXPECT_TRUE(dlg->PreTranslateMessage(&m));
  EXPECT_EQ(rnd.m_nSelectTime, 2);
  m.hwnd = dlg->GetDlgItem(CDlgContourMapSpctm3D::IDC_SPEED)->GetSafeHwnd();
  EXPECT_FALSE(dlg->PreTranslateMessage(&m));
  EXPECT_EQ(rnd.m_nSelectTime, 2);
}

TEST_F(SpctmContourMapDialog, MenuCommandsSetTheMouseModeAndTheSensorShape) {
  using D = CDlgContourMapSpctm3D;
  const struct {
    int command, mode;
  } modes[] = {{D::ID_VIEW_NORMAL, 300}, {D::ID_VIEW_ROTATE, 301}, {D::ID_VIEW_MOVE, 303},
               {D::ID_VIEW_ZOOM, 302},   {D::ID_VIEW_SENSOR_SIZE, 407}, {D::ID_VIEW_PICK, 403}};
  for (const auto& c : modes) {
    dlg->SendMessage(WM_COMMAND, WPARAM(c.command), 0);
    EXPECT_EQ(dlg->m_ctrl3D.m_iMouseMode, c.mode) << c.command;
  }
  EXPECT_EQ(dlg->m_ctrl3D.m_iShowMegSelMark, 1);  // "Pick Sensor" shows the mark
  const int shapes[][2] = {{D::ID_SHAPE_CUBE, 0}, {D::ID_SHAPE_BALL, 1}, {D::ID_SHAPE_TORUS, 2}};
  for (const auto& c : shapes) {
    dlg->SendMessage(WM_COMMAND, WPARAM(c[0]), 0);
    EXPECT_EQ(dlg->m_ctrl3D.m_iCoilShape, c[1]) << c[0];
    EXPECT_EQ(dlg->m_ctrl3D.m_iMouseMode, 403);  // the shape commands are not view modes
  }
}

TEST_F(SpctmContourMapDialog, TheCursorIsTheWindowDragsOrTheControlsOfItsMouseMode) {
  using D = CDlgContourMapSpctm3D;
  dlg->ShowWindow(SW_SHOW);
  // Over the window and over its control alike: 3961 while the mouse drags the spectral window.
  testsupport::clickButton(*dlg, D::IDC_MOVE);
  for (int where : {0, int(D::IDC_CONTROL)}) {
    ASSERT_TRUE(afxui::input::pointAt(*dlg, where)) << where;
    EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(*dlg, where)), kSpctmMoveCursor) << where;
  }
  const struct {
    int command;
    UINT cursor;
  } cases[] = {{D::ID_VIEW_ROTATE, 186}, {D::ID_VIEW_ZOOM, 188}, {D::ID_VIEW_MOVE, 479},
               {D::ID_VIEW_SENSOR_SIZE, 469}, {D::ID_VIEW_PICK, 476}};
  for (const auto& c : cases) {
    dlg->SendMessage(WM_COMMAND, WPARAM(c.command), 0);
    ASSERT_TRUE(afxui::input::pointAt(*dlg, D::IDC_CONTROL)) << c.command;
    EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(*dlg, D::IDC_CONTROL)), c.cursor) << c.command;
  }
  // "Normal" has no cursor of its own: the window shows its default.
  dlg->SendMessage(WM_COMMAND, WPARAM(D::ID_VIEW_NORMAL), 0);
  ASSERT_TRUE(afxui::input::pointAt(*dlg, D::IDC_CONTROL));
  EXPECT_EQ(afxui::input::cursorOver(*dlg, D::IDC_CONTROL), nullptr);
}

TEST(SpctmContourMapRange, ConstantSpectraHaveNoRange) {
  testsupport::MessageBoxRecorder messages;
  SpctmSensorDataset d(kFour, 6, 6, [](int, INT64, INT64) { return 3.0; });
  CMEGSpctm3DRndqv rnd;
  rnd.setDrawMEGData(&d.list);
  rnd.m_dColorLow = -1;
  CDlgContourMapSpctm3Dqv dlg;
  dlg.m_ctrl3D.setCbfGetMEGData(&d.list);
  dlg.m_ctrl3D.m_pRnd = &rnd;
  ASSERT_TRUE(dlg.Create(IDD_DLG_CONTOURMAP_SPCTM3D));
  dlg.m_iAutofitColour = 1;
  dlg.UpdateData(FALSE);
  dlg.autofitColourButton();
  EXPECT_EQ(messages.last(), CString("Spectral data range error!"));
  EXPECT_DOUBLE_EQ(rnd.m_dColorLow, -1.0);
}

TEST_F(SpctmContourMapDialog, DraggingInMode902MovesTheWindowByHalfTheMouseMove) {
  dlg->ShowWindow(SW_SHOW);
  testsupport::clickButton(*dlg, CDlgContourMapSpctm3D::IDC_MOVE);
  ASSERT_EQ(dlg->m_ctrl3D.m_iMouseMode, kSpctmMoveMouseMode);
  CRect rc;
  dlg->m_ctrl3D.GetWindowRect(&rc);
  dlg->ScreenToClient(&rc);
  const CPoint start = rc.CenterPoint();
  rnd.m_nSelectTime = 5;
  rnd.m_nSelectFreq = 5;
  dlg->m_ptLast = start;
  dlg->mouseDrag(start + CPoint(1, 1), true);  // under one step: accumulates
  EXPECT_EQ(rnd.m_nSelectTime, 5);
  dlg->mouseDrag(start + CPoint(9, -4), true);  // right 9, up 4: time + 4, frequency + 2
  EXPECT_EQ(rnd.m_nSelectTime, 9);
  EXPECT_EQ(rnd.m_nSelectFreq, 7);
  dlg->mouseDrag(start + CPoint(60, 0), false);  // without the button nothing moves
  EXPECT_EQ(rnd.m_nSelectTime, 9);
}

// The real mouse path: a press over the control reaches the window, which keeps the point in the
// control's own coordinates, and a drag in mode 902 moves the spectral window.
TEST_F(SpctmContourMapDialog, TheMouseOverTheControlReachesTheWindow) {
  dlg->ShowWindow(SW_SHOW);
  testsupport::clickButton(*dlg, CDlgContourMapSpctm3D::IDC_MOVE);
  ASSERT_EQ(dlg->m_ctrl3D.m_iMouseMode, kSpctmMoveMouseMode);
  CRect rc;
  dlg->m_ctrl3D.GetWindowRect(&rc);
  dlg->ScreenToClient(&rc);
  const CPoint start = rc.CenterPoint();
  rnd.m_nSelectTime = 5;
  rnd.m_nSelectFreq = 5;
  ASSERT_TRUE(afxui::input::mouseDown(*dlg, start));
  EXPECT_EQ(dlg->m_ctrl3D.m_ptMouseLast, CPoint(start.x - rc.left, start.y - rc.top));
  ASSERT_TRUE(afxui::input::mouseMove(*dlg, start + CPoint(9, -4)));
  EXPECT_EQ(rnd.m_nSelectTime, 9);
  EXPECT_EQ(rnd.m_nSelectFreq, 7);
  ASSERT_TRUE(afxui::input::mouseUp(*dlg, start + CPoint(9, -4)));
}

}  // namespace
