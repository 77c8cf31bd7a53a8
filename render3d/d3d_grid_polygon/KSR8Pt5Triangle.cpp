// The cube triangle setters.
#include "render3d/d3d_grid_polygon/KSR8Pt5Triangle.h"

#include "render3d/d3d_grid_polygon/SRBasic.h"

// Assembles triangles from edge points cut beforehand: m_edgePt must already hold the points of
// the same case c, and the result counts the vertices copied, 0 when there are none.
CKSR8Pt5Triangle::CKSR8Pt5Triangle() : m_fnSetTriangle(&CKSR8Pt5Triangle::setTriangle01) {}

CKSR8Pt5Triangle::SetTriangleFn CKSR8Pt5Triangle::setterOfMode(int mode) {
  switch (mode) {
    case 0: return &CKSR8Pt5Triangle::setTriangle01;
    case 1: return &CKSR8Pt5Triangle::setTriangle02;
    case 2: return &CKSR8Pt5Triangle::setTriangle03;
    default: return nullptr;
  }
}

int CKSR8Pt5Triangle::setTriangle01(int c, M3DSRP* out) {
  if (c < 0 || c > 255 || !out) return 0;
  const int32_t* row = CSRBasic::mc256T16Tri[c];
  int n = 0;
  // A negative entry ends the row, so a case of two triangles stops at n = 6; n < 15 ends a full
  // row of five.
  for (; n < 15 && row[n] >= 0; n += 3) {
    out[n] = m_edgePt[row[n]];
    out[n + 1] = m_edgePt[row[n + 1]];
    out[n + 2] = m_edgePt[row[n + 2]];
  }
  return n;
}

int CKSR8Pt5Triangle::setTriangle02(int c, M3DSRP* out) {
  if (c < 0 || c > 255 || CSRBasic::mc256T16Tri[c][0] < 0) return 0;
  return setTriangle01(c, out);
}

int CKSR8Pt5Triangle::setTriangle03(int c, M3DSRP* out) { return setTriangle02(c, out ? out : m_cubeTri); }
