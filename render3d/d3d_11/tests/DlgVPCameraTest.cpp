// The camera dialog: the camera's values shown, edits reaching the camera's and the engine's
// view and projection, values that give no view or projection refused, "Restore", the
// engine's viewport and window size, and the camera's own modeless dialog.
#include "render3d/d3d_11/DlgVPCamera.h"

#include "d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/Fmd3D.h"
#include "render3d/d3d_11/tests/EngineMatrixTest.h"
#include "render3d/d3d_11/tests/RedrawCounter.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace DirectX;
using enginetest::sameMatrix;

namespace {

using D = CDlgVPCamera;

XMFLOAT4X4 stored(const XMMATRIX& m) {
  XMFLOAT4X4 out;
  XMStoreFloat4x4(&out, m);
  return out;
}

// A top-level window of a known client size standing in for the engine's render window.
class CRenderWindow : public CDialog {
 public:
  // The template is built in memory with id 0 and no controls. Its cx and cy are not the size
  // tested; resizeClient sets the client area in pixels later.
  CRenderWindow() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "3D", .cx = 80, .cy = 40, .controls = {}}) {}
};

// The dialog holds plain pointers to the camera and the engine. It is declared last so that it is
// destroyed first, and its window is closed while both still exist.
struct CameraFixture {
  CETUPcameraqv camera;
  CFmd3Dqv engine;
  CDlgVPCamera dlg;
  CameraFixture() {
    // This comes before Create, which loads the controls, so the dialog starts with 640 by 480 and
    // the aspect 640 / 480, shown as 1.33333.
    camera.reshape(640, 480);
    dlg.m_pCamera = &camera;
    dlg.m_pEngine = &engine;
    EXPECT_TRUE(dlg.Create(D::IDD));
  }
  ~CameraFixture() { dlg.DestroyWindow(); }
  CString text(int id) { return testsupport::textOf(dlg, id); }
  void type(int id, const char* text) { testsupport::typeInto(dlg, id, text); }
};

}  // namespace

TEST(DlgVPCamera, ShowsTheCamera) {
  CameraFixture f;
  // Numbers are shown with six significant digits: 45 degrees is 0.785398 radians. The viewport is
  // separate from the client size, so it reads 400 by 600 although the camera was reshaped to 640
  // by 480.
  const struct {
    int id;
    const char* text;
  } shown[] = {
      {D::IDC_EYE_Z, "-512"},     {D::IDC_UP_Y, "1"},     {D::IDC_FOV_DEGREE, "45"}, {D::IDC_FOV_RADIAN, "0.785398"},
      {D::IDC_ASPECT, "1.33333"}, {D::IDC_WIDTH, "640"},  {D::IDC_HEIGHT, "480"},    {D::IDC_NEAR, "1"},
      {D::IDC_FAR, "1024"},       {D::IDC_VP_W, "400"},   {D::IDC_VP_H, "600"},      {D::IDC_VP_DEPTH_MAX, "1"},
  };
  for (const auto& s : shown) EXPECT_EQ(f.text(s.id), s.text) << "control " << s.id;
  EXPECT_EQ(testsupport::checkOf(f.dlg, D::IDC_PORT_OPENGL), 0);
  // Without a camera nothing is shown.
  CDlgVPCamera empty;
  // This dialog was never created either, so resetControls has to return before it needs a window.
  EXPECT_EQ(empty.resetControls(), 0);
}

TEST(DlgVPCamera, ApplyRebuildsTheCamerasViewAndProjectionAndHandsThemToTheEngine) {
  CameraFixture f;
  f.type(D::IDC_EYE_X, "10");
  f.type(D::IDC_EYE_Z, "-200");
  f.type(D::IDC_LOOK_Y, "5");
  f.type(D::IDC_FOV_DEGREE, "60");
  f.type(D::IDC_ASPECT, "2");
  f.type(D::IDC_NEAR, "2");
  f.type(D::IDC_FAR, "500");
  f.type(D::IDC_VP_X, "8");
  f.type(D::IDC_WIDTH, "9999");  // shown only
  testsupport::setChecked(f.dlg, D::IDC_PORT_OPENGL, 1);
  CRedrawCounter render;
  // The dialog finds the window to repaint through the engine at the time of the click, so it can
  // be set after Create.
  f.engine.m_pWnd = &render;
  EXPECT_TRUE(render.repaintsAfter([&] { testsupport::clickButton(f.dlg, D::IDC_APPLY); }));

  EXPECT_FLOAT_EQ(f.camera.eye().x, 10.0f);
  EXPECT_FLOAT_EQ(f.camera.lookAt().y, 5.0f);
  EXPECT_FLOAT_EQ(f.camera.fovDegrees(), 60.0f);
  // Typing 60 degrees rewrites the radian edit as 1.0472, and Apply reads that text. It differs
  // from 1.0471975 by about 2.5e-6, hence the tolerance.
  EXPECT_NEAR(f.camera.fov(), 60.0f * 0.017453292f, 1e-5);  // as the radian edit shows it
  EXPECT_FLOAT_EQ(f.camera.aspect(), 2.0f);
  EXPECT_FLOAT_EQ(f.camera.viewport().TopLeftX, 8.0f);
  // The 9999 typed as the width does not reach the camera; its client rectangle still comes from
  // reshape.
  EXPECT_EQ(f.camera.clientRect().right, 640);
  EXPECT_EQ(f.camera.openGL(), 1);
  // The OpenGL switch negates the third row of the look-at view.
  XMMATRIX view = XMMatrixLookAtLH(XMVectorSet(10, 0, -200, 0), XMVectorSet(0, 5, 0, 0), XMVectorSet(0, 1, 0, 0));
  // Only r[2] changes. The translation, which DirectXMath keeps in r[3], stays as the look-at
  // function made it.
  view.r[2] = XMVectorNegate(view.r[2]);
  EXPECT_TRUE(sameMatrix(f.camera.viewMatrix(), stored(view), 1e-5));
  // The expected matrix uses the camera's own field of view, so the rounding of the radian text
  // does not count as a difference.
  EXPECT_TRUE(sameMatrix(f.camera.projMatrix(), stored(XMMatrixPerspectiveFovLH(f.camera.fov(), 2, 2, 500)), 1e-5));
  EXPECT_TRUE(sameMatrix(stored(f.engine.m_View), f.camera.viewMatrix()));
  EXPECT_TRUE(sameMatrix(stored(f.engine.m_Projection), f.camera.projMatrix()));

  // "Restore" brings back what the engine had when the controls were last loaded.
  testsupport::clickButton(f.dlg, D::IDC_RESTORE);
  // The controls were last loaded at Create, when the engine still held identity matrices. Apply
  // does not save a new set, so Restore goes back to those, and it writes them to the camera as
  // well as to the engine.
  EXPECT_TRUE(sameMatrix(stored(f.engine.m_View), stored(XMMatrixIdentity())));
  EXPECT_TRUE(sameMatrix(f.camera.projMatrix(), stored(XMMatrixIdentity())));
  // The edits still hold the typed values, so this Apply builds the same matrices again. Update
  // then makes them the saved set, and the later Restore returns to them instead of to the
  // identity.
  testsupport::clickButton(f.dlg, D::IDC_APPLY);
  testsupport::clickButton(f.dlg, D::IDC_UPDATE);  // saves the applied matrices
  const XMFLOAT4X4 applied = stored(f.engine.m_View);
  f.type(D::IDC_EYE_X, "-30");
  testsupport::clickButton(f.dlg, D::IDC_APPLY);
  testsupport::clickButton(f.dlg, D::IDC_RESTORE);
  EXPECT_TRUE(sameMatrix(stored(f.engine.m_View), applied));
}

TEST(DlgVPCamera, ValuesThatGiveNoViewOrProjectionAreNotTaken) {
  struct Case {
    const char* name;
    int id;
    const char* text;
  };
  // Each value breaks one matrix given the camera's defaults. The eye is at (0, 0, -512) looking
  // at the origin, so z = 0 leaves no viewing direction. The up vector is (0, 1, 0), so y = 0
  // leaves none. The far plane is 1024, so an equal near plane gives no depth range.
  const Case cases[] = {
      {"eye on the look-at point", D::IDC_EYE_Z, "0"}, {"zero up vector", D::IDC_UP_Y, "0"},
      {"near equal to far", D::IDC_NEAR, "1024"},      {"zero aspect", D::IDC_ASPECT, "0"},
      {"zero field of view", D::IDC_FOV_RADIAN, "0"},  {"field of view beyond a half turn", D::IDC_FOV_DEGREE, "200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps a refused value in one edit from spoiling the next case.
    CameraFixture f;
    const XMFLOAT4X4 view = f.camera.viewMatrix(), projection = f.camera.projMatrix();
    f.type(c.id, c.text);
    testsupport::clickButton(f.dlg, D::IDC_APPLY);
    // Up to the six digits the aspect edit shows.
    EXPECT_TRUE(sameMatrix(f.camera.viewMatrix(), view, 1e-5));
    EXPECT_TRUE(sameMatrix(f.camera.projMatrix(), projection, 1e-5));
    // The camera's plain values must stay as well as its matrices, or the refused input would come
    // back with the next rebuild.
    EXPECT_FLOAT_EQ(f.camera.eye().z, -512.0f);
    EXPECT_FLOAT_EQ(f.camera.fovDegrees(), 45.0f);
  }
}

TEST(DlgVPCamera, FieldOfViewEditsFollowEachOther) {
  CameraFixture f;
  f.type(D::IDC_FOV_DEGREE, "90");
  EXPECT_EQ(f.text(D::IDC_FOV_RADIAN), "1.5708");
  // The rewritten radian edit must not convert back: 1.5708 radians would turn the typed 90 into
  // 90.0002.
  EXPECT_EQ(f.text(D::IDC_FOV_DEGREE), "90");
  f.type(D::IDC_FOV_RADIAN, "0.5");
  EXPECT_EQ(f.text(D::IDC_FOV_DEGREE), "28.6479");
  // Typing alone leaves the camera as it is.
  EXPECT_FLOAT_EQ(f.camera.fovDegrees(), 45.0f);
}

TEST(DlgVPCamera, GetWindowReadsTheRenderWindowsClientArea) {
  CameraFixture f;
  CRenderWindow render;
  ASSERT_TRUE(render.Create(0));
  testsupport::resizeClient(render, 300, 200);
  f.engine.m_pWnd = &render;
  testsupport::clickButton(f.dlg, D::IDC_GET_WINDOW);
  // A client rectangle starts at 0, 0 wherever the window stands on the screen, so right and
  // bottom are the width and height.
  EXPECT_EQ(f.engine.m_rcWnd, CRect(0, 0, 300, 200));
  // The trailing space is part of the text the dialog builds.
  EXPECT_EQ(f.text(D::IDC_WINDOW_TEXT), "Top:0  Left:0 W:300 H:200 ");
  EXPECT_EQ(f.text(D::IDC_WIDTH), "300");
  EXPECT_EQ(f.text(D::IDC_HEIGHT), "200");
  render.DestroyWindow();
}

TEST(DlgVPCamera, SetAndGetViewportGoThroughTheEnginesContext) {
  D3D11GL_EGL_OR_SKIP(provider, d3d11gl::GLProfile::Core);
  CETUPcameraqv camera;
  CFmd3Dqv engine;
  D3D_FEATURE_LEVEL level{};
  // The steps below call through the immediate context, so a failed creation has to end the test
  // here.
  ASSERT_EQ(D3D11GLCreateDevice(provider.get(), nullptr, 0, engine.m_pd3dDevice.GetAddressOf(), &level,
                                engine.m_pImmediateContext.GetAddressOf()),
            S_OK);
  CDlgVPCamera dlg;
  dlg.m_pCamera = &camera;
  dlg.m_pEngine = &engine;
  ASSERT_TRUE(dlg.Create(D::IDD));
  testsupport::typeInto(dlg, D::IDC_VP_X, "4");
  testsupport::typeInto(dlg, D::IDC_VP_Y, "6");
  testsupport::typeInto(dlg, D::IDC_VP_W, "320");
  testsupport::typeInto(dlg, D::IDC_VP_H, "240");
  testsupport::typeInto(dlg, D::IDC_VP_DEPTH_MIN, "0.25");
  testsupport::clickButton(dlg, D::IDC_SET_VIEWPORT);
  // Setting the viewport stores it in the camera as well as in the device context.
  EXPECT_FLOAT_EQ(camera.viewport().Width, 320.0f);
  // The count goes in as the room in the array and comes out as the number of viewports, so it
  // must be 1 before the call.
  UINT count = 1;
  D3D11_VIEWPORT vp{};
  engine.m_pImmediateContext->RSGetViewports(&count, &vp);
  EXPECT_FLOAT_EQ(vp.TopLeftX, 4.0f);
  EXPECT_FLOAT_EQ(vp.TopLeftY, 6.0f);
  EXPECT_FLOAT_EQ(vp.Height, 240.0f);
  EXPECT_FLOAT_EQ(vp.MinDepth, 0.25f);

  // The members are left, top, width, height, then minimum and maximum depth. The viewport is set
  // behind the dialog's back, so the values checked below can only have come from the context.
  const D3D11_VIEWPORT other{1, 2, 30, 40, 0, 0.5f};
  engine.m_pImmediateContext->RSSetViewports(1, &other);
  testsupport::clickButton(dlg, D::IDC_GET_VIEWPORT);
  EXPECT_FLOAT_EQ(camera.viewport().TopLeftY, 2.0f);
  EXPECT_FLOAT_EQ(camera.viewport().MaxDepth, 0.5f);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_VP_W), "30");
  dlg.DestroyWindow();
}

TEST(DlgVPCamera, TheCameraOwnsOneDialogThatCopiesDoNotShare) {
  CETUPcameraqv camera;
  CFmd3Dqv engine;
  EXPECT_EQ(camera.setupCamera(nullptr, &engine), 1);
  CDlgVPCamera* dlg = camera.cameraDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->m_pCamera, &camera);

  // OK applies and hides; the next call shows the same dialog with the camera's values again.
  testsupport::typeInto(*dlg, D::IDC_NEAR, "3");
  testsupport::clickButton(*dlg, IDOK);
  EXPECT_FLOAT_EQ(camera.nearPlane(), 3.0f);
  EXPECT_FALSE(dlg->IsWindowVisible());
  // The camera changes while its dialog is hidden, so showing it again has to reload the edits
  // rather than keep the old text.
  camera.setViewPtZ(-50);
  EXPECT_EQ(camera.setupCamera(nullptr, &engine), 1);
  EXPECT_EQ(camera.cameraDialog(), dlg);
  EXPECT_EQ(testsupport::textOf(*dlg, D::IDC_EYE_Z), "-50");

  // The dialog points at the one camera that owns and deletes it. A copy that shared it would edit
  // the wrong camera and delete it twice, so a copy takes the values, such as the near plane of 3,
  // and starts without a dialog.
  CETUPcameraqv copy(camera);
  EXPECT_EQ(copy.cameraDialog(), nullptr);
  EXPECT_FLOAT_EQ(copy.nearPlane(), 3.0f);
  copy = camera;
  EXPECT_EQ(copy.cameraDialog(), nullptr);
  // Being the source of a copy and of an assignment leaves the original's dialog tied to the
  // original.
  EXPECT_EQ(camera.cameraDialog()->m_pCamera, &camera);
}

TEST(DlgVPCamera, TheDialogStillOpensAfterItsOwnerWindowWentAway) {
  CFmd3Dqv engine;
  CRenderWindow view;
  ASSERT_TRUE(view.Create(0));
  {
    CETUPcameraqv camera;
    EXPECT_EQ(camera.setupCamera(&view, &engine), 1);
    ASSERT_NE(camera.cameraDialog()->GetSafeHwnd(), nullptr);
    // On Windows, destroying an owner window also destroys the windows it owns. The camera may
    // then hold a dialog object without a window, so the next setupCamera has to create the window
    // again and not just show it.
    view.DestroyWindow();
    EXPECT_EQ(camera.setupCamera(nullptr, &engine), 1);
    EXPECT_NE(camera.cameraDialog()->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(camera.cameraDialog()->IsWindowVisible());
  }  // the camera deletes its shown dialog
}
