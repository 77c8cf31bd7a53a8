// The pick procedures: a walk of the pick ray through the voxel grid.
#include "render3d/mri_render_3d_volume_gl/VlmRnd2Picking.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "ui/3DSelect.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <limits>

void CVlmRnd2Picking::setPickRay(const double origin[3], const double direction[3]) {
  std::copy(origin, origin + 3, rayOrigin);
  std::copy(direction, direction + 3, rayDirection);
}

int CVlmRnd2Picking::setPickRayWindow(double x, double y) {
  GLdouble model[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  double nearP[3], farP[3];
  if (!gluUnProject(x, y, 0.0, model, projection, viewport, &nearP[0], &nearP[1], &nearP[2]) ||
      !gluUnProject(x, y, 1.0, model, projection, viewport, &farP[0], &farP[1], &farP[2]))
    return 0;
  const double d[3] = {farP[0] - nearP[0], farP[1] - nearP[1], farP[2] - nearP[2]};
  setPickRay(nearP, d);
  return 1;
}

// Walks the cells of the grid (cell i of an axis spans index i - 1/2 .. i + 1/2, the voxel
// positions taken as evenly spaced from coordX/Y/Z) from the ray's origin on, and stops at the
// first cell whose voxel lies on the sampled range and passes `keep(x, y, z, word)`.
template <class Keep>
int CVlmRnd2Picking::march(Range range, Keep&& keep) {
  picked = false;
  pickedX = pickedY = pickedZ = -1;
  if (!voxels || !coordX || !coordY || !coordZ || nX < 1 || nY < 1 || nZ < 1 || stepX < 1 || stepY < 1 ||
      stepZ < 1)
    return 0;
  const INT64 n[3] = {nX, nY, nZ}, step[3] = {stepX, stepY, stepZ};
  const double* coord[3] = {coordX, coordY, coordZ};
  // The ray in index units.
  double o[3], d[3];
  for (int a = 0; a < 3; ++a) {
    const double s = n[a] > 1 ? coord[a][1] - coord[a][0] : 1.0;
    if (s == 0) return 0;
    o[a] = (rayOrigin[a] - coord[a][0]) / s;
    d[a] = rayDirection[a] / s;
  }
  // The part of the ray inside the grid, from t = 0 on.
  double tIn = 0, tOut = std::numeric_limits<double>::infinity();
  for (int a = 0; a < 3; ++a) {
    const double lo = -0.5, hi = double(n[a]) - 0.5;
    if (d[a] == 0) {
      if (o[a] < lo || o[a] >= hi) return 1;
      continue;
    }
    double t0 = (lo - o[a]) / d[a], t1 = (hi - o[a]) / d[a];
    if (t0 > t1) std::swap(t0, t1);
    tIn = std::max(tIn, t0);
    tOut = std::min(tOut, t1);
  }
  // A ray without a direction (all of its components 0) meets no voxel.
  if (tIn >= tOut || !(tOut < std::numeric_limits<double>::infinity())) return 1;
  INT64 cell[3];
  int dir[3];
  double tNext[3], tDelta[3];
  for (int a = 0; a < 3; ++a) {
    const double p = o[a] + (tIn + 1e-9 * (tOut - tIn)) * d[a];
    cell[a] = std::clamp<INT64>(INT64(std::floor(p + 0.5)), 0, n[a] - 1);
    dir[a] = d[a] > 0 ? 1 : d[a] < 0 ? -1 : 0;
    if (dir[a] == 0) {
      tNext[a] = tDelta[a] = std::numeric_limits<double>::infinity();
    } else {
      const double boundary = double(cell[a]) + 0.5 * dir[a];
      tNext[a] = (boundary - o[a]) / d[a];
      tDelta[a] = 1.0 / std::fabs(d[a]);
    }
  }
  const bool inner = range == Range::Inner;
  const INT64 first = inner ? 1 : 0;
  double tEnter = tIn;
  for (;;) {
    bool sampled = true;
    for (int a = 0; a < 3 && range != Range::Box; ++a) {
      const INT64 c = cell[a];
      sampled = sampled && c >= first && (!inner || c <= n[a] - 2) && (c - first) % step[a] == 0;
    }
    if (sampled) {
      const unsigned short word = voxels[(cell[0] * nY + cell[1]) * nZ + cell[2]];
      if ((range == Range::Box || inWindow(word)) && keep(cell[0], cell[1], cell[2], word)) {
        picked = true;
        pickedX = cell[0];
        pickedY = cell[1];
        pickedZ = cell[2];
        // The middle of the ray's way through the cell: a point on the ray inside the voxel.
        const double t = (tEnter + std::min({tNext[0], tNext[1], tNext[2], tOut})) / 2;
        for (int b = 0; b < 3; ++b) pickedPoint[b] = rayOrigin[b] + t * rayDirection[b];
        return 1;
      }
    }
    const int a = tNext[0] <= tNext[1] && tNext[0] <= tNext[2] ? 0 : tNext[1] <= tNext[2] ? 1 : 2;
    if (tNext[a] > tOut) return 1;
    cell[a] += dir[a];
    if (cell[a] < 0 || cell[a] >= n[a]) return 1;
    tEnter = tNext[a];
    tNext[a] += tDelta[a];
  }
}

int CVlmRnd2Picking::pickAll() {
  return march(Range::Inner, [](INT64, INT64, INT64, unsigned short) { return true; });
}

int CVlmRnd2Picking::pickCubeCrossEdgeGrayscale() {
  if (!selection) {
    AfxMessageBox(CString("3DSelectqv is not initialized \n"));
    displayMode = 100;
    return 0;
  }
  // The planes through the box's centre in voxel indices, as the volume maps the box's ends.
  INT64 cx = selection->m_nLocX, cy = selection->m_nLocY, cz = selection->m_nLocZ;
  if (anaData) anaData->get3DSelectCentre(cx, cy, cz);
  return march(Range::Full, [&](INT64 x, INT64 y, INT64 z, unsigned short) { return x == cx || y == cy || z == cz; });
}

int CVlmRnd2Picking::pickCubeEdgeGrayscale() {
  INT64 xl, xh, yl, yh, zl, zh;
  if (!selection || !get3DSelectRect(xl, xh, yl, yh, zl, zh)) return 0;
  // The face rule of the drawn box faces: a sample on a low face lies within one step above the
  // bound, on a high face it is the last sample at or below it.
  auto onFace = [](INT64 v, INT64 low, INT64 high, INT64 step) {
    return (v - low >= 0 && v - low <= step) || (high - v >= 0 && high - v < step);
  };
  return march(Range::Box, [&](INT64 x, INT64 y, INT64 z, unsigned short w) {
    if (x < xl || x > xh || y < yl || y > yh || z < zl || z > zh) return false;
    if ((x - xl) % stepX || (y - yl) % stepY || (z - zl) % stepZ || !inWindow(w)) return false;
    const bool inX = xl < x && x < xh, inY = yl < y && y < yh, inZ = zl < z && z < zh;
    if (onFace(x, xl, xh, stepX)) return inY && inZ;
    if (onFace(y, yl, yh, stepY)) return inX && inZ;
    if (onFace(z, zl, zh, stepZ)) return inX && inY;
    return false;
  });
}

int CVlmRnd2Picking::pickCubeEdgeNml() {
  if (!selection || selection->m_nSizeX < 6 || selection->m_nSizeY < 6 || selection->m_nSizeZ < 6) return 0;
  INT64 xl, xh, yl, yh, zl, zh;
  INT64 cx = 0, cy = 0, cz = 0;
  if (!get3DSelectSamples(xl, xh, yl, yh, zl, zh, cx, cy, cz)) return 0;
  const bool hollow = cx > 6 && cy > 6 && cz > 6;
  // The samples of the box; those three samples or more inside every face count as grey 0.
  return march(Range::Box, [&](INT64 x, INT64 y, INT64 z, unsigned short w) {
    if (x < xl || y < yl || z < zl || (x - xl) % stepX || (y - yl) % stepY || (z - zl) % stepZ) return false;
    const INT64 i = (x - xl) / stepX, j = (y - yl) / stepY, k = (z - zl) / stepZ;
    if (i >= cx || j >= cy || k >= cz) return false;
    const bool cut = hollow && i >= 3 && i < cx - 3 && j >= 3 && j < cy - 3 && k >= 3 && k < cz - 3;
    return inWindow(cut ? 0 : w);
  });
}

int CVlmRnd2Picking::pickCubeHide() {
  INT64 xl, xh, yl, yh, zl, zh;
  if (!selection || !get3DSelectRect(xl, xh, yl, yh, zl, zh)) return 0;
  return march(Range::Inner, [&](INT64 x, INT64 y, INT64 z, unsigned short) {
    return !(xl <= x && x <= xh && yl <= y && y <= yh && zl <= z && z <= zh);
  });
}

int CVlmRnd2Picking::pickMkMk(unsigned short mark, bool inside) {
  return march(Range::Inner, [&](INT64, INT64, INT64, unsigned short w) { return ((w & 0xF000) == mark) == inside; });
}

int CVlmRnd2Picking::pickMksAll(bool marked) {
  return march(Range::Inner, [&](INT64, INT64, INT64, unsigned short w) { return (w > 0x0FFF) == marked; });
}
