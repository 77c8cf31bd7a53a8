// The arc ball's drags, mouse messages, keys and world matrices.
#include "render3d/d3d_11/TRSmArchBall.h"

#include "afx/Geometry.h"
#include "afxui/ScreenGrab.h"
#include "afxui/Wnd.h"
#include "render3d/d3d_11/DlgRotateSetup.h"
#include "render3d/d3d_11/DlgTranslateSetup.h"

#include <cmath>

using namespace DirectX;

namespace {

// Mouse messages and button flags beyond those the platform's mouse input names.
constexpr UINT kMouseMove = 0x0200;
constexpr UINT kLButtonDown = 0x0201, kLButtonUp = 0x0202, kLButtonDblClk = 0x0203;
constexpr UINT kRButtonDown = 0x0204, kRButtonUp = 0x0205, kRButtonDblClk = 0x0206;
constexpr UINT kMButtonDown = 0x0207, kMButtonUp = 0x0208, kMButtonDblClk = 0x0209;
constexpr UINT kCaptureChanged = 0x0215;
constexpr WPARAM kMkLButton = 0x0001, kMkRButton = 0x0002, kMkMButton = 0x0010;

constexpr UINT kVkEscape = 0x1B, kVkPrior = 0x21, kVkNext = 0x22;
constexpr UINT kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;

constexpr float kDegToRad = 0.017453292f;

XMFLOAT4X4 identity() {
  XMFLOAT4X4 m;
  XMStoreFloat4x4(&m, XMMatrixIdentity());
  return m;
}

XMFLOAT4X4 stored(const XMMATRIX& m) {
  XMFLOAT4X4 out;
  XMStoreFloat4x4(&out, m);
  return out;
}

// The rotation matrix of a unit quaternion (x, y, z, w), row-vector convention.
XMFLOAT4X4 quatMatrix(const XMFLOAT4& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  return XMFLOAT4X4(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,  //
                    2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,  //
                    2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,  //
                    0, 0, 0, 1);
}

int signedLow(LPARAM l) { return static_cast<short>(l & 0xFFFF); }
int signedHigh(LPARAM l) { return static_cast<short>((l >> 16) & 0xFFFF); }

void captureMouse(HWND hWnd) {
  if (CWnd* w = hWnd ? CWnd::FromHandle(hWnd) : nullptr) w->SetCapture();
}

void clientSize(CWnd* window, int& width, int& height) {
  CRect rc(0, 0, 0, 0);
  window->GetClientRect(&rc);
  width = rc.right - rc.left;
  height = rc.bottom - rc.top;
}

}  // namespace

CTRSmArchBall::CTRSmArchBall() { Init(); }

void CTRSmArchBall::Init() {
  reset();
  m_vDownPt = XMFLOAT3(0, 0, 0);
  m_vCurrentPt = XMFLOAT3(0, 0, 0);
  m_nOffsetX = m_nOffsetY = 0;
  CWnd* window = m_pWnd;
  if (!window)
    if (HWND fg = afxui::foregroundWindow()) window = CWnd::FromHandle(fg);
  if (window)
    clientSize(window, m_nWidth, m_nHeight);
  else
    m_nWidth = m_nHeight = 0;
  m_fRadius = 0.9f;
  m_fCenterX = m_nWidth / 2.0f;
  m_fCenterY = m_nHeight / 2.0f;
}

int CTRSmArchBall::reset() {
  m_qDown = XMFLOAT4(0, 0, 0, 1);
  m_qNow = XMFLOAT4(0, 0, 0, 1);
  m_mRotation = identity();
  m_mTranslation = identity();
  m_mTranslationDelta = identity();
  m_mWorldRT = identity();
  m_bDrag = 0;
  m_fRadius = 1.0f;
  m_fRadiusTranslation = 1.0f;
  m_fKeyRotateStep = 10.0f;
  m_fKeyTranslateStep = 10.0f;
  m_fWorldTx = m_fWorldTy = m_fWorldTz = 0.0f;
  m_fWorldRx = m_fWorldRy = m_fWorldRz = 0.0f;
  m_fWorldSx = m_fWorldSy = m_fWorldSz = 1.0f;
  return 1;
}

int CTRSmArchBall::SetWindow(int width, int height, float radius) {
  m_nWidth = width;
  m_nHeight = height;
  m_fRadius = radius;
  m_fCenterX = width / 2.0f;
  m_fCenterY = height / 2.0f;
  return 1;
}

HRESULT CTRSmArchBall::setWindowX(CWnd* window, float radius) {
  m_fRadius = radius;
  m_pWnd = window;
  if (!window) return E_FAIL;
  clientSize(window, m_nWidth, m_nHeight);
  return 0;
}

XMFLOAT3 CTRSmArchBall::ScreenToVector(float x, float y) const {
  const float sxDen = m_fRadius * m_nWidth / 2.0f;
  const float syDen = m_fRadius * m_nHeight / 2.0f;
  // A window without size (or a zero radius) has no sphere: its only point is the centre.
  if (sxDen == 0.0f || syDen == 0.0f) return XMFLOAT3(0, 0, 1);
  float sx = -(x - m_nOffsetX - m_nWidth / 2) / sxDen;
  float sy = (y - m_nOffsetY - m_nHeight / 2) / syDen;
  float sz = 0.0f;
  const float mag = sx * sx + sy * sy;
  if (mag > 1.0f) {
    const float scale = 1.0f / std::sqrt(mag);
    sx *= scale;
    sy *= scale;
  } else {
    sz = std::sqrt(1.0f - mag);
  }
  return XMFLOAT3(sx, sy, sz);
}

XMFLOAT4 CTRSmArchBall::QuatFromBallPoints(const XMFLOAT3& from, const XMFLOAT3& to) {
  return XMFLOAT4(from.y * to.z - from.z * to.y, from.z * to.x - from.x * to.z, from.x * to.y - from.y * to.x,
                  from.x * to.x + from.y * to.y + from.z * to.z);
}

void CTRSmArchBall::OnBegin(int x, int y) {
  if (x < m_nOffsetX || x >= m_nOffsetX + m_nWidth || y < m_nOffsetY || y >= m_nOffsetY + m_nHeight) return;
  m_bDrag = 1;
  m_qDown = m_qNow;
  m_vDownPt = ScreenToVector(static_cast<float>(x), static_cast<float>(y));
}

void CTRSmArchBall::OnMove(int x, int y) {
  if (!m_bDrag) return;
  m_vCurrentPt = ScreenToVector(static_cast<float>(x), static_cast<float>(y));
  const XMFLOAT4 step = QuatFromBallPoints(m_vDownPt, m_vCurrentPt);
  XMStoreFloat4(&m_qNow, XMQuaternionMultiply(XMLoadFloat4(&m_qDown), XMLoadFloat4(&step)));
  m_mRotation = quatMatrix(m_qNow);
}

void CTRSmArchBall::OnEnd() { m_bDrag = 0; }

void CTRSmArchBall::SetQuatNow(const XMFLOAT4& q) {
  m_qNow = q;
  m_mRotation = quatMatrix(m_qNow);
}

const XMFLOAT4X4* CTRSmArchBall::GetRotationMatrix() {
  m_mRotation = quatMatrix(m_qNow);
  return &m_mRotation;
}

LRESULT CTRSmArchBall::HandleMouseMessages(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int x = signedLow(lParam), y = signedHigh(lParam);
  switch (msg) {
    case kLButtonDown:
    case kLButtonDblClk:
      captureMouse(hWnd);
      OnBegin(x, y);
      return 1;
    case kRButtonDown:
    case kRButtonDblClk:
    case kMButtonDown:
    case kMButtonDblClk:
      captureMouse(hWnd);
      m_nLastMouseX = x;
      m_nLastMouseY = y;
      return 1;
    case kRButtonUp:
    case kMButtonUp:
      ReleaseCapture();
      return 1;
    case kCaptureChanged:
      // The capture went elsewhere: the drag ends, but releasing now would take the capture
      // from the window that has just got it.
      if (reinterpret_cast<HWND>(lParam) == hWnd) return 1;
      OnEnd();
      return 1;
    case kLButtonUp:
      ReleaseCapture();
      OnEnd();
      return 1;
    case kMouseMove:
      if (wParam & kMkLButton) {
        OnMove(x, y);
      } else if (wParam & (kMkRButton | kMkMButton)) {
        // A window without size moves nothing rather than by infinity.
        const float w = m_nWidth ? static_cast<float>(m_nWidth) : 1.0f;
        const float h = m_nHeight ? static_cast<float>(m_nHeight) : 1.0f;
        const float d = m_fRadiusTranslation;
        const float dy = (m_nLastMouseY - y) * d / h;
        XMMATRIX delta;
        if (wParam & kMkRButton)
          delta = XMMatrixTranslation(-2.0f * (m_nLastMouseX - x) * d / w, 2.0f * dy, 0.0f);
        else
          delta = XMMatrixTranslation(0.0f, 0.0f, 5.0f * dy);
        m_mTranslationDelta = stored(delta);
        m_mTranslation = stored(XMLoadFloat4x4(&m_mTranslation) * delta);
        m_nLastMouseX = x;
        m_nLastMouseY = y;
      }
      return 1;
    default:
      return 0;
  }
}

namespace {
// The three world values of one kind (angles or translation) copied out or in.
int copyThree(float a, float b, float c, float& x, float& y, float& z) {
  x = a;
  y = b;
  z = c;
  return 1;
}
}  // namespace

int CTRSmArchBall02Xway::getRotateWorld(float& x, float& y, float& z) const {
  return copyThree(m_fWorldRx, m_fWorldRy, m_fWorldRz, x, y, z);
}

int CTRSmArchBall02Xway::setRotateWorld(float x, float y, float z) {
  copyThree(x, y, z, m_fWorldRx, m_fWorldRy, m_fWorldRz);
  return updateRotateMtx();
}

int CTRSmArchBall02Xway::getTransltWorld(float& x, float& y, float& z) const {
  return copyThree(m_fWorldTx, m_fWorldTy, m_fWorldTz, x, y, z);
}

int CTRSmArchBall02Xway::setTransltWorld(float x, float y, float z) {
  copyThree(x, y, z, m_fWorldTx, m_fWorldTy, m_fWorldTz);
  return updateTranslateMtx();
}

namespace {
XMMATRIX worldRotation(float rx, float ry, float rz) {
  return XMMatrixRotationZ(rz * kDegToRad) * XMMatrixRotationX(rx * kDegToRad) * XMMatrixRotationY(ry * kDegToRad);
}
}  // namespace

int CTRSmArchBall02Xway::updateRotateMtx() {
  m_mRotation = stored(worldRotation(m_fWorldRx, m_fWorldRy, m_fWorldRz));
  return 1;
}

int CTRSmArchBall02Xway::updateTranslateMtx() {
  m_mTranslation = stored(XMMatrixTranslation(m_fWorldTx, m_fWorldTy, m_fWorldTz));
  return 1;
}

int CTRSmArchBall02Xway::updateMtxRT() {
  // The key angles turn the scene about its own axes; the drag then turns it about the screen's
  // axes, as the user sees it; the world translation comes last.
  const XMFLOAT4X4 drag = quatMatrix(m_qNow);
  m_mWorldRT = stored(worldRotation(m_fWorldRx, m_fWorldRy, m_fWorldRz) * XMLoadFloat4x4(&drag) *
                      XMMatrixTranslation(m_fWorldTx, m_fWorldTy, m_fWorldTz));
  return 1;
}

namespace {
// One key's step: which of the three values it moves and in which direction.
struct KeyStep {
  UINT key;
  int axis;
  float sign;
};

// Escape clears the three values; a key of the table moves its value by one step. False for any
// other key.
bool stepByKey(UINT key, float step, float& x, float& y, float& z, const KeyStep (&table)[6]) {
  float* values[3] = {&x, &y, &z};
  if (key == kVkEscape) {
    x = y = z = 0.0f;
    return true;
  }
  for (const KeyStep& k : table) {
    if (k.key != key) continue;
    *values[k.axis] += k.sign * step;
    return true;
  }
  return false;
}
}  // namespace

int CTRSmArchBall02Xway::keyRotate(UINT key) {
  static const KeyStep kTurns[6] = {{kVkPrior, 2, 1.0f}, {kVkNext, 2, -1.0f}, {kVkLeft, 1, 1.0f},
                                    {kVkUp, 0, 1.0f},    {kVkRight, 1, -1.0f}, {kVkDown, 0, -1.0f}};
  if (!stepByKey(key, m_fKeyRotateStep, m_fWorldRx, m_fWorldRy, m_fWorldRz, kTurns)) return 0;
  return updateRotateMtx();
}

int CTRSmArchBall02Xway::keyTranslate(UINT key) {
  static const KeyStep kMoves[6] = {{kVkPrior, 2, 1.0f}, {kVkNext, 2, -1.0f}, {kVkLeft, 0, -1.0f},
                                    {kVkUp, 1, 1.0f},    {kVkRight, 0, 1.0f}, {kVkDown, 1, -1.0f}};
  if (!stepByKey(key, m_fKeyTranslateStep, m_fWorldTx, m_fWorldTy, m_fWorldTz, kMoves)) return 0;
  return updateTranslateMtx();
}

namespace {

// A dialog of the ball on copies of three of its values and of one of its matrices; the copies
// go back into the ball after every "Apply", spin step and OK, so the view that the ball
// drives follows the edit.
template <class Base>
class BallDialog : public Base {
 public:
  BallDialog(CWnd* parent, CWnd* view, float& x, float& y, float& z, XMFLOAT4X4& matrix)
      : Base(parent), m_values(x, y, z), m_x(x), m_y(y), m_z(z), m_ballMatrix(matrix),
        m_matrix(XMLoadFloat4x4(&matrix)) {
    this->m_pWnd = view;
    this->m_pMatrix = &m_matrix;
  }

  XMFLOAT3 m_values;  // the dialog's vector target

 protected:
  void onTargetsWritten() override {
    m_x = m_values.x;
    m_y = m_values.y;
    m_z = m_values.z;
    XMStoreFloat4x4(&m_ballMatrix, m_matrix);
  }

 private:
  float &m_x, &m_y, &m_z;
  XMFLOAT4X4& m_ballMatrix;
  XMMATRIX m_matrix;
};

}  // namespace

int CTRSmArchBallqv::setupTranslate(CWnd* parent, void*, CString title) {
  BallDialog<CDlgTranslateSetup> dlg(parent, m_pWnd, m_fWorldTx, m_fWorldTy, m_fWorldTz, m_mTranslation);
  dlg.m_pPositionA = &dlg.m_values;
  dlg.m_strTitle = title;
  return dlg.DoModal() == IDOK ? 1 : 0;
}

int CTRSmArchBallqv::setupRotate(CWnd* parent, void*, CString title) {
  BallDialog<CDlgRotateSetup> dlg(parent, m_pWnd, m_fWorldRx, m_fWorldRy, m_fWorldRz, m_mRotation);
  dlg.m_pDegree = &dlg.m_values;
  dlg.m_fAccuracy = 1.0f;
  dlg.m_strTitle = title;
  return dlg.DoModal() == IDOK ? 1 : 0;
}
