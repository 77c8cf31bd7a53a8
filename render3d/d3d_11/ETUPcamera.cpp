// The camera's view, projection, presets, viewport and frustum.
#include "render3d/d3d_11/ETUPcamera.h"

#include "afxui/Wnd.h"
#include "render3d/d3d_11/DlgVPCamera.h"

#include <algorithm>
#include <cmath>

using namespace DirectX;

namespace {

// XMMATRIX is the aligned type for computing; the members hold XMFLOAT4X4, which needs no 16-byte
// alignment, so results pass through here before being kept.
XMFLOAT4X4 stored(const XMMATRIX& m) {
  XMFLOAT4X4 out;
  XMStoreFloat4x4(&out, m);
  return out;
}

// Only an exact zero counts, so a very short vector passes. Both cases matter because the callers
// go on to normalise these vectors.
bool zeroOrInfinite(float x, float y, float z) {
  if (x == 0.0f && y == 0.0f && z == 0.0f) return true;
  return std::isinf(x) || std::isinf(y) || std::isinf(z);
}

}  // namespace

CETUPcamera::CETUPcamera() {
  m_vEye = m_vLookAt = m_vLookDir = m_vRight = XMFLOAT3(0, 0, 0);
  m_vUp = XMFLOAT3(0, 1, 0);
  m_mView = m_mCameraWorld = m_mProj = stored(XMMatrixIdentity());
  m_rcClient = RECT{};
  for (XMFLOAT4& p : m_frustum) p = XMFLOAT4(0, 0, 0, 0);
  m_fFOV = XM_PIDIV2;
  m_fAspect = 1.0f;
  m_fNearPlane = 0.0f;
  m_fFarPlane = 1.0f;
  // Replaces the projection values just set: without a window the rectangle is 600 x 600, so the
  // aspect is 600 / 600 = 1, with near 1 and far 1024. The viewport is not part of the preset and
  // is filled in afterwards.
  initCamera4MEG(nullptr);
  m_viewport = CameraViewport{0.0f, 0.0f, 400.0f, 600.0f, 0.0f, 1.0f};
  m_bDistanceLimit = 1;
}

int CETUPcamera::SetViewParams(const XMFLOAT3& eye, const XMFLOAT3& lookAt, const XMFLOAT3& up) {
  // Both checks come before the first assignment, so a refused call leaves vectors and matrices
  // consistent with each other.
  if (zeroOrInfinite(lookAt.x - eye.x, lookAt.y - eye.y, lookAt.z - eye.z)) return 0;
  if (zeroOrInfinite(up.x, up.y, up.z)) return 0;
  m_vEye = eye;
  m_vLookAt = lookAt;
  m_vUp = up;
  const XMVECTOR e = XMLoadFloat3(&eye), a = XMLoadFloat3(&lookAt), u = XMLoadFloat3(&up);
  const XMVECTOR dir = XMVector3Normalize(a - e);
  XMStoreFloat3(&m_vLookDir, dir);
  // Up x direction gives right in a left-handed system: (0,1,0) x (0,0,1) = (1,0,0). The result is
  // not normalised; its length shrinks as up leans towards the direction.
  XMStoreFloat3(&m_vRight, XMVector3Cross(u, dir));
  const XMMATRIX view = XMMatrixLookAtLH(e, a, u);
  m_mView = stored(view);
  m_mCameraWorld = stored(XMMatrixInverse(nullptr, view));
  return 1;
}

int CETUPcamera::SetProjParams(float fov, float aspect, float nearPlane, float farPlane) {
  m_fFOV = fov;
  m_fAspect = aspect;
  m_fNearPlane = nearPlane;
  m_fFarPlane = farPlane;
  return buildProject();
}

// Builds a left-handed projection for row vectors from the four stored parameters. Near and far
// must differ and the aspect must not be 0, since both are divided by. With near 1 and far 1024, r
// is 1024/1023: z = 1 gives depth 0, and z = 1024 gives 1023r / 1024 = 1.
int CETUPcamera::buildProject() {
  const float h = std::cos(m_fFOV / 2) / std::sin(m_fFOV / 2);
  const float w = h / m_fAspect;
  const float r = m_fFarPlane / (m_fFarPlane - m_fNearPlane);
  m_mProj = XMFLOAT4X4(w, 0, 0, 0, 0, h, 0, 0, 0, 0, r, 1, 0, 0, -r * m_fNearPlane, 0);
  return 1;
}

// Recomputes the view from the stored eye, look-at and up without the checks of SetViewParams, so
// these must already be valid.
int CETUPcamera::buildView() {
  const XMVECTOR e = XMLoadFloat3(&m_vEye), a = XMLoadFloat3(&m_vLookAt), u = XMLoadFloat3(&m_vUp);
  const XMVECTOR dir = XMVector3Normalize(a - e);
  XMStoreFloat3(&m_vLookDir, dir);
  XMStoreFloat3(&m_vRight, XMVector3Cross(u, dir));
  XMMATRIX view = XMMatrixLookAtLH(e, a, u);
  // Has to precede the inverse below, so that m_mCameraWorld belongs to the negated view.
  if (m_bOpenGL) view.r[2] = -view.r[2];
  m_mView = stored(view);
  m_mCameraWorld = stored(XMMatrixInverse(nullptr, view));
  return 1;
}

// A z of 0 puts the eye on the look-at point; SetViewParams refuses that and the old view stays,
// while the result is still 1.
int CETUPcamera::setViewPtZ(float z) {
  SetViewParams(XMFLOAT3(0, 0, z), XMFLOAT3(0, 0, 0), XMFLOAT3(0, 1, 0));
  return 1;
}

int CETUPcamera::addViewDistanceZ(float dz) {
  float z = m_vEye.z + dz;
  if (m_bDistanceLimit) {
    if (!m_bOpenGL) {
      // The eye sits on the negative z side here. With near 1 and far 1024, an eye at -512 moved
      // by 600 reaches 88, is cut to 0 and then set to -1; moved by -600 it reaches -1112 and is
      // set to -1024. The OpenGL branch applies only the lower bound 0.
      if (z > 0.0f) z = 0.0f;
      if (m_fNearPlane > -z) z = -m_fNearPlane;
      if (-z > m_fFarPlane) z = -m_fFarPlane;
    } else if (z < 0.0f) {
      z = 0.0f;
    }
  }
  m_vEye.z = z;
  const XMFLOAT3 eye = m_vEye, at = m_vLookAt, up = m_vUp;
  SetViewParams(eye, at, up);
  return 1;
}

int CETUPcamera::initCameraPro(float eyeZ, float fov, float aspect, float nearPlane, float farPlane) {
  setViewPtZ(eyeZ);
  SetProjParams(fov, aspect, nearPlane, farPlane);
  return 1;
}

void CETUPcamera::presetRect(CWnd* window) {
  m_rcClient = RECT{0, 0, 600, 600};
  if (window) window->GetClientRect(&m_rcClient);
  const LONG width = m_rcClient.right - m_rcClient.left;
  // A window without client height would otherwise make the aspect division below divide by zero.
  const LONG height = std::max<LONG>(1, m_rcClient.bottom - m_rcClient.top);
  m_fViewportWidth = static_cast<float>(width);
  m_fViewportHeight = static_cast<float>(height);
  m_fFovDegrees = 45.0f;
  m_fAspect = m_fViewportWidth / m_fViewportHeight;
}

int CETUPcamera::initCamera4MEG(CWnd* window) {
  SetViewParams(XMFLOAT3(0, 0, -512), XMFLOAT3(0, 0, 0), XMFLOAT3(0, 1, 0));
  // Must run before SetProjParams, which is handed the m_fAspect computed here.
  presetRect(window);
  SetProjParams(0.7853982f, m_fAspect, 1.0f, 1024.0f);
  return 0;
}

int CETUPcamera::initCameraStd(CWnd* window, float depth) {
  // Puts the origin in the middle of the depth range: depth 1000 gives an eye at z = -500 and a
  // far plane at 1000. A depth of 0 leaves the earlier view in place.
  SetViewParams(XMFLOAT3(0, 0, -depth * 0.5f), XMFLOAT3(0, 0, 0), XMFLOAT3(0, 1, 0));
  presetRect(window);
  SetProjParams(0.7853982f, m_fAspect, 1.0f, depth);
  return 0;
}

// The aspect uses the unrounded sizes while the rectangle drops fractions. The viewport record and
// its width and height are not touched; setViewport sets those and in turn leaves the projection
// alone.
int CETUPcamera::reshape(float width, float height) {
  if (height < 1.0f) height = 1.0f;
  m_rcClient = RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
  m_fAspect = width / height;
  return buildProject();
}

HRESULT CETUPcamera::setViewport(CWnd* window) {
  if (!window) return E_FAIL;
  window->GetClientRect(&m_rcClient);
  m_fViewportWidth = static_cast<float>(m_rcClient.right - m_rcClient.left);
  m_fViewportHeight = static_cast<float>(m_rcClient.bottom - m_rcClient.top);
  m_viewport = CameraViewport{0.0f, 0.0f, m_fViewportWidth, m_fViewportHeight, 0.0f, 1.0f};
  return 0;
}

// With row vectors each clip coordinate is the dot product of the point with one column of view x
// projection, so sums and differences of columns are the clip planes in world space. A point (x,
// y, z, 1) is inside when its dot product with all six is at least 0. The planes go stale when
// either matrix changes, until this is called again.
int CETUPcamera::getViewFrustum() {
  const XMMATRIX m = XMLoadFloat4x4(&m_mView) * XMLoadFloat4x4(&m_mProj);
  XMFLOAT4X4 f;
  XMStoreFloat4x4(&f, m);
  auto column = [&f](int c) { return XMFLOAT4(f.m[0][c], f.m[1][c], f.m[2][c], f.m[3][c]); };
  const XMFLOAT4 c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
  auto add = [](const XMFLOAT4& a, const XMFLOAT4& b, float s) {
    return XMFLOAT4(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w);
  };
  m_frustum[0] = add(c3, c0, 1.0f);
  m_frustum[1] = add(c3, c0, -1.0f);
  m_frustum[2] = add(c3, c1, -1.0f);
  m_frustum[3] = add(c3, c1, 1.0f);
  // Depth starts at 0 rather than -w, so the near condition is z >= 0 and the third column alone
  // is the plane.
  m_frustum[4] = c2;
  m_frustum[5] = add(c3, c2, -1.0f);
  return 0;
}

int CETUPcamera::setViewMtx4PortOpenGL(bool direct3D) {
  if (direct3D) {
    m_bOpenGL = 0;
    return 1;
  }
  m_bOpenGL = 1;
  // Negates whatever view is stored, so it expects one that is not negated yet. The Direct3D
  // branch changes only the flag; buildView then produces the matching matrix.
  for (int c = 0; c < 4; ++c) m_mView.m[2][c] = -m_mView.m[2][c];
  return 1;
}

int CETUPcamera::setLookAt2TR(FXMVECTOR eye, FXMVECTOR target, FXMVECTOR up, XMVECTOR& translation,
                              XMVECTOR& rotation) {
  // A quaternion cannot hold the mirroring of a negated row, so the OpenGL case turns the viewing
  // direction round instead.
  const XMVECTOR dir = m_bOpenGL ? eye - target : target - eye;
  const XMMATRIX m = XMMatrixLookAtLH(eye, eye + dir, up);
  translation = eye;
  // Only the 3x3 part of the matrix enters the quaternion, so this is the world-to-view turn;
  // transRotat2ViewMtx takes it together with the eye position.
  rotation = XMQuaternionNormalize(XMQuaternionRotationMatrix(m));
  return 1;
}

int CETUPcamera::transRotat2ViewMtx(FXMVECTOR translation, FXMVECTOR rotation, XMMATRIX& m) {
  // Expects a unit quaternion. For no rotation and translation (0, 0, -5) the fourth row becomes
  // (0, 0, 5, 1), so the world origin lands 5 units in front of the camera.
  m = XMMatrixRotationQuaternion(rotation);
  // Fourth row (-t) R + (0, 0, 0, 1): move by -t, then turn.
  m.r[3] = XMVectorSetW(XMVector3TransformNormal(-translation, m), 1.0f);
  return 1;
}

// Resets the matrix alone; eye, look-at, up and m_mCameraWorld keep their values, and the next
// buildView derives the view from them again.
int CETUPcamera::identityView() {
  m_mView = stored(XMMatrixIdentity());
  return 1;
}

int CETUPcamera::identityProject() {
  m_mProj = stored(XMMatrixIdentity());
  return 1;
}

int CETUPcamera::identityViewProject() {
  identityView();
  return identityProject();
}

CETUPcameraqv::CETUPcameraqv() = default;

CETUPcameraqv::CETUPcameraqv(const CETUPcameraqv& other) : CETUPcamera09File(other) {}

// The target keeps its own dialog, if it has one, which goes on editing this camera.
CETUPcameraqv& CETUPcameraqv::operator=(const CETUPcameraqv& other) {
  CETUPcamera09File::operator=(other);
  return *this;
}

// Defined here because unique_ptr needs the complete CDlgVPCamera to delete it, and the header
// only declares that class.
CETUPcameraqv::~CETUPcameraqv() = default;

int CETUPcameraqv::setupCamera(CWnd* window, CFmd3Dqv* engine) {
  if (!m_pDlgCamera) m_pDlgCamera = std::make_unique<CDlgVPCamera>(window);
  CDlgVPCamera& dlg = *m_pDlgCamera;
  // Set on each call and before Create or resetControls, so either can already read the current
  // camera and engine.
  dlg.m_pCamera = this;
  dlg.m_pEngine = engine;
  // Made again when its window went with the window that owned it.
  if (!dlg.GetSafeHwnd()) {
    dlg.Create(CDlgVPCamera::IDD, window);
  } else {
    dlg.resetControls();
  }
  dlg.ShowWindow(SW_SHOW);
  dlg.SetForegroundWindow();
  return 1;
}
