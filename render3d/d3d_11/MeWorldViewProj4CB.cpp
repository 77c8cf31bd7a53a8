// The b0 record's initial values and its two matrix updates.
#include "render3d/d3d_11/MeWorldViewProj4CB.h"

using namespace DirectX;

namespace {

// Loads the unaligned storage form into SIMD registers, where the matrix products below are
// computed.
XMMATRIX load(const XMFLOAT4X4& m) { return XMLoadFloat4x4(&m); }

void store(XMFLOAT4X4& out, const XMMATRIX& m) { XMStoreFloat4x4(&out, m); }

}  // namespace

int MeWorldViewProj4CB::init() {
  const XMMATRIX identity = XMMatrixIdentity();
  for (XMFLOAT4X4* m : {&mWorld, &mView, &mProject, &mWorldViewProj, &mInvTrnsWorldviewProj, &mObjSRTworld,
                        &mObjInversTranspSRTworld, &mObjSRTworldViewProject})
    store(*m, identity);
  fObjTrnslt = XMFLOAT4(0.0f, 0.0f, 0.0f, 1.0f);
  fObjRotate = XMFLOAT4(0.0f, 0.0f, 0.0f, 1.0f);
  fObjScale = XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
  bRotatValuDeg = 1;
  bObjTrnslt = 0;
  bObjRotate = 0;
  bObjScale = 0;
  return 1;
}

void MeWorldViewProj4CB::updateWorldViewProj() {
  // The factors stand in row-vector order, so a vertex meets world, then view, then projection.
  // All three matrices must be current before the call.
  const XMMATRIX wvp = load(mWorld) * load(mView) * load(mProject);
  store(mWorldViewProj, wvp);
  // Inverts the whole product, projection included. A singular product has no finite inverse.
  store(mInvTrnsWorldviewProj, XMMatrixTranspose(XMMatrixInverse(nullptr, wvp)));
}

int MeWorldViewProj4CB::updateObjSRT() {
  XMMATRIX m = XMMatrixIdentity();
  // With a switch off, its vector is ignored whatever it holds.
  if (bObjScale) m = XMMatrixScaling(fObjScale.x, fObjScale.y, fObjScale.z);
  if (bObjRotate) {
    // Degrees to radians: 90 x 0.017453292 gives about 1.5708.
    const float k = bRotatValuDeg ? 0.017453292f : 1.0f;
    m = m * XMMatrixRotationX(fObjRotate.x * k) * XMMatrixRotationY(fObjRotate.y * k) *
        XMMatrixRotationZ(fObjRotate.z * k);
  }
  if (bObjTrnslt) m = m * XMMatrixTranslation(fObjTrnslt.x, fObjTrnslt.y, fObjTrnslt.z);
  // Uses mWorld directly, so updateWorldViewProj need not run first.
  m = m * load(mWorld);
  store(mObjSRTworld, m);
  store(mObjInversTranspSRTworld, XMMatrixTranspose(XMMatrixInverse(nullptr, m)));
  store(mObjSRTworldViewProject, m * load(mView) * load(mProject));
  return 1;
}
