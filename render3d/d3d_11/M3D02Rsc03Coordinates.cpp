// The coordinate and world-view-projection layers' matrix work.
#include "render3d/d3d_11/M3D02Rsc03Coordinates.h"

using namespace DirectX;

M3DWorldViewProj::M3DWorldViewProj() {
  XMStoreFloat4x4(&world, XMMatrixIdentity());
  view = project = world;
  viewport = CameraViewport{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

namespace m3dlayers {

int initArcball4MouseMove(CTRSmArchBall& ball, CWnd* window, CWnd* renderWindow, float radius) {
  ball.setWindowX(window ? window : renderWindow, radius);
  return 1;
}

int resetWorldArchBall(CTRSmArchBall& ball) {
  ball.reset();
  return 0;
}

int setWorldTRS(CTRSmArchBall02Xway& ball, M3DWorldViewProj& engine) {
  ball.updateMtxRT();
  engine.world = *ball.getWorldMtxRT();
  return 1;
}

int initCamera4MEG(CETUPcamera& camera, CWnd* window, CWnd* renderWindow) {
  return camera.initCamera4MEG(window ? window : renderWindow);
}

HRESULT setVPCamera(const CETUPcamera& camera, M3DWorldViewProj& engine) {
  engine.view = camera.viewMatrix();
  engine.project = camera.projMatrix();
  return 0;
}

int addViewDistanceZ(CETUPcamera& camera, float dz, M3DWorldViewProj& engine) {
  camera.addViewDistanceZ(dz);
  setVPCamera(camera, engine);
  return 0;
}

int reshape(CETUPcamera& camera, int width, int height, M3DWorldViewProj& engine) {
  engine.viewport = CameraViewport{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f};
  camera.reshape(static_cast<float>(width), static_cast<float>(height));
  return 0;
}

int setView(const CETUPcamera& camera, M3DWorldViewProj& engine) {
  engine.view = camera.viewMatrix();
  return 0;
}

int setProject(const CETUPcamera& camera, M3DWorldViewProj& engine) {
  engine.project = camera.projMatrix();
  return 0;
}

int switchRSnormalize(M3DWorldViewProj& engine) {
  engine.normalize = !engine.normalize;
  return 0;
}

HRESULT setViewPort(CETUPcamera& camera, CWnd* window, CWnd* renderWindow, M3DWorldViewProj& engine) {
  if (SUCCEEDED(camera.setViewport(window ? window : renderWindow))) engine.viewport = camera.viewport();
  return E_FAIL;
}

int getWorldViewProjMtx4Devic(const M3DWorldViewProj& engine, CTRSmArchBall02Xway& ball, CETUPcamera& camera,
                              bool eyeFollowsCamera, XMFLOAT4& lightEye) {
  ball.setWorldMtxRT(engine.world);
  camera.setViewMatrix(engine.view);
  camera.setProjMatrix(engine.project);
  if (eyeFollowsCamera) lightEye = XMFLOAT4(camera.eye().x, camera.eye().y, camera.eye().z, 1.0f);
  return 1;
}

}  // namespace m3dlayers

// ---- the engine's coordinate and camera layers --------------------------------------------------

namespace {

void applyViewport(ID3D11DeviceContext* context, const D3D11_VIEWPORT& viewport) {
  if (context) context->RSSetViewports(1, &viewport);
}

}  // namespace

int CM3D02Rsc03Coordinates::_03InitArcball4MouseMove(CWnd* window, float radius) {
  return m3dlayers::initArcball4MouseMove(arcBall(), window, m_pWnd, radius);
}

int CM3D02Rsc03Coordinates::resetWorldArchBall() { return m3dlayers::resetWorldArchBall(arcBall()); }

int CM3D02Rsc03Coordinates::setWorldTRS(CTRSmArchBallqv* ball) {
  CTRSmArchBallqv& b = ball ? *ball : arcBall();
  b.updateMtxRT();
  m_World = XMLoadFloat4x4(b.getWorldMtxRT());
  return 1;
}

int CM3D02Rsc04WorldViewProjectTRS::_03InitCamera4MEG(CWnd* window) {
  return m3dlayers::initCamera4MEG(camera(), window, m_pWnd);
}

HRESULT CM3D02Rsc04WorldViewProjectTRS::setVPCamera(CETUPcameraqv* cam) { return m_worldViewProj.setVPCamera(cam); }

int CM3D02Rsc04WorldViewProjectTRS::addViewDistanceZ(float dz) {
  camera().addViewDistanceZ(dz);
  setVPCamera(nullptr);
  return 0;
}

int CM3D02Rsc04WorldViewProjectTRS::reshape(int width, int height) {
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
  if (SUCCEEDED(camera().setViewport(window ? window : m_pWnd)) && m_pImmediateContext) {
    const CameraViewport& v = camera().viewport();
    m_viewport = D3D11_VIEWPORT{v.TopLeftX, v.TopLeftY, v.Width, v.Height, v.MinDepth, v.MaxDepth};
    applyViewport(m_pImmediateContext.Get(), m_viewport);
  }
  return E_FAIL;
}

void CM3D02Rsc04WorldViewProjectTRS::eyeFollowsCamera() {
  if (!m_light.m_bEyeFollowCamera) return;
  const XMFLOAT3& eye = camera().eye();
  m_light.m_light.eyePosition = XMFLOAT4(eye.x, eye.y, eye.z, 1.0f);
}

int CM3D02Rsc04WorldViewProjectTRS::getWorldViewProjMtx4Devic() {
  m_worldViewProj.getWorldViewProjMtx4Devic();
  eyeFollowsCamera();
  return 1;
}

int CM3D02Rsc04WorldViewProjectTRS::setConstBuf4Obj() {
  m_worldViewProj.setConstBuf4Obj();
  if (m_pImmediateContext)
    m_pImmediateContext->VSSetConstantBuffers(0, 1, m_worldViewProj.m_pCBWorldViewProj.GetAddressOf());
  return m_hr;
}
