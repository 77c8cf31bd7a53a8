// The camera dialog: the camera's values in and out, the engine's view and projection rebuilt
// by "Apply" and restored by "Restore", and the engine's viewport and window size.
#include "render3d/d3d_11/DlgVPCamera.h"

#include "afxui/DataExchange.h"
#include "render3d/d3d_11/DlgRotateSetup.h"
#include "render3d/d3d_11/Fmd3D.h"

#include <cmath>

using namespace DirectX;
using afxui::Control;

namespace {

// Pi / 180 and its inverse in float precision: 45 degrees gives about 0.7854 radians, the pair the
// dialog's fields start with.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;

// One group of up to three edits in a row.
void addRow(std::vector<afxui::DialogControl>& rows, const char* caption, int x, int y, int width,
            std::initializer_list<int> ids) {
  rows.push_back({IDC_STATIC, Control::GroupBox, caption, x, y, width, 30});
  // Splits the box evenly: 4 units of margin at each side and 4 between edits. Three edits in a
  // width of 120 get (120 - 8 - 8) / 3 = 34 units, two get 54. The list must not be empty, as its
  // size is the divisor.
  const int cx = (width - 8 - 4 * (static_cast<int>(ids.size()) - 1)) / static_cast<int>(ids.size());
  int at = x + 4;
  for (int id : ids) {
    rows.push_back({id, Control::Edit, "", at, y + 12, cx, 13, ES_AUTOHSCROLL});
    at += cx + 4;
  }
}

afxui::DialogTemplate cameraTemplate() {
  using D = CDlgVPCamera;
  std::vector<afxui::DialogControl> rows;
  addRow(rows, "Eye Point", 7, 7, 120, {D::IDC_EYE_X, D::IDC_EYE_Y, D::IDC_EYE_Z});
  addRow(rows, "Look focus", 131, 7, 120, {D::IDC_LOOK_X, D::IDC_LOOK_Y, D::IDC_LOOK_Z});
  addRow(rows, "Up Vector", 7, 41, 120, {D::IDC_UP_X, D::IDC_UP_Y, D::IDC_UP_Z});
  addRow(rows, "Field of View", 131, 41, 120, {D::IDC_FOV_DEGREE, D::IDC_FOV_RADIAN});
  addRow(rows, "Aspect", 7, 75, 120, {D::IDC_ASPECT, D::IDC_WIDTH, D::IDC_HEIGHT});
  addRow(rows, "View Distance", 131, 75, 120, {D::IDC_NEAR, D::IDC_FAR});
  rows.push_back({IDC_STATIC, Control::GroupBox, "Viewport for Backbuffer", 7, 109, 244, 62});
  // The viewport ids do not run in display order (4034 is X, 4035 is W, 4036 is Y), so each label
  // is paired with its id here instead of counting up from the first.
  const struct {
    const char* label;
    int id;
  } viewport[] = {{"X", D::IDC_VP_X},         {"Y", D::IDC_VP_Y},         {"W", D::IDC_VP_W},
                  {"H", D::IDC_VP_H},         {"DepthMin", D::IDC_VP_DEPTH_MIN}, {"DepthMax", D::IDC_VP_DEPTH_MAX}};
  for (int i = 0; i < 6; ++i) {
    // Three columns of 80 units and two rows of 22: entry 4, "DepthMin", falls in column 1 of row
    // 1, at x 93 and y 144.
    const int x = 13 + (i % 3) * 80, y = 122 + (i / 3) * 22;
    rows.push_back({IDC_STATIC, Control::Text, viewport[i].label, x, y + 2, 32, 8});
    rows.push_back({viewport[i].id, Control::Edit, "", x + 34, y, 40, 13, ES_AUTOHSCROLL});
  }
  rows.push_back({D::IDC_PORT_OPENGL, Control::CheckBox, "Port OpenGL", 7, 177, 80, 10, WS_TABSTOP});
  rows.push_back({D::IDC_WINDOW_TEXT, Control::Edit, "", 7, 192, 244, 13, ES_AUTOHSCROLL});
  const struct {
    const char* text;
    int id;
  } buttons[] = {{"Update", D::IDC_UPDATE},           {"Apply", D::IDC_APPLY},         {"Get Viewport", D::IDC_GET_VIEWPORT},
                 {"Set Viewport", D::IDC_SET_VIEWPORT}, {"Get Window", D::IDC_GET_WINDOW}, {"Restore", D::IDC_RESTORE}};
  // The same three-column scheme: "Get Window" is entry 4 and lands at x 90, y 230.
  for (int i = 0; i < 6; ++i)
    rows.push_back({buttons[i].id, Control::PushButton, buttons[i].text, 7 + (i % 3) * 83, 212 + (i / 3) * 18, 78, 14});
  rows.push_back({IDOK, Control::DefPushButton, "OK", 90, 262, 78, 14});
  rows.push_back({IDCANCEL, Control::PushButton, "Cancel", 173, 262, 78, 14});
  return {.id = IDD_DLG_VP_CAMERA, .caption = "Setup 3D Camera", .cx = 258, .cy = 285, .controls = rows};
}

const afxui::DialogTemplateRegistration registerVPCamera(cameraTemplate());

// XMMATRIX needs 16-byte alignment; XMFLOAT4X4 does not, so the dialog can hold its saved matrices
// as plain members.
XMFLOAT4X4 stored(const XMMATRIX& m) {
  XMFLOAT4X4 out;
  XMStoreFloat4x4(&out, m);
  return out;
}

// Needed beside the range tests: an infinite aspect is still above 0, and a NaN near plane
// compares unequal to any far plane.
bool finite(float v) { return std::isfinite(v); }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgVPCamera, CDialog)

BEGIN_MESSAGE_MAP(CDlgVPCamera, CDialog)
  ON_BN_CLICKED(CDlgVPCamera::IDC_UPDATE, &CDlgVPCamera::OnBnClickedUpdate)
  ON_BN_CLICKED(CDlgVPCamera::IDC_APPLY, &CDlgVPCamera::OnBnClickedApply)
  ON_BN_CLICKED(CDlgVPCamera::IDC_GET_VIEWPORT, &CDlgVPCamera::OnBnClickedGetViewport)
  ON_BN_CLICKED(CDlgVPCamera::IDC_SET_VIEWPORT, &CDlgVPCamera::OnBnClickedSetViewport)
  ON_BN_CLICKED(CDlgVPCamera::IDC_GET_WINDOW, &CDlgVPCamera::OnBnClickedGetWindow)
  ON_BN_CLICKED(CDlgVPCamera::IDC_RESTORE, &CDlgVPCamera::OnBnClickedRestore)
  ON_BN_CLICKED(CDlgVPCamera::IDC_PORT_OPENGL, &CDlgVPCamera::OnBnClickedPortOpenGL)
  ON_EN_CHANGE(CDlgVPCamera::IDC_FOV_DEGREE, &CDlgVPCamera::OnChangeFovDegree)
  ON_EN_CHANGE(CDlgVPCamera::IDC_FOV_RADIAN, &CDlgVPCamera::OnChangeFovRadian)
END_MESSAGE_MAP()

CDlgVPCamera::CDlgVPCamera(CWnd* parent) : CDialog(IDD, parent) {
  // XMFLOAT4X4 leaves its elements unset by default, so both start as identity. That is what
  // "Restore" would apply if resetControls has not yet run with both a camera and an engine.
  m_mSavedView = m_mSavedProject = stored(XMMatrixIdentity());
}

void CDlgVPCamera::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Each vector takes three consecutive ids starting at the one passed, so the X, Y and Z ids of a
  // group must stay in sequence.
  CDlgAxisSpinSetup::exchangeVector(pDX, IDC_EYE_X, m_vEye);
  CDlgAxisSpinSetup::exchangeVector(pDX, IDC_LOOK_X, m_vLookAt);
  CDlgAxisSpinSetup::exchangeVector(pDX, IDC_UP_X, m_vUp);
  DDX_Text(pDX, IDC_FOV_DEGREE, m_fFovDegrees);
  DDX_Text(pDX, IDC_FOV_RADIAN, m_fFovRadians);
  DDX_Text(pDX, IDC_ASPECT, m_fAspect);
  DDX_Text(pDX, IDC_WIDTH, m_nWidth);
  DDX_Text(pDX, IDC_HEIGHT, m_nHeight);
  DDX_Text(pDX, IDC_NEAR, m_fNear);
  DDX_Text(pDX, IDC_FAR, m_fFar);
  DDX_Text(pDX, IDC_VP_X, m_viewport.TopLeftX);
  DDX_Text(pDX, IDC_VP_Y, m_viewport.TopLeftY);
  DDX_Text(pDX, IDC_VP_W, m_viewport.Width);
  DDX_Text(pDX, IDC_VP_H, m_viewport.Height);
  DDX_Text(pDX, IDC_VP_DEPTH_MIN, m_viewport.MinDepth);
  DDX_Text(pDX, IDC_VP_DEPTH_MAX, m_viewport.MaxDepth);
  DDX_Check(pDX, IDC_PORT_OPENGL, m_bOpenGL);
  DDX_Text(pDX, IDC_WINDOW_TEXT, m_strWindow);
}

BOOL CDlgVPCamera::OnInitDialog() {
  CDialog::OnInitDialog();
  resetControls();
  // Cleared last: while the first values are being filled in, a change notice from one
  // field-of-view edit must not convert into the other.
  m_bShowing = false;
  return TRUE;
}

int CDlgVPCamera::resetControls() {
  if (!m_pCamera) return 0;
  const CETUPcamera& c = *m_pCamera;
  m_vEye = c.eye();
  m_vLookAt = c.lookAt();
  m_vUp = c.up();
  m_fFovDegrees = c.fovDegrees();
  m_fFovRadians = c.fov();
  m_fAspect = c.aspect();
  // Size from the edges: left 100 and right 900 show as 800. These two are display values;
  // applyControls does not hand them to the camera.
  m_nWidth = c.clientRect().right - c.clientRect().left;
  m_nHeight = c.clientRect().bottom - c.clientRect().top;
  m_fNear = c.nearPlane();
  m_fFar = c.farPlane();
  m_viewport = c.viewport();
  m_bOpenGL = c.openGL();
  // Each call moves the point "Restore" returns to. Pressing "Update" after "Apply" therefore
  // saves the applied matrices, and the ones before them are gone.
  if (m_pEngine) {
    m_mSavedView = stored(m_pEngine->m_View);
    m_mSavedProject = stored(m_pEngine->m_Projection);
  }
  CDlgAxisSpinSetup::showValues(*this, m_bShowing);
  return 1;
}

// Returns 1 even when the view or projection values were not taken; 0 means no camera or a field
// that does not parse, and then the camera is left untouched.
int CDlgVPCamera::applyControls() {
  if (!m_pCamera || !UpdateData(TRUE)) return 0;
  CETUPcamera& c = *m_pCamera;
  // SetViewParams refuses points that give no view (eye on the look-at point, zero up).
  c.SetViewParams(m_vEye, m_vLookAt, m_vUp);
  // The radian value decides: 3.5 is refused because it exceeds pi. Near and far only have to
  // differ, so near 1024 with far 1 passes as well as the reverse.
  const bool projection = finite(m_fFovRadians) && m_fFovRadians > 0.0f && m_fFovRadians < XM_PI &&
                          finite(m_fAspect) && m_fAspect > 0.0f && finite(m_fNear) && finite(m_fFar) &&
                          m_fNear != m_fFar;
  if (projection) {
    // Stored under the same test as the radians, so a refused projection leaves both forms of the
    // camera's angle as they were.
    c.setFovDegrees(m_fFovDegrees);
    c.SetProjParams(m_fFovRadians, m_fAspect, m_fNear, m_fFar);
  }
  // The viewport and the OpenGL switch are stored whether or not the projection was accepted.
  c.setViewportRecord(m_viewport);
  c.setOpenGL(m_bOpenGL);
  return 1;
}

void CDlgVPCamera::redrawEngine() {
  if (m_pEngine && m_pEngine->m_pWnd) m_pEngine->m_pWnd->InvalidateRect(nullptr, TRUE);
}

void CDlgVPCamera::OnBnClickedUpdate() { resetControls(); }

// A nonzero result from applyControls also proves m_pCamera is set, hence no second test. Both
// matrices are built before they are copied to the engine; without an engine only the camera is
// updated.
void CDlgVPCamera::OnBnClickedApply() {
  if (!applyControls()) return;
  m_pCamera->buildView();
  m_pCamera->buildProject();
  if (!m_pEngine) return;
  m_pEngine->m_View = XMLoadFloat4x4(&m_pCamera->viewMatrix());
  m_pEngine->m_Projection = XMLoadFloat4x4(&m_pCamera->projMatrix());
  redrawEngine();
}

// Stores the values but, unlike "Apply", calls neither buildView nor buildProject and does not
// touch the engine. A field that does not parse keeps the dialog open; without a camera it closes
// at once.
void CDlgVPCamera::OnOK() {
  if (m_pCamera && !applyControls()) return;
  EndDialog(IDOK);
}

void CDlgVPCamera::OnBnClickedSetViewport() {
  if (!UpdateData(TRUE) || !m_pEngine) return;
  // The camera's record is updated even when the engine has no device context yet; only the
  // Direct3D call below needs one.
  if (m_pCamera) m_pCamera->setViewportRecord(m_viewport);
  if (!m_pEngine->m_pImmediateContext) return;
  const D3D11_VIEWPORT vp{m_viewport.TopLeftX, m_viewport.TopLeftY, m_viewport.Width,
                          m_viewport.Height,   m_viewport.MinDepth, m_viewport.MaxDepth};
  // Passing a count of 1 makes this the only bound viewport, since Direct3D 11 disables those the
  // call does not define.
  m_pEngine->m_pImmediateContext->RSSetViewports(1, &vp);
}

void CDlgVPCamera::OnBnClickedGetViewport() {
  if (!m_pEngine || !m_pCamera || !m_pEngine->m_pImmediateContext) return;
  // In and out: on entry the room in `vp`, on return the number of viewports. The structure starts
  // zeroed, so with none bound the fields show zeros.
  UINT count = 1;
  D3D11_VIEWPORT vp{};
  m_pEngine->m_pImmediateContext->RSGetViewports(&count, &vp);
  m_pCamera->setViewportRecord(CameraViewport{vp.TopLeftX, vp.TopLeftY, vp.Width, vp.Height, vp.MinDepth, vp.MaxDepth});
  // Read back from the camera, so the edits show what its record now holds.
  m_viewport = m_pCamera->viewport();
  CDlgAxisSpinSetup::showValues(*this, m_bShowing);
}

void CDlgVPCamera::OnBnClickedGetWindow() {
  if (!m_pEngine || !m_pEngine->m_pWnd) return;
  // Writes straight into the engine's own rectangle, so this button refreshes the engine's size as
  // well as the text. A client rectangle starts at 0, 0, so an 800 by 600 window shows Top:0,
  // Left:0, W:800, H:600.
  m_pEngine->m_pWnd->GetClientRect(&m_pEngine->m_rcWnd);
  const CRect& rc = m_pEngine->m_rcWnd;
  // The casts match the arguments to %d: rectangle edges are LONG, and a variadic call does not
  // convert them.
  m_strWindow.Format("Top:%d  Left:%d W:%d H:%d ", static_cast<int>(rc.top), static_cast<int>(rc.left),
                     static_cast<int>(rc.Width()), static_cast<int>(rc.Height()));
  // The camera's client rectangle is the render window's, as the width and height show it.
  if (m_pCamera) m_pCamera->setClientRect(rc);
  m_nWidth = rc.Width();
  m_nHeight = rc.Height();
  CDlgAxisSpinSetup::showValues(*this, m_bShowing);
}

// Puts back the two matrices only. The eye, look-at and projection fields keep their values, so
// the next "Apply" builds from those again.
void CDlgVPCamera::OnBnClickedRestore() {
  if (!m_pCamera || !m_pEngine) return;
  m_pCamera->setViewMatrix(m_mSavedView);
  m_pCamera->setProjMatrix(m_mSavedProject);
  m_pEngine->m_View = XMLoadFloat4x4(&m_pCamera->viewMatrix());
  m_pEngine->m_Projection = XMLoadFloat4x4(&m_pCamera->projMatrix());
  redrawEngine();
}

// Reads the switch into m_bOpenGL; the camera receives it with the next applyControls.
void CDlgVPCamera::OnBnClickedPortOpenGL() { UpdateData(TRUE); }

// Typing 90 here shows about 1.5708 in the radian edit. The radian field is the one applyControls
// checks and passes to SetProjParams, so it has to follow the degrees.
void CDlgVPCamera::OnChangeFovDegree() {
  CDlgAxisSpinSetup::followField(*this, m_bShowing, m_fFovDegrees, kDegToRad, IDC_FOV_RADIAN, m_fFovRadians);
}

void CDlgVPCamera::OnChangeFovRadian() {
  CDlgAxisSpinSetup::followField(*this, m_bShowing, m_fFovRadians, kRadToDeg, IDC_FOV_DEGREE, m_fFovDegrees);
}
