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
