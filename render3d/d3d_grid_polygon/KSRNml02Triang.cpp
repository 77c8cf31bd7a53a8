// Flat triangle normals and the winding check.
#include "render3d/d3d_grid_polygon/KSRNml02Triang.h"

#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_grid_polygon/NmlVtxView.h"

#include <cmath>

using namespace DirectX;

namespace {

// Gives each triangle one flat normal and puts its winding in line with its vertex normals. A
// buffer is read through an nmlvtx::View as runs of three consecutive vertices. computeNmlTriVtx
// binds one of three rules to m_fnTriNml and calls it for each run, while checkGridTriNml tests
// each run with the second rule and exchanges two vertices where the test fails. The rules return
// their result through out, and the winding test also leaves its intermediate vectors in members,
// so one object cannot serve two threads at once.
XMVECTOR unitCross(const XMFLOAT4& p0, const XMFLOAT4& p1, const XMFLOAT4& p2) {
  const XMVECTOR a = XMLoadFloat4(&p0);
  return XMVector3Normalize(XMVector3Cross(XMVectorSubtract(XMLoadFloat4(&p1), a), XMVectorSubtract(XMLoadFloat4(&p2), a)));
}

XMFLOAT4 stored(FXMVECTOR v) {
  XMFLOAT4 r;
  XMStoreFloat4(&r, v);
  return r;
}

}  // namespace

// Binding the first rule here gives computeNmlTriVtx4Spctm a valid pointer even if
// updateNmlTriVtxMode has not run yet.
CKSRNml02Triang::CKSRNml02Triang()
    : m_vEdge01{}, m_vEdge02{}, m_vCross{}, m_vTriNml{}, m_vVtxNmlAvg{}, m_fnTriNml(&CKSRNml02Triang::triVectNormalP01) {}

int CKSRNml02Triang::updateNmlTriVtxMode() {
  m_fnTriNml = m_nTriNmlMode == 0   ? &CKSRNml02Triang::triVectNormalP01
               : m_nTriNmlMode == 1 ? &CKSRNml02Triang::triVectNormalP02
                                    : &CKSRNml02Triang::triVectNormalP03;
  return 1;
}

int CKSRNml02Triang::computeNmlTriVtx(CMVBqv* vb) {
  updateNmlTriVtxMode();
  return computeNmlTriVtx4Spctm(vb);
}

// Does not look at m_nTriNmlMode, so a changed mode has no effect here until updateNmlTriVtxMode
// binds it.
int CKSRNml02Triang::computeNmlTriVtx4Spctm(CMVBqv* vb) {
  nmlvtx::View v;
  if (!v.open(vb)) return 0;
  // Stops before an incomplete triangle: with 7 vertices used, t takes 0 and 3, and vertex 6 keeps
  // its normal.
  for (int64_t t = 0; t + 2 < v.used; t += 3) {
    XMFLOAT4 n = v.normal(t);
    (this->*m_fnTriNml)(n, v.position(t), v.position(t + 1), v.position(t + 2));
    for (int i = 0; i < 3; ++i) v.setNormal(t + i, n);
  }
  return 1;
}

XMFLOAT4& CKSRNml02Triang::triVectNormalP01(XMFLOAT4& out, const XMFLOAT4& p0, const XMFLOAT4& p1,
                                            const XMFLOAT4& p2) {
  out = getTriVectNormal(p0, p1, p2);
  return out;
}

XMFLOAT4& CKSRNml02Triang::triVectNormalP02(XMFLOAT4& out, const XMFLOAT4& p0, const XMFLOAT4& p1,
                                            const XMFLOAT4& p2) {
  const XMVECTOR a = XMLoadFloat4(&p0);
  const XMVECTOR e1 = XMVectorSubtract(XMLoadFloat4(&p1), a);
  const XMVECTOR e2 = XMVectorSubtract(XMLoadFloat4(&p2), a);
  const XMVECTOR c = XMVector3Cross(e1, e2);
  // Of the three rules only this one writes these members, so after P01 or P03 they still hold the
  // edges of an earlier call.
  m_vEdge01 = stored(e1);
  m_vEdge02 = stored(e2);
  m_vCross = stored(c);
  const float l1 = XMVectorGetX(XMVector3Length(e1));
  const float l2 = XMVectorGetX(XMVector3Length(e2));
  const float l12 = l1 * l2;
  // The factor l12 is positive and does not turn the vector: edges (2, 0, 0) and (0, 3, 0) give c
  // = (0, 0, 6), scaled (0, 0, 36), unit (0, 0, 1). If p2 equals p0 the fallback e2 is itself zero
  // in x, y and z, and so is the result.
  XMStoreFloat4(&out, XMVector3Normalize(l12 != 0.0f ? XMVectorScale(c, l12) : e2));
  return out;
}

XMFLOAT4& CKSRNml02Triang::triVectNormalP03(XMFLOAT4& out, const XMFLOAT4& p0, const XMFLOAT4& p1,
                                            const XMFLOAT4& p2) {
  const double p[3][3] = {{p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}, {p2.x, p2.y, p2.z}};
  // The edge opposite vertex k runs from k + 1 to k + 2; the cross product at k keeps the winding.
  const auto len2 = [&](int a, int b) {
    double s = 0;
    for (int i = 0; i < 3; ++i) s += (p[b][i] - p[a][i]) * (p[b][i] - p[a][i]);
    return s;
  };
  // Squared lengths are enough to compare. For (0,0,0), (4,0,0), (1,1,0) they are 10, 2 and 16, so
  // k = 2 and the edges are taken from the third point, giving n = (0, 0, 4) as the edges from p0
  // would.
  const double opposite[3] = {len2(1, 2), len2(2, 0), len2(0, 1)};
  int k = 0;
  // The strict comparison keeps the lowest index on a tie, so an equilateral triangle uses p0.
  for (int i = 1; i < 3; ++i)
    if (opposite[i] > opposite[k]) k = i;
  const double* o = p[k];
  const double* b = p[(k + 1) % 3];
  const double* c = p[(k + 2) % 3];
  const double u[3] = {b[0] - o[0], b[1] - o[1], b[2] - o[2]};
  const double w[3] = {c[0] - o[0], c[1] - o[1], c[2] - o[2]};
  const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  // Differences of finite floats, multiplied and squared in double, stay far inside its range, so
  // a length that is not finite comes from an infinite or NaN position.
  const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (l == 0.0)
    out = {0.0f, 0.0f, 0.0f, 0.0f};
  else if (!std::isfinite(l))
    out = {NAN, NAN, NAN, NAN};  // the unit-vector convention for an overflowing length
  else
    out = {float(n[0] / l), float(n[1] / l), float(n[2] / l), 0.0f};
  return out;
}

XMFLOAT4 CKSRNml02Triang::getTrigNormal(const M3DSRP* tri) {
  return getTriVectNormal(tri[0].position, tri[1].position, tri[2].position);
}

XMFLOAT4 CKSRNml02Triang::getTriVectNormal(const XMFLOAT4& p0, const XMFLOAT4& p1, const XMFLOAT4& p2) {
  return stored(unitCross(p0, p1, p2));
}

// The normal is complete before the first write, and all three vertices receive the same four
// floats.
int CKSRNml02Triang::cmpNml4Triang(M3DSRP* tri) {
  const XMFLOAT4 n = getTrigNormal(tri);
  for (int i = 0; i < 3; ++i) tri[i].normal = n;
  return 1;
}

int CKSRNml02Triang::cmpTriangeNormal4VtxPNC(D3DVTX_PNCd& a, D3DVTX_PNCd& b, D3DVTX_PNCd& c) {
  const XMFLOAT4 n = getTriVectNormal(a.position, b.position, c.position);
  a.normal = b.normal = c.normal = n;
  return 1;
}

// The points are read into locals before out is written, so out may overlap one of them.
int CKSRNml02Triang::calculateSRPnml(const float* p0, const float* p1, const float* p2, float* out) {
  const float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const float w[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
  // n = (p2 - p0) x (p1 - p0).
  float n[3] = {w[1] * u[2] - w[2] * u[1], w[2] * u[0] - w[0] * u[2], w[0] * u[1] - w[1] * u[0]};
  const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (int i = 0; i < 3; ++i) out[i] = l != 0.0f ? n[i] / l : n[i];
  return 1;
}

int CKSRNml03UnitGrdTrg::mcTraceDirection(const XMFLOAT4& p0, const XMFLOAT4& p1, const XMFLOAT4& p2,
                                          const XMFLOAT4& nA, const XMFLOAT4& nB, const XMFLOAT4& nC) {
  triVectNormalP02(m_vTriNml, p0, p1, p2);
  const XMVECTOR sum = XMVectorAdd(XMVectorAdd(XMLoadFloat4(&nA), XMLoadFloat4(&nB)), XMLoadFloat4(&nC));
  XMStoreFloat4(&m_vVtxNmlAvg, XMVectorScale(sum, 1.0f / 3.0f));
  const float d = XMVectorGetX(XMVector3Dot(XMLoadFloat4(&m_vVtxNmlAvg), XMLoadFloat4(&m_vTriNml)));
  // Only a clearly negative d asks for a swap. Normal (0, 0, 1) against three vertex normals (0,
  // 0, -1) gives about -1 and returns 0, while a zero normal gives d = 0 and leaves the triangle
  // as it is.
  return d < 0.0f ? 0 : 1;
}

// Each vertex moves together with its normal, so a swap leaves the average unchanged and only
// turns the triangle normal round.
int CKSRNml03UnitGrdTrg::checkGridTriNml(CMVBqv* vb) {
  nmlvtx::View v;
  if (!v.open(vb)) return 0;
  for (int64_t t = 0; t + 2 < v.used; t += 3)
    if (!mcTraceDirection(v.position(t), v.position(t + 1), v.position(t + 2), v.normal(t), v.normal(t + 1),
                          v.normal(t + 2)))
      v.swap(t + 1, t + 2);
  return 1;
}

// Looks at no normals, so a second call restores the order.
int CKSRNml03UnitGrdTrg::swapTriangleVtx(CMVBqv* vb) {
  nmlvtx::View v;
  if (!v.open(vb)) return 0;
  for (int64_t t = 0; t + 2 < v.used; t += 3) v.swap(t + 1, t + 2);
  return 1;
}

int CKSRNml03UnitGrdTrg::reverseNormalZ(CMVBqv* vb) {
  // Tested apart from open, which fails for an empty buffer and for another vertex type alike,
  // because the two cases return different values here.
  if (!vb || !vb->m_pBuf || vb->m_nVtxUsed < 1) return 0;
  nmlvtx::View v;
  if (!v.open(vb)) return 1;  // another vertex type: left as it is
  for (int64_t i = 0; i < v.used; ++i) {
    const XMFLOAT4 n = v.normal(i);
    v.setNormal(i, {n.x, n.y, -n.z, 1.0f});
  }
  return 1;
}
