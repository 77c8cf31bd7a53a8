// CKSR2Interpolate4IntersectPoints: the edge rules that place the point where the iso-surface
// cuts one edge, and the variants that return a cut point as a value.
#pragma once

#include "render3d/d3d_grid_polygon/KSR.h"

class CKSR2Interpolate4IntersectPoints : public CKSR1InterpolateEdgePtNmlColor {
 public:
  using EdgeCutPtFn = int (CKSR2Interpolate4IntersectPoints::*)(const M3DSRP*, const M3DSRP*, double, M3DSRP*);
  CKSR2Interpolate4IntersectPoints();
  CKSR2Interpolate4IntersectPoints(const CKSR2Interpolate4IntersectPoints&) = default;
  CKSR2Interpolate4IntersectPoints& operator=(const CKSR2Interpolate4IntersectPoints&) = default;

  // The rule of an edge-point mode (0 -> rule 1 ... 3 -> rule 4, 4 and 5 -> rule 5); null
  // outside 0..5.
  static EdgeCutPtFn edgeRuleOfMode(int mode);

  // Each rule sets the position of `out` on edge A-B, calls the bound normal-and-colour rule
  // with its weights and gives out the iso as its value (a cut point lies on the surface). The
  // result is that of the normal-and-colour rule.
  // Rule 1: A + mu (B - A), mu = (iso - vA) / (vB - vA); the midpoint when |vB - vA| <= 1e-7.
  int twoVtxIso2CutPt01(const M3DSRP* a, const M3DSRP* b, double iso, M3DSRP* out);
  // Rule 2: (1 - mu) A + mu B, mu 0.5 when vB == vA; weights (1 - mu, mu).
  int twoVtxIso2CutPt02(const M3DSRP* a, const M3DSRP* b, double iso, M3DSRP* out);
  // Rule 3: snaps to A or B within 1e-7 of the iso, to A on a flat edge; else as rule 1.
  int twoVtxIso2CutPt03(const M3DSRP* a, const M3DSRP* b, double iso, M3DSRP* out);
  // Rule 4: the level crossing of the linear function along the edge, mu = (iso - vA) /
  // (vB - vA) (the zero crossing when the iso is 0), weights (1 - mu, mu); the midpoint on a
  // flat edge.
  int twoVtxIso2CutPt04(const M3DSRP* a, const M3DSRP* b, double iso, M3DSRP* out);
  // Rule 5: the midpoint.
  int twoVtxIso2CutPt05(const M3DSRP* a, const M3DSRP* b, double iso, M3DSRP* out);

  // Variants returning a cut point (where only the position is named, the other fields are
  // copied from A).
  int Interpolate(const DirectX::XMFLOAT4& pA, float vA, const DirectX::XMFLOAT4& pB, float vB,
                  DirectX::XMFLOAT4& out);
  int InterpolateX(const M3DSRP& a, float vA, const M3DSRP& b, float vB, M3DSRP& out);
  M3DSRP getCutPts4Grid01(double iso, const M3DSRP& a, const M3DSRP& b, double vA, double vB);
  M3DSRP getCutPts4Grid01s(double isoPos, double isoNeg, const M3DSRP& a, const M3DSRP& b, double vA, double vB);
  M3DSRP getCutPts4Grid02(float iso, const M3DSRP& a, const M3DSRP& b);
  M3DSRP getCutPts4Grid03(double iso, const M3DSRP& a, const M3DSRP& b, float vA, float vB);
  M3DSRP getCutPts4Grid04(int64_t, int64_t, int64_t, int32_t) { return M3DSRP{}; }
  // Cut point of edge k of grid cube (x, y, z) of m_pGrid, in the corner numbering with x and y
  // exchanged; k above 11 gives the point (x, y, z).
  M3DSRP getCutPts4Grid06(int64_t x, int64_t y, int64_t z, int64_t k);
  M3DSRP getCutPts4Grid7(const M3DSRP* a, const M3DSRP* b, double iso);

  EdgeCutPtFn m_fnEdgeCutPt;

 protected:
  // Position of out = A + mu (B - A) on all four floats.
  static void lerpPosition(const M3DSRP& a, const M3DSRP& b, double mu, M3DSRP& out);
  int finishCutPt(const M3DSRP* a, const M3DSRP* b, double wa, double wb, double iso, M3DSRP* out);
};
