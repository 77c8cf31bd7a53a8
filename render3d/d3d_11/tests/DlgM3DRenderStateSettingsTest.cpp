// The render-state panel: engine switches and modes shown, selections and "Apply" reaching the
// engine, the editors its buttons open, and the engine's one panel.
#include "render3d/d3d_11/DlgM3DRenderStateSettings.h"

#include "render3d/d3d_11/DlgRotateSetup.h"
#include "render3d/d3d_11/DlgTranslateSetup.h"
#include "render3d/d3d_11/DlgVPCamera.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/RedrawCounter.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace DirectX;

namespace {

using D = CDlgM3DRenderStateSettings;

// The engine is declared first, so it is destroyed after the dialog that points at it. The dialog
// gets the engine before Create; a test that changes engine fields afterwards must call
// resetControls to see them in the controls.
struct PanelFixture {
  CM3Dqv engine;
  CDlgM3DRenderStateSettings dlg;
  PanelFixture() {
    dlg.m_pEngine = &engine;
    EXPECT_TRUE(dlg.Create(D::IDD));
  }
  ~PanelFixture() { dlg.DestroyWindow(); }
};

}  // namespace

TEST(DlgM3DRenderStateSettings, ShowsTheEnginesSwitchesAndModes) {
  {
    // Without an engine the boxes are still filled and each has its second entry selected, and
    // resetControls returns 0.
    CDlgM3DRenderStateSettings dlg;
    ASSERT_TRUE(dlg.Create(D::IDD));
    // Before any engine: the boxes' own choices.
    EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_CULL), (std::vector<CString>{"None", "CW-Front", "CCW-Back"}));
    EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_SHADING), (std::vector<CString>{"Flat", "Gouraud", "Phong"}));
    EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_FILL), (std::vector<CString>{"Wireframe", "Solid"}));
    EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_CULL), 1);
    EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_SHADING), 1);
    EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_FILL), 1);
    EXPECT_EQ(dlg.resetControls(), 0);
    dlg.DestroyWindow();
  }
  PanelFixture f;
  // The engine's modes are not the list indexes: fill 2 is index 0, cull 3 is index 2 and shading
  // 1 is index 0, a shift of 2 for fill and of 1 for the other two.
  f.engine.m_iFillMode = 2;
  f.engine.m_iCullMode = 3;
  f.engine.m_iSetting = 1;
  f.engine.m_light.m_nLighting = 0;
  f.engine.m_iSpecular = 1;
  f.engine.m_iNormalize = 1;
  f.dlg.resetControls();
  EXPECT_EQ(testsupport::selectionOf(f.dlg, D::IDC_FILL), 0);  // "Wireframe"
  EXPECT_EQ(testsupport::selectionOf(f.dlg, D::IDC_CULL), 2);
  EXPECT_EQ(testsupport::selectionOf(f.dlg, D::IDC_SHADING), 0);
  EXPECT_EQ(testsupport::checkOf(f.dlg, D::IDC_RS_LIGHT), 0);
  EXPECT_EQ(testsupport::checkOf(f.dlg, D::IDC_RS_SPECULAR), 1);
  EXPECT_EQ(testsupport::checkOf(f.dlg, D::IDC_RS_NORMAL), 1);
  // A mode outside the box shows no selection.
  f.engine.m_iFillMode = 7;
  f.dlg.resetControls();
  // Fill mode 7 would be index 5 in a list of two entries. The box is cleared instead of keeping
  // "Wireframe" from the reset before.
  EXPECT_EQ(testsupport::selectionOf(f.dlg, D::IDC_FILL), -1);
}

TEST(DlgM3DRenderStateSettings, SelectionsSetTheEnginesModesAtOnce) {
  struct Case {
    int box;
    const char* entry;
    const INT32 CM3Dqv::*field;
    INT32 value;
  };
  const Case cases[] = {
      {D::IDC_FILL, "Solid", &CM3Dqv::m_iFillMode, 3},     {D::IDC_FILL, "Wireframe", &CM3Dqv::m_iFillMode, 2},
      {D::IDC_CULL, "None", &CM3Dqv::m_iCullMode, 1},      {D::IDC_CULL, "CCW-Back", &CM3Dqv::m_iCullMode, 3},
      {D::IDC_SHADING, "Phong", &CM3Dqv::m_iSetting, 3},   {D::IDC_SHADING, "Flat", &CM3Dqv::m_iSetting, 1},
  };
  PanelFixture f;
  CRedrawCounter view;
  f.dlg.m_pWnd = &view;
  // With this switch on, a selection also sets the light's eye position from the camera, here at z
  // -40.
  f.engine.m_light.m_bEyeFollowCamera = 1;
  f.engine.camera().setViewPtZ(-40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Cleared for each row, so that z -40 and w 1 must come from this row's selection and not from
    // an earlier one.
    f.engine.m_light.m_light.eyePosition = XMFLOAT4(0, 0, 0, 0);
    EXPECT_TRUE(view.repaintsAfter([&] { testsupport::chooseItem(f.dlg, c.box, CString(c.entry)); }));
    EXPECT_EQ(f.engine.*c.field, c.value);
    // The light's eye follows the camera with the change.
    EXPECT_FLOAT_EQ(f.engine.m_light.m_light.eyePosition.z, -40.0f);
    EXPECT_FLOAT_EQ(f.engine.m_light.m_light.eyePosition.w, 1.0f);
  }
}

TEST(DlgM3DRenderStateSettings, SwitchesReachTheEngineWithApplyOrOk) {
  PanelFixture f;
  f.engine.m_light.m_nLighting = 1;
  f.engine.m_iSpecular = 0;
  f.engine.m_iNormalize = 0;
  f.dlg.resetControls();
  // The light goes from 1 to 0 and specular from 0 to 1, so Apply is tested in both directions;
  // normalize is left alone and must stay 0.
  testsupport::setChecked(f.dlg, D::IDC_RS_LIGHT, 0);
  testsupport::setChecked(f.dlg, D::IDC_RS_SPECULAR, 1);
  EXPECT_EQ(f.engine.m_light.m_nLighting, 1);  // not before "Apply"
  testsupport::clickButton(f.dlg, D::IDC_APPLY);
  EXPECT_EQ(f.engine.m_light.m_nLighting, 0);
  EXPECT_EQ(f.engine.m_iSpecular, 1);
  EXPECT_EQ(f.engine.m_iNormalize, 0);
  testsupport::setChecked(f.dlg, D::IDC_RS_NORMAL, 1);
  // OK also stores the switches, without a click on Apply, and hides the panel.
  testsupport::clickButton(f.dlg, IDOK);
  EXPECT_EQ(f.engine.m_iNormalize, 1);
  EXPECT_FALSE(f.dlg.IsWindowVisible());
}

TEST(DlgM3DRenderStateSettings, ButtonsOpenTheEnginesEditors) {
  PanelFixture f;
  testsupport::DialogScript script;
  // The editors are modal, so each click returns only after its editor has closed. The answers are
  // therefore queued beforehand, in the order in which the buttons are clicked.
  script
      .then([](CDialog& d) {
        testsupport::typeInto(d, CDlgRotateSetup::IDC_DEGREE_Y, "30");
        testsupport::clickButton(d, IDOK);
      })
      .then([](CDialog& d) {
        testsupport::typeInto(d, CDlgTranslateSetup::IDC_POSITION_X, "7");
        testsupport::clickButton(d, IDOK);
      });
  testsupport::clickButton(f.dlg, D::IDC_ROTATION);
  testsupport::clickButton(f.dlg, D::IDC_TRANSLATION);
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Setup 3D world rotation", "Setup 3D world translation"}));
  float x = 0, y = 0, z = 0;
  f.engine.arcBall().getRotateWorld(x, y, z);
  EXPECT_FLOAT_EQ(y, 30.0f);
  f.engine.arcBall().getTransltWorld(x, y, z);
  EXPECT_FLOAT_EQ(x, 7.0f);

  // The camera editor is modeless: the click returns with it open, and it needs no entry in the
  // script.
  testsupport::clickButton(f.dlg, D::IDC_CAMERA);
  CDlgVPCamera* camera = f.engine.camera().cameraDialog();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->IsWindowVisible());
  EXPECT_EQ(camera->m_pEngine, &f.engine);

  testsupport::ColorDialogScript colours;
  colours.choose(RGB(255, 0, 51));
  testsupport::clickButton(f.dlg, D::IDC_BACKGROUND_COLOR);
  EXPECT_FLOAT_EQ(f.engine.m_fClearColor[0], 1.0f);
  EXPECT_FLOAT_EQ(f.engine.m_fClearColor[2], 0.2f);

  // The light and global-ambient editors run modally (both cancelled here); the material's
  // colour mapping is modeless and kept by the material.
  script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); })
      .then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  testsupport::clickButton(f.dlg, D::IDC_LIGHTS);
  testsupport::clickButton(f.dlg, D::IDC_AMBIENT_COLOR);
  // Four counts the modal editors for rotation, translation, lights and ambient; the camera window
  // and the colour chooser are not in it. The check is fatal because the next line reads index 2,
  // the third of them.
  ASSERT_EQ(script.runs(), 4);
  EXPECT_EQ(script.captions()[2], "Setup lights");
  EXPECT_EQ(f.engine.m_material.m_pDlgColor2Material, nullptr);
  testsupport::clickButton(f.dlg, D::IDC_MATERIALS);
  ASSERT_NE(f.engine.m_material.m_pDlgColor2Material, nullptr);
  EXPECT_TRUE(f.engine.m_material.m_pDlgColor2Material->IsWindowVisible());
}

TEST(DlgM3DRenderStateSettings, TheEngineKeepsOnePanelThatCopiesDoNotShare) {
  CM3Dqv engine;
  EXPECT_EQ(engine.showDlgM3DRendStates(nullptr), 1);
  CDlgM3DRenderStateSettings* panel = engine.renderStatesDialog();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsWindowVisible());
  // Cancel hides the panel and does not destroy it, so the pointer stays valid for the next show.
  testsupport::clickButton(*panel, IDCANCEL);
  EXPECT_FALSE(panel->IsWindowVisible());
  // Each show reloads the controls.
  engine.m_iFillMode = 2;
  EXPECT_EQ(engine.showDlgM3DRendStates(nullptr), 1);
  EXPECT_EQ(engine.renderStatesDialog(), panel);
  EXPECT_TRUE(panel->IsWindowVisible());
  EXPECT_EQ(testsupport::selectionOf(*panel, D::IDC_FILL), 0);

  // A copied panel pointer would leave two engines with one window that edits only the first, so
  // neither the copy constructor nor the assignment may pass it on.
  CM3Dqv copy(engine);
  EXPECT_EQ(copy.renderStatesDialog(), nullptr);
  copy = engine;
  EXPECT_EQ(copy.renderStatesDialog(), nullptr);
  EXPECT_EQ(panel->m_pEngine, &engine);
}
