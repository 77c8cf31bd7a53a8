// The camera-and-arc-ball object's record preparation, b0 buffer and matrix transfers.
#include "render3d/d3d_11/WorldViewProject4CameraArcBall.h"

#include "afx/MessageBox.h"
#include "render3d/d3d_11/M3Dqv.h"

using namespace DirectX;

namespace {

// Both bind calls use this slot, so it has to match the register the vertex shaders declare for
// the record.
constexpr UINT kWvpSlot = 0;

XMFLOAT4X4 transposed(const XMMATRIX& m) {
  XMFLOAT4X4 out;
  XMStoreFloat4x4(&out, XMMatrixTranspose(m));
  return out;
}

// A null source leaves the target as m_wvp.init() set it, and w is not written in either case.
void copyXyz(const float* from, XMFLOAT4& to) {
  if (!from) return;
  to.x = from[0];
  to.y = from[1];
  to.z = from[2];
}

}  // namespace

CWorldViewProject4CameraArcBall::CWorldViewProject4CameraArcBall() { m_wvp.init(); }

int CWorldViewProject4CameraArcBall::checkSetWvpObjSRT(int apply, const float* scale, const float* rotation,
                                                       const float* translate) {
  // The two callers below test only for a result other than 0, so 1 and -1 both reach their own
  // callers as 1.
  if (!m_pEngine) return 1;
  if (!m_pEngine->m_pImmediateContext) return -1;
  // Runs before the refusal below, so the ball's world matrix is rebuilt even when the engine and
  // the record stay untouched.
  m_arcBall.updateMtxRT();
  if (apply && !scale && !rotation && !translate) {
    AfxMessageBox("Can't scale, rotate and translate object!", MB_OK);
    return 1;
  }
  CM3Dqv& e = *m_pEngine;
  e.m_World = XMLoadFloat4x4(m_arcBall.getWorldMtxRT());
  e.m_View = XMLoadFloat4x4(&m_camera.viewMatrix());
  e.m_Projection = XMLoadFloat4x4(&m_camera.projMatrix());
  // Has to come before the copies: it drops the vectors of the previous call, which a null
  // argument would otherwise leave in force.
  m_wvp.init();
  // One value drives all three switches. With apply 1 and only a scale given, rotation and
  // translation are switched on too and use the values from init.
  m_wvp.bObjTrnslt = m_wvp.bObjRotate = m_wvp.bObjScale = apply;
  copyXyz(scale, m_wvp.fObjScale);
  copyXyz(rotation, m_wvp.fObjRotate);
  copyXyz(translate, m_wvp.fObjTrnslt);
  m_wvp.mWorld = transposed(e.m_World);
  m_wvp.mView = transposed(e.m_View);
  m_wvp.mProject = transposed(e.m_Projection);
  m_wvp.updateWorldViewProj();
  m_wvp.updateObjSRT();
  return 0;
}

int CWorldViewProject4CameraArcBall::makeCnstBuf4Wvp(int apply, const float* scale, const float* rotate,
                                                     const float* translate, int bind) {
  if (checkSetWvpObjSRT(apply, scale, rotate, translate) != 0) return 1;
  // Reached only with a prepared record, so a refusal keeps the old buffer, while a failed
  // creation leaves this object with none. Copies that share the old buffer keep it.
  m_pCBWorldViewProj.Reset();
  D3D11_BUFFER_DESC desc{};
  // Direct3D 11 takes constant buffer sizes only in multiples of 16 bytes; 576 is 36 x 16.
  desc.ByteWidth = sizeof(MeWorldViewProj4CB);
  // Default usage is what lets updateCnstBuf4Wvp write with UpdateSubresource; a dynamic buffer
  // would have to be mapped.
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
  D3D11_SUBRESOURCE_DATA init{};
  init.pSysMem = &m_wvp;
  ID3D11Device* device = m_pEngine->m_pd3dDevice.Get();
  m_hr = device ? device->CreateBuffer(&desc, &init, m_pCBWorldViewProj.GetAddressOf()) : E_POINTER;
  if (FAILED(m_hr)) return m_hr;
  if (bind) m_pEngine->m_pImmediateContext->VSSetConstantBuffers(kWvpSlot, 1, m_pCBWorldViewProj.GetAddressOf());
  return 0;
}

int CWorldViewProject4CameraArcBall::updateCnstBuf4Wvp(int apply, const float* scale, const float* rotate,
                                                       const float* translate, int bind) {
  if (checkSetWvpObjSRT(apply, scale, rotate, translate) != 0) return 1;
  // The engine and its context exist here, because the preparation returns 0 only with both.
  ID3D11DeviceContext* context = m_pEngine->m_pImmediateContext.Get();
  if (m_pCBWorldViewProj) context->UpdateSubresource(m_pCBWorldViewProj.Get(), 0, nullptr, &m_wvp, 0, 0);
  if (bind) context->VSSetConstantBuffers(kWvpSlot, 1, m_pCBWorldViewProj.GetAddressOf());
  return 0;
}

int CWorldViewProject4CameraArcBall03Set::getWorldViewProjMtx4Devic() {
  if (!m_pEngine) return 0;
  XMFLOAT4X4 m;
  XMStoreFloat4x4(&m, m_pEngine->m_World);
  // Only the matrix is stored. The angles and the drag quaternion stay, so the next
  // checkSetWvpObjSRT computes the world from them again.
  m_arcBall.setWorldMtxRT(m);
  XMStoreFloat4x4(&m, m_pEngine->m_View);
  m_camera.setViewMatrix(m);
  XMStoreFloat4x4(&m, m_pEngine->m_Projection);
  m_camera.setProjMatrix(m);
  return 0;
}

int CWorldViewProject4CameraArcBall03Set::setConstBuf4Obj() {
  m_wvp.updateObjSRT();
  return 0;
}

HRESULT CWorldViewProject4CameraArcBall03Set::setVPCamera(CETUPcameraqv* camera) {
  if (!m_pEngine) return E_FAIL;
  // A reference, so no camera is copied. The choice lasts until checkSetWvpObjSRT puts the own
  // camera's matrices back into the engine.
  const CETUPcamera& c = camera ? *camera : m_camera;
  m_pEngine->m_View = XMLoadFloat4x4(&c.viewMatrix());
  m_pEngine->m_Projection = XMLoadFloat4x4(&c.projMatrix());
  return 0;
}

int CWorldViewProject4CameraArcBall03Set::setView() {
  if (m_pEngine) m_pEngine->m_View = XMLoadFloat4x4(&m_camera.viewMatrix());
  return 0;
}

int CWorldViewProject4CameraArcBall03Set::setProject() {
  if (m_pEngine) m_pEngine->m_Projection = XMLoadFloat4x4(&m_camera.projMatrix());
  return 0;
}
