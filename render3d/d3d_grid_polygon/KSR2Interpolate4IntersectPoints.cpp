// The edge cut-point rules.
#include "render3d/d3d_grid_polygon/KSR2Interpolate4IntersectPoints.h"

#include <cmath>

using Self = CKSR2Interpolate4IntersectPoints;

CKSR2Interpolate4IntersectPoints::CKSR2Interpolate4IntersectPoints() : m_fnEdgeCutPt(&Self::twoVtxIso2CutPt04) {}

// Modes 4 and 5 share the midpoint rule, and mode 3 ends in the same code as mode 1. Another mode
// gives null, which must not be bound as the edge rule.
Self::EdgeCutPtFn CKSR2Interpolate4IntersectPoints::edgeRuleOfMode(int mode) {
  switch (mode) {
    case 0: return &Self::twoVtxIso2CutPt01;
    case 1: return &Self::twoVtxIso2CutPt02;
    case 2: return &Self::twoVtxIso2CutPt03;
    case 3: return &Self::twoVtxIso2CutPt04;
    case 4:
    case 5: return &Self::twoVtxIso2CutPt05;
    default: return nullptr;
  }
}

// mu is not clamped: 0 gives a, 1 gives b, and a value outside 0..1 lands beyond the edge. The new
// position is complete before it is stored, so out may be a or b.
void CKSR2Interpolate4IntersectPoints::lerpPosition(const M3DSRP& a, const M3DSRP& b, double mu, M3DSRP& out) {
  const float m = float(mu);
  out.position = {a.position.x + m * (b.position.x - a.position.x), a.position.y + m * (b.position.y - a.position.y),
                  a.position.z + m * (b.position.z - a.position.z), a.position.w + m * (b.position.w - a.position.w)};
}

// The edge rules below end here, after placing the point; the bound attribute rule leaves the
// position alone.
int CKSR2Interpolate4IntersectPoints::finishCutPt(const M3DSRP* a, const M3DSRP* b, double wa, double wb, double iso,
                                                  M3DSRP* out) {
  const int r = (this->*m_fnCutPtNmlColor)(a, b, wa, wb, out);
  out->value = float(iso);  // a cut point lies on the surface: the attribute rules' mean is off it
  return r;
}

// The position follows the iso, but the weights handed on are equal, so normal and colour do not
// shift with the cut. A nearly flat edge is cut in the middle.
int CKSR2Interpolate4IntersectPoints::twoVtxIso2CutPt01(const M3DSRP* a, const M3DSRP* b, double iso, M3DSRP* out) {
  const double d = double(b->value - a->value);
  lerpPosition(*a, *b, std::fabs(d) > 1e-7 ? (iso - a->value) / d : 0.5, *out);
  return finishCutPt(a, b, 0.5, 0.5, iso, out);
}

int CKSR2Interpolate4IntersectPoints::twoVtxIso2CutPt02(const M3DSRP* a, const M3DSRP* b, double iso, M3DSRP* out) {
  const double d = double(b->value - a->value);
  // For values 10 and 30 and iso 15, mu is 0.25, so a weighs 0.75 and b 0.25: the nearer end
  // counts more. The iso must lie between the two values, or a weight turns negative.
  const double mu = d == 0.0 ? 0.5 : (iso - a->value) / d;
  lerpPosition(*a, *b, mu, *out);
  return finishCutPt(a, b, 1.0 - mu, mu, iso, out);
}

// Snaps to an end whose value is within 1e-7 of the iso, testing a before b. A flat edge gives a,
// not the middle, so there the result depends on the order of the ends.
int CKSR2Interpolate4IntersectPoints::twoVtxIso2CutPt03(const M3DSRP* a, const M3DSRP* b, double iso, M3DSRP* out) {
  if (std::fabs(iso - a->value) < 1e-7)
    out->position = a->position;
  else if (std::fabs(iso - b->value) < 1e-7)
    out->position = b->position;
  else if (std::fabs(double(a->value) - double(b->value)) < 1e-7)
    out->position = a->position;
  else
    lerpPosition(*a, *b, (iso - a->value) / (double(b->value) - double(a->value)), *out);
  return finishCutPt(a, b, 0.5, 0.5, iso, out);
}

// The crossing of the iso rather than of 0: placing by |vA|, |vB| alone puts the cut point off the
// surface for any iso but 0 (vA 100, vB 3000, iso 1000 gives 0.03 of the edge, not 0.31).
int CKSR2Interpolate4IntersectPoints::twoVtxIso2CutPt04(const M3DSRP* a, const M3DSRP* b, double iso, M3DSRP* out) {
  return twoVtxIso2CutPt02(a, b, iso, out);
}

// The iso does not affect the position here; it is still stored as the point's value.
int CKSR2Interpolate4IntersectPoints::twoVtxIso2CutPt05(const M3DSRP* a, const M3DSRP* b, double iso, M3DSRP* out) {
  lerpPosition(*a, *b, 0.5, *out);
  return finishCutPt(a, b, 0.5, 0.5, iso, out);
}

int CKSR2Interpolate4IntersectPoints::Interpolate(const DirectX::XMFLOAT4& pA, float vA, const DirectX::XMFLOAT4& pB,
                                                  float vB, DirectX::XMFLOAT4& out) {
  double mu = 0.5;
  // The level comes from the grid last set in m_pGrid; without a grid, or on a flat edge, the
  // middle is taken.
  if (std::fabs(double(vB - vA)) > 1e-7 && m_pGrid) mu = (m_pGrid->dIso - vA) / double(vB - vA);
  M3DSRP a{}, b{}, r{};
  a.position = pA;
  b.position = pB;
  lerpPosition(a, b, mu, r);
  out = r.position;
  return 1;
}

// The two value arguments are ignored. As finishCutPt is bypassed, out keeps the mean value from
// the attribute rule instead of an iso.
int CKSR2Interpolate4IntersectPoints::InterpolateX(const M3DSRP& a, float, const M3DSRP& b, float, M3DSRP& out) {
  lerpPosition(a, b, 0.5, out);
  return (this->*m_fnCutPtNmlColor)(&a, &b, 0.5, 0.5, &out);
}

// Works on vA and vB, which need not be the values in the records. A snapped end comes back as a
// whole record with its own value. Otherwise normal and colour are those of a, and the value is a
// mean: for vA 10, vB 30 and iso 15 the point lies at 0.25 with value 20.
M3DSRP CKSR2Interpolate4IntersectPoints::getCutPts4Grid01(double iso, const M3DSRP& a, const M3DSRP& b, double vA,
                                                          double vB) {
  if (std::fabs(iso - vA) < 1e-5) return a;
  if (std::fabs(iso - vB) < 1e-5) return b;
  if (std::fabs(vA - vB) < 1e-5) return a;
  M3DSRP r = a;
  lerpPosition(a, b, (iso - vA) / (vB - vA), r);
  r.value = float((vA + vB) * 0.5);
  return r;
}

M3DSRP CKSR2Interpolate4IntersectPoints::getCutPts4Grid01s(double isoPos, double isoNeg, const M3DSRP& a,
                                                           const M3DSRP& b, double vA, double vB) {
  // The sign of vA picks the level, taken as a magnitude. For vA 0, t is 0 too, so the next test
  // returns a.
  const double t = vA > 0 ? std::fabs(isoPos) : vA < 0 ? std::fabs(isoNeg) : 0.0;
  if (std::fabs(t - std::fabs(vA)) < 1e-5) return a;
  if (std::fabs(t - std::fabs(vB)) < 1e-5) return b;
  if (std::fabs(vA - vB) < 1e-5) return a;
  M3DSRP r = a;
  lerpPosition(a, b, (t - std::fabs(vA)) / (vB - vA), r);
  r.value = float((vA + vB) * 0.5);
  return r;
}

// Normal and colour are copied from a; the value becomes the mean of the ends, not the iso. The
// flat test is exact, without a tolerance.
M3DSRP CKSR2Interpolate4IntersectPoints::getCutPts4Grid02(float iso, const M3DSRP& a, const M3DSRP& b) {
  M3DSRP r = a;
  // The caller passes an edge whose ends differ; a flat edge gives its start.
  if (b.value != a.value) lerpPosition(a, b, (iso - a.value) / (b.value - a.value), r);
  r.value = float((double(a.value) + double(b.value)) * 0.5);
  return r;
}

// Only the position moves along the edge; value, normal and colour stay those of a. A flat edge
// gives the middle.
M3DSRP CKSR2Interpolate4IntersectPoints::getCutPts4Grid03(double iso, const M3DSRP& a, const M3DSRP& b, float vA,
                                                          float vB) {
  M3DSRP r = a;
  const double d = double(vB - vA);
  lerpPosition(a, b, d == 0.0 ? 0.5 : (iso - vA) / d, r);
  return r;
}

// Cuts edge k of the cell at (x, y, z) at the grid's own iso. The cell must have neighbours at x +
// 1, y + 1 and z + 1, as the indices are not checked. Without grid data the record is all zero.
M3DSRP CKSR2Interpolate4IntersectPoints::getCutPts4Grid06(int64_t x, int64_t y, int64_t z, int64_t k) {
  // Corners with x and y exchanged against mc8PtID: 0 (x,y,z), 1 (x,y+1,z), 2 (x+1,y+1,z), 3 (x+1,y,z).
  static const int kCorner[8][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0},
                                    {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}};
  static const int kEdge[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                   {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  M3DSRP r{};
  if (!m_pGrid || !m_pGrid->pData) return r;
  // A k outside 0..11 makes both ends corner 0, so the result sits on the grid point (x, y, z)
  // itself.
  const int* ca = k >= 0 && k < 12 ? kCorner[kEdge[k][0]] : kCorner[0];
  const int* cb = k >= 0 && k < 12 ? kCorner[kEdge[k][1]] : kCorner[0];
  const RNDATA4AD& g = *m_pGrid;
  // For k 5 the ends are corners 5 and 6, both at y + 1 and z + 1, so q is p + ny * nz: an edge
  // along x.
  const int64_t p = ((x + ca[0]) * g.ny + y + ca[1]) * g.nz + z + ca[2];
  const int64_t q = ((x + cb[0]) * g.ny + y + cb[1]) * g.nz + z + cb[2];
  const M3DSRP& a = g.pData[p];
  const M3DSRP& b = g.pData[q];
  // Starting from a fills the extra fields, and also the normal and colour if their interpolation
  // is off.
  r = a;
  const double d = double(b.value - a.value);
  lerpPosition(a, b, d == 0.0 ? 0.5 : (g.dIso - a.value) / d, r);
  // Leaves the position just set alone, but replaces the value with the mean of the two ends.
  cmpCutPtNmlColorID01(r, p, q);
  return r;
}

// A nearly flat edge returns a unchanged; otherwise the result is a moved to the cut, with its
// value, normal and colour kept.
M3DSRP CKSR2Interpolate4IntersectPoints::getCutPts4Grid7(const M3DSRP* a, const M3DSRP* b, double iso) {
  M3DSRP r = *a;
  const double d = double(b->value - a->value);
  if (std::fabs(d) > 1e-7) lerpPosition(*a, *b, (iso - a->value) / d, r);
  return r;
}
