// CMPick ... CMPickqv: view-space rays of a client point through the engine's camera and single
// ray tests in view space, carried into the scene by the inverse view.
#pragma once

#include "afx/Geometry.h"
#include "afx/HResult.h"
#include "dxmath/DirectXMath.h"

#include <cstdint>

class CM3Dqv;

class CMPick {
 public:
  CMPick() = default;
  CMPick(const CMPick&) = default;
  CMPick& operator=(const CMPick&) = default;
  ~CMPick() = default;

  // out = ((2x / viewport width - 1) / P11, -(2y / viewport height - 1) / P22, 1, 1) of the
  // engine camera. E_FAIL without engine or output, or with an empty viewport or projection.
  HRESULT get3DRay4MousePt(CPoint point, DirectX::XMVECTOR* out);
  // With M the inverse of the camera's view: direction = the view direction times M's upper 3 x 3,
  // origin = M's translation row. E_FAIL without engine or any of the three.
  HRESULT getRayPosOrn(const DirectX::XMFLOAT3* viewDirection, DirectX::XMFLOAT3* origin,
                       DirectX::XMFLOAT3* direction);
  // The view-space ray (origin as a point divided by w, direction normalised) carried by the
  // inverse view against a CMeshT of the engine's device: 1 on a hit in front of the origin, 0
  // otherwise (also for no mesh); E_FAIL without engine or ray.
  int testRayMeshIntersect(const DirectX::XMVECTOR* origin, const DirectX::XMVECTOR* direction, void* mesh);
  // The same against one triangle of three vectors.
  int testRayVertexIntersect(const DirectX::XMVECTOR* origin, const DirectX::XMVECTOR* direction,
                             const DirectX::XMVECTOR* triangle);

  int64_t m_llReserved = 0;
  CM3Dqv* m_pM3D = nullptr;  // not owned

 protected:
  // The view-space ray in the scene; false without engine or ray.
  bool sceneRay(const DirectX::XMVECTOR* origin, const DirectX::XMVECTOR* direction, DirectX::XMVECTOR& o,
                DirectX::XMVECTOR& d) const;
};

class CMPickqv : public CMPick {
 public:
  // The ray of the client point (point.x, point.y) through the given projection and view (the
  // engine camera's viewport) against the triangle (-1, -1, 0), (0, 1, 0), (1, -1, 0) of the
  // scene: 1 on a hit, 0 otherwise (also without engine or viewport).
  int testPickDx11(const DirectX::XMFLOAT4X4& projection, const DirectX::XMFLOAT4X4& view,
                   const DirectX::XMFLOAT3& point);
};
