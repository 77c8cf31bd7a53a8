// The facade and its windows: showing, updates while hidden or shown, "OK" and a fresh view,
// picking through the time-domain control, turning by a drag, and "Pick Sensor".
#include "render3d/meg_render_contour_map_3d_gl/C3DRendDlgFace.h"

#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "render3d/gl/GL4d.h"
#include "render3d/gl/tests/GlViewTest.h"
#include "render3d/meg_render_contour_map_3d_gl/ContMapWindows.h"
#include "render3d/meg_render_contour_map_3d_gl/tests/ContourMapFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using cntmaptest::makeData;

namespace {

std::vector<std::pair<int, int>> g_calls;
int recordPick(int channel, int second) {
  g_calls.emplace_back(channel, second);
  return 1;
}

class ContourWindows : public glviewtest::OnSharedContext {
 protected:
  void SetUp() override {
    OnSharedContext::SetUp();
    if (IsSkipped()) return;
    g_calls.clear();
    // Channel 1 is EEG; the middle sensor (channel 2) lies on the centre of the view.
    data = makeData({{-30, 0, 100, 1.0}, {0, 0, 100, 2.0}, {30, 0, 100, 3.0}});
  }
  // Paints the control until its view exists.
  static void paint(CStaticContMapBase& control) {
    CBitmap seen;
    afxui::renderWindow(&control, seen);
    testsupport::pumpUntil([&] { return control.view() != nullptr; }, 2000);
    afxui::renderWindow(&control, seen);
  }
  // The time-domain window shown on the data, its control painted once.
  CStaticContMap& paintedTimeDomain(C3DRendDlgFaceqv& face) {
    face.show3DContMapTimeDomain(data.get(), recordPick, nullptr);
    CStaticContMap& control = face.timeDomainDialog()->m_contMap;
    paint(control);
    return control;
  }
  std::unique_ptr<CMEGDataqv> data;
};

TEST_F(ContourWindows, UpdatesAnswerOnlyWhileTheWindowIsShown) {
  C3DRendDlgFaceqv face;
  EXPECT_EQ(face.updateContourMap(), 0);
  EXPECT_EQ(face.updateContourMapSelectChannel(), 0);
  EXPECT_EQ(face.updateContourMapFrqc(), 0);
  EXPECT_EQ(face.updateContourMapSpctm(nullptr), 0);

  ASSERT_EQ(face.show3DContMapTimeDomain(data.get(), recordPick, nullptr), 1);
  CDlgContMap3DTimedomain* dialog = face.timeDomainDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->m_contMap.map.markFlag, &dialog->m_markSelection);
  // Loaded from the map after its check: half the largest value.
  EXPECT_EQ(testsupport::textOf(*dialog, 2005), CString("1.5"));
  EXPECT_EQ(face.updateContourMap(), 1);

  // Unticked "Mark Selection": 1 without a check; the typed threshold survives.
  dialog->m_contMap.map.upperThreshold = 42;
  EXPECT_EQ(face.updateContourMapSelectChannel(), 1);
  EXPECT_EQ(dialog->m_contMap.map.upperThreshold, 42);
  dialog->m_markSelection = 1;
  EXPECT_EQ(face.updateContourMapSelectChannel(), 1);
  EXPECT_NEAR(dialog->m_contMap.map.upperThreshold, 1.5, 1e-6);

  // "OK" hides and drops the view; the next show paints with a new one.
  paint(dialog->m_contMap);
  ASSERT_NE(dialog->m_contMap.view(), nullptr);
  testsupport::clickButton(*dialog, IDOK);
  EXPECT_FALSE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->m_contMap.view(), nullptr);
  EXPECT_EQ(face.updateContourMap(), 0);
  face.show3DContMapTimeDomain(data.get(), recordPick, nullptr);
  EXPECT_EQ(face.timeDomainDialog(), dialog);  // the same window again
  paint(dialog->m_contMap);
  EXPECT_NE(dialog->m_contMap.view(), nullptr);
}

// A dataset without trials: the message, and the windows still open, painting nothing; the
// frequency and spectral windows carry their own captions.
TEST_F(ContourWindows, WindowsOpenOnEmptyDataWithTheMessage) {
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv empty;
  C3DRendDlgFaceqv face;
  ASSERT_EQ(face.show3DContMapTimeDomain(&empty, recordPick, nullptr), 1);
  // The control's message, then the map's own.
  ASSERT_EQ(boxes.texts(), (std::vector<CString>{CString("Data error: sample0 channel:0!"),
                                                 CString("setMegData Data error: sample0 channel:0!")}));
  EXPECT_EQ(face.timeDomainDialog()->m_contMap.trial, nullptr);
  EXPECT_EQ(face.updateContourMap(), 1);

  ASSERT_EQ(face.show3DContMapSpctm(&empty, nullptr), 1);
  EXPECT_EQ(boxes.count(), 4u);
  ASSERT_EQ(face.show3DContMapFrqc(data.get(), nullptr), 1);
  EXPECT_EQ(boxes.count(), 4u);  // no message from the frequency binding
  ASSERT_EQ(face.show3DContMapModeling(), 1);
  const struct {
    CDialog* dialog;
    const char* caption;
  } windows[] = {{face.frequencyDialog(), "Frequency 3D Contourmap"},
                 {face.spectralDialog(), "Spectral 3D Contourmap"},
                 {face.modelingDialog(), "Modeling 3D Contour Map"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.caption);
    ASSERT_NE(w.dialog, nullptr);
    EXPECT_TRUE(w.dialog->IsWindowVisible());
    CString caption;
    w.dialog->GetWindowText(caption);
    EXPECT_EQ(caption, CString(w.caption));
  }
  EXPECT_EQ(face.updateContourMapFrqc(), 1);
  EXPECT_EQ(face.updateContourMapSpctm(nullptr), 1);
}

TEST_F(ContourWindows, ControlsChangeTheMapFlags) {
  C3DRendDlgFaceqv face;
  face.show3DContMapTimeDomain(data.get(), recordPick, nullptr);
  CDlgContMap3DTimedomain& dialog = *face.timeDomainDialog();
  testsupport::setChecked(dialog, 2012, 0);  // "Contourmap"
  EXPECT_EQ(dialog.m_contMap.map.showMap, 0);
  testsupport::setChecked(dialog, 2003, 0);  // "Autofit Color": the typed thresholds hold
  testsupport::typeInto(dialog, 2005, CString("7.5"));
  EXPECT_EQ(dialog.m_contMap.map.upperThreshold, 7.5);
  // "Pick Sensor" ticks "Mark Selection".
  dialog.SendMessage(WM_COMMAND, 2020, 0);
  EXPECT_EQ(dialog.m_contMap.viewMode, CStaticContMapBase::PickSensor);
  EXPECT_EQ(testsupport::checkOf(dialog, 2014), 1);
}

TEST_F(ContourWindows, PickNamesTheSensorUnderThePointAndMissesTheBackground) {
  C3DRendDlgFaceqv face;
  CStaticContMap& control = paintedTimeDomain(face);
  ASSERT_NE(control.view(), nullptr);
  CRect client;
  control.GetClientRect(&client);
  EXPECT_EQ(control.pickAt(CPoint(2, 2)), 0);  // background
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(control.trial->getCurntChnlIndx(), 0);
  EXPECT_EQ(control.pickAt(client.CenterPoint()), 1);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], std::make_pair(2, -1));
  EXPECT_EQ(control.trial->getCurntChnlIndx(), 2);
}

// The dialog takes the mouse over its map control: a click on the control in "Pick Sensor" mode
// picks, and in the turning mode a drag turns.
TEST_F(ContourWindows, MouseOnTheControlPicksOrTurnsThroughTheDialog) {
  C3DRendDlgFaceqv face;
  CStaticContMap& control = paintedTimeDomain(face);
  ASSERT_NE(control.view(), nullptr);
  CDlgContMap3DTimedomain& dialog = *face.timeDomainDialog();
  CRect client;
  control.GetClientRect(&client);
  const CPoint centre = client.CenterPoint();
  const double turnedBefore = control.view()->getRotateValue().y;
  ASSERT_TRUE(afxui::input::mouseDown(control, centre));
  EXPECT_EQ(control.buttonDown, 1);
  afxui::input::mouseMove(control, centre + CPoint(36, 0));
  afxui::input::mouseUp(control, centre + CPoint(36, 0));
  EXPECT_EQ(control.buttonDown, 0);
  EXPECT_NEAR(control.view()->getRotateValue().y - turnedBefore, 10.0, 1e-9);
  EXPECT_TRUE(g_calls.empty()) << "picked while turning";

  control.view()->setRotateValue(0, 0, 0);
  dialog.SendMessage(WM_COMMAND, 2020, 0);  // "Pick Sensor"
  afxui::input::mouseDown(control, centre);
  afxui::input::mouseUp(control, centre);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].first, 2);
}

TEST_F(ContourWindows, DragOf36PixelsTurnsTenDegrees) {
  C3DRendDlgFaceqv face;
  CStaticContMap& control = paintedTimeDomain(face);
  ASSERT_NE(control.view(), nullptr);
  const CGxyz before = control.view()->getRotateValue();
  control.viewMode = CStaticContMapBase::Turn;
  control.lastPoint = CPoint(50, 50);
  control.turnOrZoom(CPoint(86, 50));
  const CGxyz after = control.view()->getRotateValue();
  EXPECT_NEAR(after.y - before.y, 10.0, 1e-9);
  EXPECT_NEAR(after.x, before.x, 1e-9);
  control.viewMode = CStaticContMapBase::Zoom;
  const float distance = control.view()->getViewDistance();
  control.turnOrZoom(CPoint(86, 40));
  EXPECT_NEAR(control.view()->getViewDistance() - distance, 10.0f, 1e-4);
}

}  // namespace
