// The view-space rays and single ray tests of CMPick ... CMPickqv.
#include "render3d/d3d_pick/MPick.h"

#include "dxmath/DirectXCollision.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MeshT.h"
#include "render3d/d3d_pick/PickTriangles.h"

#include <cmath>
#include <vector>

using namespace DirectX;

namespace {

// The view-space direction of a client point; false for an empty viewport or projection.
bool viewRay(const CETUPcamera& camera, const XMFLOAT4X4& proj, float x, float y, XMVECTOR& out) {
  // The negated comparisons also reject a NaN size, which a plain w <= 0 would let through.
  const float w = camera.viewportWidth();
  const float h = camera.viewportHeight();
  if (!(w > 0.0f) || !(h > 0.0f) || proj._11 == 0.0f || proj._22 == 0.0f) return false;
  // Dividing by P11 and P22 undoes the projection at depth 1, so the result is a point one unit
  // ahead of the eye and not a unit vector. With a width of 640, x = 320 gives 0 and x = 640 gives
  // 1 / P11.
  out = XMVectorSet((2.0f * x / w - 1.0f) / proj._11, -(2.0f * y / h - 1.0f) / proj._22, 1.0f, 1.0f);
  return true;
}

// Stops at the first triangle met in list order, so it tells whether something is hit but not what
// is nearest. Corners left over after the last full three are ignored.
bool hitsAny(FXMVECTOR o, FXMVECTOR d, const std::vector<XMVECTOR>& corners) {
  for (size_t i = 0; i + 3 <= corners.size(); i += 3) {
    float t = 0.0f;
    if (TriangleTests::Intersects(o, d, corners[i], corners[i + 1], corners[i + 2], t)) return true;
  }
  return false;
}

}  // namespace

HRESULT CMPick::get3DRay4MousePt(CPoint point, XMVECTOR* out) {
  if (!m_pM3D || !out) return E_FAIL;
  const CETUPcamera& camera = m_pM3D->camera();
  return viewRay(camera, camera.projMatrix(), static_cast<float>(point.x), static_cast<float>(point.y), *out)
             ? S_OK
             : E_FAIL;
}

HRESULT CMPick::getRayPosOrn(const XMFLOAT3* viewDirection, XMFLOAT3* origin, XMFLOAT3* direction) {
  if (!m_pM3D || !viewDirection || !origin || !direction) return E_FAIL;
  const XMMATRIX m = XMMatrixInverse(nullptr, XMLoadFloat4x4(&m_pM3D->camera().viewMatrix()));
  XMStoreFloat3(direction, XMVector3TransformNormal(XMLoadFloat3(viewDirection), m));
  // Vectors are rows here, so the last row of the inverse view is the eye's position in the scene.
  XMStoreFloat3(origin, m.r[3]);
  return S_OK;
}

bool CMPick::sceneRay(const XMVECTOR* origin, const XMVECTOR* direction, XMVECTOR& o, XMVECTOR& d) const {
  if (!m_pM3D || !origin || !direction) return false;
  const XMMATRIX m = XMMatrixInverse(nullptr, XMLoadFloat4x4(&m_pM3D->camera().viewMatrix()));
  const float w = XMVectorGetW(*origin);
  // (2, 4, 6, 2) becomes (1, 2, 3); an origin with w = 0 is taken as it stands, since the division
  // would fail.
  const XMVECTOR point = w != 0.0f ? XMVectorScale(*origin, 1.0f / w) : *origin;
  o = XMVector3TransformCoord(point, m);
  // The triangle test expects a unit direction; normalising before the transform is enough as long
  // as the view only turns and moves.
  d = XMVector3TransformNormal(XMVector3Normalize(*direction), m);
  return true;
}

int CMPick::testRayMeshIntersect(const XMVECTOR* origin, const XMVECTOR* direction, void* mesh) {
  XMVECTOR o, d;
  // E_FAIL is not zero, so callers must compare the result with 1 to learn of a hit.
  if (!sceneRay(origin, direction, o, d)) return E_FAIL;
  std::vector<XMVECTOR> corners;
  if (!d3dpick::meshTriangles(m_pM3D, static_cast<const CMeshT*>(mesh), corners)) return 0;
  return hitsAny(o, d, corners) ? 1 : 0;
}

int CMPick::testRayVertexIntersect(const XMVECTOR* origin, const XMVECTOR* direction, const XMVECTOR* triangle) {
  XMVECTOR o, d;
  if (!sceneRay(origin, direction, o, d)) return E_FAIL;
  if (!triangle) return 0;
  return hitsAny(o, d, {triangle[0], triangle[1], triangle[2]}) ? 1 : 0;
}

int CMPickqv::testPickDx11(const XMFLOAT4X4& projection, const XMFLOAT4X4& view, const XMFLOAT3& point) {
  if (!m_pM3D) return 0;
  XMVECTOR ray;
  if (!viewRay(m_pM3D->camera(), projection, point.x, point.y, ray)) return 0;
  const XMMATRIX m = XMMatrixInverse(nullptr, XMLoadFloat4x4(&view));
  const XMVECTOR o = XMVectorSetW(m.r[3], 1.0f);
  // viewRay's vector is longer than 1 away from the centre, hence the normalisation here.
  const XMVECTOR d = XMVector3Normalize(XMVector3TransformNormal(ray, m));
  const std::vector<XMVECTOR> triangle = {XMVectorSet(-1.0f, -1.0f, 0.0f, 0.0f), XMVectorSet(0.0f, 1.0f, 0.0f, 0.0f),
                                          XMVectorSet(1.0f, -1.0f, 0.0f, 0.0f)};
  return hitsAny(o, d, triangle) ? 1 : 0;
}
