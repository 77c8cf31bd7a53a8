// CM3DUt, vector utilities on four-float vectors: triangle orientation, the 2D cross product,
// the dot product, segment-plane intersection and the point-in-convex-polygon test.
#pragma once

#include "dxmath/DirectXMath.h"
#include "outside/matrix/Vector.h"

class CM3DUt : public CVectorqv {
 public:
  // 1 when the triangle a, b, c (three floats each) has a non-zero, finite normal; 0 when it is
  // degenerate.
  int isClockWise(const float* a, const float* b, const float* c);
  // out = a.x b.y - a.y b.x in all four components. 1.
  int cross2c(const DirectX::XMVECTOR& a, const DirectX::XMVECTOR& b, DirectX::XMVECTOR& out);
  DirectX::XMVECTOR cross(const DirectX::XMVECTOR& a, const DirectX::XMVECTOR& b);
  float dot(const DirectX::XMVECTOR& a, const DirectX::XMVECTOR& b);
  // Segment p1-p2 against the plane through p3 with normal n: true with out = p1 + t (p2 - p1)
  // and t in [0, 1]; false for a parallel segment (|n . d| < 0.001) or t outside [0, 1] (t is
  // still stored then).
  bool getIntersect(const DirectX::XMVECTOR* p1, const DirectX::XMVECTOR* p2, const DirectX::XMVECTOR* p3,
                    const DirectX::XMVECTOR* n, DirectX::XMVECTOR* out, float* t);
  // 1 when p lies in the convex polygon of `count` vertices (an edge counts as inside, so does a
  // polygon of one vertex), else 0.
  int pointInPolygon(const DirectX::XMVECTOR& p, const DirectX::XMVECTOR* polygon, int count);
  int lineOfSight(const DirectX::XMVECTOR*, const DirectX::XMVECTOR*, void*) { return 0; }
  int normalVector(const DirectX::XMVECTOR&, const DirectX::XMVECTOR&) { return 1; }
  int reverseClockWise4Trig(float**) { return 1; }
};
