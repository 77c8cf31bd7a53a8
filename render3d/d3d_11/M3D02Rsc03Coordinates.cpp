// The engine's world and camera layers.
#include "render3d/d3d_11/M3D02Rsc03Coordinates.h"

using namespace DirectX;

namespace {

// A null context is skipped, so callers can store a viewport before a device exists. rendB binds
// m_viewport again each frame.
void applyViewport(ID3D11DeviceContext* context, const D3D11_VIEWPORT& viewport) {
  if (context) context->RSSetViewports(1, &viewport);
}

}  // namespace

int CM3D02Rsc03Coordinates::_03InitArcball4MouseMove(CWnd* window, float radius) {
  arcBall().setWindowX(window ? window : m_pWnd, radius);
  return 1;
}

int CM3D02Rsc03Coordinates::resetWorldArchBall() {
  arcBall().reset();
  return 0;
}

int CM3D02Rsc03Coordinates::setWorldTRS(CTRSmArchBallqv* ball) {
  // The reference means a caller's ball is updated in place, not a copy of it.
  CTRSmArchBallqv& b = ball ? *ball : arcBall();
  // Must precede the read below, or m_World would take the matrix from before the latest turn or
  // move.
  b.updateMtxRT();
  m_World = XMLoadFloat4x4(b.getWorldMtxRT());
  return 1;
}

int CM3D02Rsc03Coordinates::setupWorldTranslate(CWnd* parent) {
  arcBall().setupTranslate(parent, nullptr, CString("Setup 3D world translation"));
  return 1;
}

int CM3D02Rsc03Coordinates::setupWorldRotate(CWnd* parent) {
  arcBall().setupRotate(parent, nullptr, CString("Setup 3D world rotation"));
  return 1;
}

int CM3D02Rsc04WorldViewProjectTRS::setupCamera(CWnd* parent) { return camera().setupCamera(parent, this); }

int CM3D02Rsc04WorldViewProjectTRS::_03InitCamera4MEG(CWnd* window) {
  return camera().initCamera4MEG(window ? window : m_pWnd);
}

HRESULT CM3D02Rsc04WorldViewProjectTRS::setVPCamera(CETUPcameraqv* cam) { return m_worldViewProj.setVPCamera(cam); }

int CM3D02Rsc04WorldViewProjectTRS::addViewDistanceZ(float dz) {
  camera().addViewDistanceZ(dz);
  // Hands the changed camera to the engine; without this m_View would keep the old distance.
  setVPCamera(nullptr);
  return 0;
}

int CM3D02Rsc04WorldViewProjectTRS::reshape(int width, int height) {
  // 800 x 600 gives (0, 0, 800, 600) with depth 0 to 1. Only the viewport and camera change here;
  // the back buffer keeps its size until resizeSwapChain2BkBufRndTgtDpthStncBufTgt.
  m_viewport = D3D11_VIEWPORT{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f};
  applyViewport(m_pImmediateContext.Get(), m_viewport);
  camera().reshape(static_cast<float>(width), static_cast<float>(height));
  return 0;
}

int CM3D02Rsc04WorldViewProjectTRS::setView() {
  m_View = XMLoadFloat4x4(&camera().viewMatrix());
  return 0;
}

int CM3D02Rsc04WorldViewProjectTRS::setProject() {
  m_Projection = XMLoadFloat4x4(&camera().projMatrix());
  return 0;
}

int CM3D02Rsc04WorldViewProjectTRS::switchRSnormalize() {
  m_iNormalize = !m_iNormalize;
  return 0;
}

HRESULT CM3D02Rsc04WorldViewProjectTRS::setViewPort(CWnd* window) {
  // The camera's call comes first in the test, so the camera takes the window's viewport even
  // without a context; m_viewport then stays as it was.
  if (SUCCEEDED(camera().setViewport(window ? window : m_pWnd)) && m_pImmediateContext) {
    const CameraViewport& v = camera().viewport();
    m_viewport = D3D11_VIEWPORT{v.TopLeftX, v.TopLeftY, v.Width, v.Height, v.MinDepth, v.MaxDepth};
    applyViewport(m_pImmediateContext.Get(), m_viewport);
  }
  return E_FAIL;
}

void CM3D02Rsc04WorldViewProjectTRS::eyeFollowsCamera() {
  // With the switch off, eyePosition keeps its last value.
  if (!m_light.m_bEyeFollowCamera) return;
  const XMFLOAT3& eye = camera().eye();
  // w = 1 marks a point. This writes the block in memory only; updateConstBufLight carries it to
  // the buffer.
  m_light.m_light.eyePosition = XMFLOAT4(eye.x, eye.y, eye.z, 1.0f);
}

int CM3D02Rsc04WorldViewProjectTRS::getWorldViewProjMtx4Devic() {
  // Runs before eyeFollowsCamera, which reads the eye of the camera that this call has just
  // updated.
  m_worldViewProj.getWorldViewProjMtx4Devic();
  eyeFollowsCamera();
  return 1;
}

int CM3D02Rsc04WorldViewProjectTRS::setConstBuf4Obj() {
  m_worldViewProj.setConstBuf4Obj();
  if (m_pImmediateContext)
    m_pImmediateContext->VSSetConstantBuffers(0, 1, m_worldViewProj.m_pCBWorldViewProj.GetAddressOf());
  // Binding returns nothing, so this is whatever result was stored last, not proof that the bind
  // took place.
  return m_hr;
}
