// Ray tests against triangles and axis-aligned boxes, in single precision.
#include "dxmath/DirectXCollision.h"

#include <cfloat>
#include <cmath>

namespace DirectX {

namespace {

constexpr float kRayEpsilon = 1e-20f;

float dot3(FXMVECTOR a, FXMVECTOR b) { return XMVectorGetX(XMVector3Dot(a, b)); }

}  // namespace

// Moeller and Trumbore's test, run with the determinant's sign so that both faces count; the
// barycentric bounds and the distance are compared before dividing by the determinant.
bool TriangleTests::Intersects(FXMVECTOR origin, FXMVECTOR direction, FXMVECTOR v0, GXMVECTOR v1, HXMVECTOR v2,
                               float& dist) {
  const XMVECTOR e1 = XMVectorSubtract(v1, v0);
  const XMVECTOR e2 = XMVectorSubtract(v2, v0);
  const XMVECTOR p = XMVector3Cross(direction, e2);
  const float det = dot3(e1, p);
  const XMVECTOR s = XMVectorSubtract(origin, v0);
  float u, v, t;
  if (det >= kRayEpsilon) {  // front face
    u = dot3(s, p);
    const XMVECTOR q = XMVector3Cross(s, e1);
    v = dot3(direction, q);
    t = dot3(e2, q);
    if (u < 0.0f || u > det || v < 0.0f || u + v > det || t < 0.0f) {
      dist = 0.0f;
      return false;
    }
  } else if (det <= -kRayEpsilon) {  // back face: every bound mirrored
    u = dot3(s, p);
    const XMVECTOR q = XMVector3Cross(s, e1);
    v = dot3(direction, q);
    t = dot3(e2, q);
    if (u > 0.0f || u < det || v > 0.0f || u + v < det || t > 0.0f) {
      dist = 0.0f;
      return false;
    }
  } else {  // parallel to the plane, or no plane at all
    dist = 0.0f;
    return false;
  }
  dist = t / det;
  return true;
}

void BoundingBox::CreateFromPoints(BoundingBox& out, FXMVECTOR pt1, FXMVECTOR pt2) {
  const XMVECTOR lo = XMVectorMin(pt1, pt2);
  const XMVECTOR hi = XMVectorMax(pt1, pt2);
  XMStoreFloat3(&out.Center, XMVectorScale(XMVectorAdd(lo, hi), 0.5f));
  XMStoreFloat3(&out.Extents, XMVectorScale(XMVectorSubtract(hi, lo), 0.5f));
}

bool BoundingBox::Intersects(FXMVECTOR origin, FXMVECTOR direction, float& dist) const {
  const float centre[3] = {Center.x, Center.y, Center.z};
  const float extent[3] = {Extents.x, Extents.y, Extents.z};
  float enter = -FLT_MAX;
  float leave = FLT_MAX;
  bool miss = false;
  for (int axis = 0; axis < 3; ++axis) {
    const float offset = centre[axis] - origin.vector4_f32[axis];  // box centre seen from the origin
    const float d = direction.vector4_f32[axis];
    if (std::fabs(d) <= kRayEpsilon) {
      // Parallel to this slab: inside it or never.
      if (offset < -extent[axis] || offset > extent[axis]) miss = true;
      continue;
    }
    const float inv = 1.0f / d;
    const float t1 = (offset - extent[axis]) * inv;
    const float t2 = (offset + extent[axis]) * inv;
    const float near_t = t1 < t2 ? t1 : t2;
    const float far_t = t1 > t2 ? t1 : t2;
    if (near_t > enter) enter = near_t;
    if (far_t < leave) leave = far_t;
  }
  if (miss || enter > leave || leave < 0.0f) {
    dist = 0.0f;
    return false;
  }
  dist = enter;
  return true;
}

}  // namespace DirectX
