// The four-float vector utilities.
#include "render3d/d3d_grid_polygon/M3DUt.h"

#include <cmath>

using namespace DirectX;

// Small geometry helpers on three-component points: cross and dot products, a segment against a
// plane, and a point against a polygon. They keep no state, and the last two take their signs from
// dot.
int CM3DUt::isClockWise(const float* a, const float* b, const float* c) {
  const XMVECTOR pa = XMVectorSet(a[0], a[1], a[2], 1.0f);
  const XMVECTOR n =
      XMVector3Cross(XMVectorSubtract(XMVectorSet(b[0], b[1], b[2], 1.0f), pa), XMVectorSubtract(XMVectorSet(c[0], c[1], c[2], 1.0f), pa));
  const XMVECTOR m = XMVector3Normalize(n);
  XMFLOAT4 nf, mf;
  XMStoreFloat4(&nf, n);
  XMStoreFloat4(&mf, m);
  const float ns[3] = {nf.x, nf.y, nf.z}, ms[3] = {mf.x, mf.y, mf.z};
  for (int i = 0; i < 3; ++i)
    if ((ns[i] > 0 && ms[i] > 0) || (ns[i] < 0 && ms[i] < 0)) return 1;
  return 0;
}

int CM3DUt::cross2c(const XMVECTOR& a, const XMVECTOR& b, XMVECTOR& out) {
  out = cross(a, b);
  return 1;
}

// Uses x and y only and repeats the scalar in all four components: (1, 0) and (0, 1) give 1.
XMVECTOR CM3DUt::cross(const XMVECTOR& a, const XMVECTOR& b) {
  return XMVectorReplicate(XMVectorGetX(a) * XMVectorGetY(b) - XMVectorGetY(a) * XMVectorGetX(b));
}

float CM3DUt::dot(const XMVECTOR& a, const XMVECTOR& b) { return XMVectorGetX(XMVector3Dot(a, b)); }

bool CM3DUt::getIntersect(const XMVECTOR* p1, const XMVECTOR* p2, const XMVECTOR* p3, const XMVECTOR* n,
                          XMVECTOR* out, float* t) {
  const XMVECTOR d = XMVectorSubtract(*p2, *p1);
  const float den = dot(*n, d);
  // Neither n nor d is normalised, so this limit for near-parallel segments scales with their
  // lengths.
  if (std::fabs(den) < 0.001f) return false;
  const float s = dot(*n, XMVectorSubtract(*p3, *p1)) / den;
  // Written before the range test, so the caller gets t even when the plane is met outside the
  // segment. From z = 0 to z = 4 the plane z = 1 gives 0.25.
  if (t) *t = s;
  if (s < 0.0f || s > 1.0f) return false;
  if (out) *out = XMVectorAdd(*p1, XMVectorScale(d, s));
  return true;
}

int CM3DUt::pointInPolygon(const XMVECTOR& p, const XMVECTOR* polygon, int count) {
  if (count - 1 < 1) return 1;
  const auto edge = [&](int i, int j) {
    return XMVector3Cross(XMVectorSubtract(polygon[i], p), XMVectorSubtract(polygon[j], p));
  };
  // The closing edge sets the reference side, and an edge with p on its other side rejects the
  // point. A dot of 0 passes, so a point on an edge line is not rejected by that edge.
  const XMVECTOR r = edge(count - 1, 0);
  for (int i = 0; i + 1 < count; ++i)
    if (dot(edge(i, i + 1), r) < 0.0f) return 0;
  return 1;
}
