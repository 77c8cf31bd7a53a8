// Ray tests of the DirectX collision library: ray against triangle and against an axis-aligned box.
#pragma once

#include "dxmath/DirectXMath.h"

namespace DirectX {

namespace TriangleTests {

// Whether the ray origin + t * direction (t >= 0) meets the triangle v0, v1, v2 from either side.
// On a hit dist = t, in units of the direction's length; on a miss dist = 0. A ray parallel to
// the triangle's plane (|determinant| below 1e-20) and a degenerate triangle never hit; points on
// an edge or a corner do.
bool XM_CALLCONV Intersects(FXMVECTOR origin, FXMVECTOR direction, FXMVECTOR v0, GXMVECTOR v1, HXMVECTOR v2,
                            float& dist);

}  // namespace TriangleTests

struct BoundingBox {
  XMFLOAT3 Center;
  XMFLOAT3 Extents;  // half sizes along x, y, z

  BoundingBox() : Center(0.0f, 0.0f, 0.0f), Extents(1.0f, 1.0f, 1.0f) {}
  constexpr BoundingBox(const XMFLOAT3& center, const XMFLOAT3& extents) : Center(center), Extents(extents) {}

  // The box spanned by two corners (their component-wise minimum and maximum).
  static void XM_CALLCONV CreateFromPoints(BoundingBox& out, FXMVECTOR pt1, FXMVECTOR pt2);

  // Slab test of the ray origin + t * direction. No hit when the whole box lies behind the
  // origin. On a hit dist = t where the ray enters the box, negative when the origin is
  // inside; on a miss dist = 0. An axis with |direction| at most 1e-20 counts as parallel: the
  // origin must then lie within the box's extent along it.
  bool XM_CALLCONV Intersects(FXMVECTOR origin, FXMVECTOR direction, float& dist) const;
};

}  // namespace DirectX
