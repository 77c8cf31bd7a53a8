// The modelling facade and window headless: the scans' callback and the last facade, showing
// without a scan, the menu commands, the mouse modes, Escape, the layout and the map settings.
#include "source/meg_basic_modeling/MEGBasicModelingFace.h"

#include "afxui/Keyboard.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "source/meg_basic_modeling/DlgMagneticModeling.h"
#include "source/meg_basic_modeling/DlgModelMapSettings.h"
#include "source/meg_basic_modeling/tests/ModelingFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using D = CDlgMagneticModeling;
using S = CDlgModelMapSettings;

void command(CWnd& w, UINT id) { w.SendMessage(WM_COMMAND, WPARAM(id), 0); }

class ModelingWindow : public ::testing::Test, public modeltest::ScanFixture {
 protected:
  CDlgMagneticModelingqv& window() { return *face->modelingDlg; }
  // The window shown on the scan, its measured view with an engine object (no device needed
  // for the world and camera).
  CDlgMagneticModelingqv& shown() {
    EXPECT_EQ(face->showDlgSrcModeling(&scan), 1);
    if (!window().measuredView.m_pM3D) window().measuredView.setM3D(new CM3Dqv);
    return window();
  }
  float firstAngle() {
    float a = 0, b = 0, c = 0;
    window().measuredView.m_pM3D->arcBall().getRotateWorld(a, b, c);
    return a;
  }
  std::unique_ptr<CMEGBasicModelingFaceqv> face = std::make_unique<CMEGBasicModelingFaceqv>();
};

TEST_F(ModelingWindow, ShowingWiresTheScanAndANullScanKeepsTheCallbacks) {
  ASSERT_EQ(face->showDlgSrcModeling(nullptr), 1);
  ASSERT_NE(face->modelingDlg, nullptr);
  EXPECT_TRUE(window().IsWindowVisible());
  CString caption;
  window().GetWindowText(caption);
  EXPECT_EQ(caption, CString("Modeling--Magnetic Leading Field"));
  EXPECT_EQ(scan.srcModelingCallback, nullptr);
  EXPECT_EQ(window().measuredView.m_iViewNumber, kModelViewMeasured);
  EXPECT_EQ(window().computedView.m_iViewNumber, kModelViewComputed);
  EXPECT_EQ(window().differenceView.m_iViewNumber, kModelViewDifference);
  EXPECT_EQ(window().computedView.engineView, &window().measuredView);
  EXPECT_EQ(window().differenceView.engineView, &window().measuredView);
  EXPECT_EQ(window().measuredView.engineView, nullptr);
  // Empty maps: nothing painted, no text either without a scan.
  EXPECT_EQ(window().measuredView.paintView(), 0);

  CDlgMagneticModelingqv* first = face->modelingDlg;
  ASSERT_EQ(face->showDlgSrcModeling(&scan), 1);
  EXPECT_EQ(face->modelingDlg, first);  // one window
  EXPECT_EQ(scan.srcModelingCallback, &showDlgSrcModelingHook);
  EXPECT_EQ(window().scan, &scan);
  for (CStaticModelDxQv* v : {&window().measuredView, &window().computedView, &window().differenceView})
    EXPECT_EQ(v->scan, &scan);
}

TEST_F(ModelingWindow, TheScansCallReachesTheLastFacadeAndNoneAfterItIsGone) {
  auto second = std::make_unique<CMEGBasicModelingFaceqv>();
  scan.srcModelingCallback = face->cbfShowDlgSrcModeling;
  EXPECT_EQ(scan.cbfshowDlgSrcModeling(), 1);
  EXPECT_EQ(face->modelingDlg, nullptr);
  ASSERT_NE(second->modelingDlg, nullptr);
  EXPECT_TRUE(second->modelingDlg->IsWindowVisible());
  EXPECT_EQ(second->scan, &scan);

  second.reset();
  EXPECT_EQ(CMEGBasicModelingFaceqv::current(), nullptr);
  EXPECT_EQ(showDlgSrcModelingHook(0, &scan), 0);

  // A copy shares the window; only the original deletes it.
  face->showDlgSrcModeling(&scan);
  {
    CMEGBasicModelingFaceqv copy(*face);
    EXPECT_EQ(copy.modelingDlg, face->modelingDlg);
  }
  ASSERT_NE(face->modelingDlg, nullptr);
  EXPECT_TRUE(face->modelingDlg->IsWindowVisible());
}

TEST_F(ModelingWindow, MouseDragsTurnZoomAndSizeByTheWindowsMode) {
  CDlgMagneticModelingqv& w = shown();
  // Mode 301: 36 pixels upwards add 10 degrees to the first world angle.
  w.mousePoint = CPoint(50, 100);
  w.dragTo(CPoint(50, 64));
  EXPECT_FLOAT_EQ(firstAngle(), 10.0f);
  EXPECT_EQ(w.mousePoint, CPoint(50, 64));

  // Mode 407: the sensor size shrinks by 1 per downward move and stops at 1.
  command(w, D::ID_VIEW_SENSOR_SIZE);
  EXPECT_EQ(w.mouseMode, 407);
  const double start = data.data->getDisplaySettings().sensors.coilSize3D;
  w.dragTo(CPoint(50, 65));
  EXPECT_DOUBLE_EQ(data.data->getDisplaySettings().sensors.coilSize3D, start - 1);
  for (int k = 0; k < 20; ++k) w.dragTo(CPoint(50, 70 + 5 * k));
  EXPECT_DOUBLE_EQ(data.data->getDisplaySettings().sensors.coilSize3D, 1.0);
  w.dragTo(CPoint(50, 10));
  EXPECT_DOUBLE_EQ(data.data->getDisplaySettings().sensors.coilSize3D, 2.0);

  // Mode 303 moves nothing, but the position is still remembered.
  command(w, D::ID_3D_MOVE);
  float tx = 0, ty = 0, tz = 0;
  w.dragTo(CPoint(90, 90));
  w.measuredView.m_pM3D->arcBall().getTransltWorld(tx, ty, tz);
  EXPECT_EQ(tx, 0.0f);
  EXPECT_EQ(ty, 0.0f);
  EXPECT_EQ(w.mousePoint, CPoint(90, 90));
}

TEST_F(ModelingWindow, EscapeResetsTheWorldAndNeverClosesAndInertCommandsChangeNothing) {
  CDlgMagneticModelingqv& w = shown();
  w.mousePoint = CPoint(0, 100);
  w.dragTo(CPoint(0, 64));
  ASSERT_FLOAT_EQ(firstAngle(), 10.0f);
  testsupport::pressKey(w, 0, VK_ESCAPE);
  EXPECT_TRUE(w.IsWindowVisible());
  EXPECT_FLOAT_EQ(firstAngle(), 0.0f);

  const INT64 mode = w.mouseMode;
  const double scale = w.computedView.computedViewMax;
  for (UINT id : {UINT(D::ID_FILE_OPEN_SENSOR), UINT(D::ID_VIEW_BACK_PRO), UINT(D::ID_TOOLS_TEST)}) {
    command(w, id);
    EXPECT_TRUE(w.IsWindowVisible()) << id;
    EXPECT_EQ(w.mouseMode, mode) << id;
    EXPECT_EQ(w.computedView.computedViewMax, scale) << id;
    EXPECT_EQ(boxes.count(), 0) << id;
  }
  // "Exit" hides the window; showing again brings it back.
  command(w, IDOK);
  EXPECT_FALSE(w.IsWindowVisible());
  face->showDlgSrcModeling(&scan);
  EXPECT_TRUE(w.IsWindowVisible());
}

TEST_F(ModelingWindow, CommandsSwitchDataRefitAndLayTheViewsOutInThirds) {
  CDlgMagneticModelingqv& w = shown();
  command(w, D::ID_EDIT_TOGGLE_COMPUTED);
  EXPECT_EQ(w.computedView.useForwardData, 0);
  EXPECT_EQ(w.differenceView.useForwardData, 0);
  EXPECT_EQ(w.measuredView.useForwardData, 1);
  command(w, D::ID_EDIT_TOGGLE_COMPUTED);
  EXPECT_EQ(w.computedView.useForwardData, 1);

  // "Toggle Sensor Shape" is the measured view's: the other two keep their shapes.
  const int measuredShape = w.measuredView.m_iCoilShape, computedShape = w.computedView.m_iCoilShape,
            differenceShape = w.differenceView.m_iCoilShape;
  command(w, D::ID_VIEW_SENSOR_SHAPE);
  EXPECT_NE(w.measuredView.m_iCoilShape, measuredShape);
  EXPECT_EQ(w.computedView.m_iCoilShape, computedShape);
  EXPECT_EQ(w.differenceView.m_iCoilShape, differenceShape);

  command(w, D::ID_VIEW_AUTOFIT);
  EXPECT_NEAR(w.computedView.computedStats.maximum, 11.0 / 3, 1e-14);  // L q by default
  EXPECT_NEAR(w.differenceView.goodnessOfFit, 62.0 / 63, 1e-14);

  for (auto [id, mode] : {std::pair{D::ID_3D_ZOOM, 302}, {D::ID_3D_MOVE, 303}, {D::ID_3D_ROTATE, 301}}) {
    command(w, id);
    EXPECT_EQ(w.mouseMode, mode);
    EXPECT_EQ(w.differenceView.m_iMouseMode, mode);
  }

  testsupport::resizeClient(w, 601, 300);
  CRect r[3];
  CStaticModelDxQv* views[3] = {&w.measuredView, &w.computedView, &w.differenceView};
  for (int k = 0; k < 3; ++k) {
    views[k]->GetWindowRect(&r[k]);
    w.ScreenToClient(&r[k]);
    EXPECT_EQ(r[k].left, 200 * k) << k;
    EXPECT_EQ(r[k].Width(), 200) << k;
    EXPECT_EQ(r[k].bottom, 290) << k;
  }
}

TEST_F(ModelingWindow, MapSettingsLoadStoreAndStepTheVoxels) {
  CDlgMagneticModelingqv& w = shown();
  command(w, D::ID_VIEW_AUTOFIT);
  command(w, D::ID_SET_CONTOUR_MAP);
  ASSERT_NE(w.mapSettingsDlg, nullptr);
  S& s = *w.mapSettingsDlg;
  EXPECT_TRUE(s.IsWindowVisible());
  // The minimum labels of the three groups, top to bottom: the measured group's keeps its own
  // spelling.
  ASSERT_NE(s.dialogTemplate(), nullptr);
  std::vector<std::string> minimumLabels;
  for (const afxui::DialogControl& c : s.dialogTemplate()->controls)
    if (std::string(c.text).rfind("View Min", 0) == 0) minimumLabels.emplace_back(c.text);
  EXPECT_EQ(minimumLabels, (std::vector<std::string>{"View Mininum", "View Minimum", "View Minimum"}));
  EXPECT_EQ(testsupport::itemsOf(s, S::IDC_LEADFIELD),
            (std::vector<CString>{"Lf 1", "Lf 2", "Lf 3", "Normal", "Bcmp"}));
  EXPECT_EQ(testsupport::selectionOf(s, S::IDC_LEADFIELD), 4);
  EXPECT_NEAR(s.computed[0], 11.0 / 3, 1e-12);
  EXPECT_NEAR(s.goodnessOfFitPercent, 100.0 * 62 / 63, 1e-9);
  EXPECT_NEAR(std::stod(testsupport::textOf(s, S::IDC_GOF).toUtf8()), 100.0 * 62 / 63, 1e-3);
  // The residual's ratios are its own: the difference group edits them.
  EXPECT_NEAR(s.difference[4], (1.0 / 6) / 380, 1e-15);
  testsupport::typeInto(s, S::IDC_DIFF_RATIO_P, CString("0.5"));
  testsupport::clickButton(s, S::IDC_GLOBAL_SPHERE);
  EXPECT_EQ(w.differenceView.differenceRatioP, 0.5);
  EXPECT_EQ(w.computedView.showGlobalSphere, 1);

  // Choosing "Lf 1" changes what the computed map shows but not its scale until a refit.
  const double scale = w.computedView.computedViewMax;
  testsupport::chooseItem(s, S::IDC_LEADFIELD, 0);
  EXPECT_EQ(w.computedView.leadfieldComponent, 0);
  EXPECT_EQ(w.differenceView.leadfieldComponent, 0);
  EXPECT_EQ(w.computedView.computedViewMax, scale);

  // A scale typed in is stored by a sphere switch, and "Apply" refits it away.
  testsupport::typeInto(s, S::IDC_COMP_VIEW_MAX, CString("123"));
  testsupport::clickButton(s, S::IDC_LOCAL_SPHERE);
  EXPECT_EQ(w.computedView.computedViewMax, 123.0);
  EXPECT_TRUE(w.computedView.showLocalSphere);
  testsupport::clickButton(s, S::IDC_APPLY);
  EXPECT_DOUBLE_EQ(w.computedView.computedViewMax, 0.5);  // Lf 1 of L is 1, 0, 1

  // "Next" and "Previous" step the forward data's voxel, wrapping.
  testsupport::clickButton(s, S::IDC_NEXT);
  EXPECT_EQ(forward.getCurrentVoxID(), 1);
  EXPECT_EQ(s.voxelId, 1);
  testsupport::clickButton(s, S::IDC_NEXT);
  EXPECT_EQ(forward.getCurrentVoxID(), 0);
  testsupport::clickButton(s, S::IDC_PREVIOUS);
  EXPECT_EQ(forward.getCurrentVoxID(), 1);

  // "Run..." steps a voxel at every tick while there are several.
  testsupport::clickButton(s, S::IDC_RUN);
  EXPECT_EQ(s.running, 1);
  EXPECT_EQ(testsupport::textOf(s, S::IDC_RUN), CString("Stop"));
  s.timerStep();
  EXPECT_EQ(forward.getCurrentVoxID(), 0);
  EXPECT_EQ(s.running, 1);
  testsupport::clickButton(s, S::IDC_RUN);
  EXPECT_EQ(s.running, 0);
  EXPECT_EQ(testsupport::textOf(s, S::IDC_RUN), CString("Start"));

  // With one voxel the first tick stops the timer.
  ASSERT_EQ(forward.initVoxSnsLfx(1, modeltest::kRecords, 2), 1);
  testsupport::clickButton(s, S::IDC_RUN);
  s.timerStep();
  EXPECT_EQ(s.running, 0);
  EXPECT_EQ(testsupport::textOf(s, S::IDC_RUN), CString("Start"));

  // "OK" only hides.
  testsupport::clickButton(s, IDOK);
  EXPECT_FALSE(s.IsWindowVisible());
}

TEST_F(ModelingWindow, ViewsWithoutDataShowTheirText) {
  CDlgMagneticModelingqv& w = shown();
  scan.megData = nullptr;
  w.computedView.engineView = nullptr;
  for (CStaticModelDxQv* v : {&w.measuredView, &w.computedView, &w.differenceView}) EXPECT_EQ(v->paintView(), 0);
  EXPECT_EQ(w.measuredView.lastText, CString("no MEG data"));
  EXPECT_EQ(w.computedView.lastText, CString("no source data"));
  EXPECT_EQ(w.differenceView.lastText, CString("no source or MEG data"));
  w.computedView.engineView = &w.measuredView;
  scan.megData = data.data;
}

}  // namespace
