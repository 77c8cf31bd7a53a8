// Grey ranges of shapes, and the marking of the unmarked voxels inside them.
#include "anatomy/segmentation/3DPtB1Process.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "afx/MessageBox.h"

#include <algorithm>

namespace {

INT64 clampTo(INT64 v, INT64 n) { return std::max<INT64>(0, std::min<INT64>(v, n - 1)); }

// Widens [lo, hi] to hold the grey of w; the first voxel sets both.
void widen(WORD w, bool& first, int& lo, int& hi) {
  const int g = segword::grey(w);
  if (first) {
    lo = hi = g;
    first = false;
  } else {
    lo = std::min(lo, g);
    hi = std::max(hi, g);
  }
}

void markWord(WORD& w, bool mark, unsigned short code) {
  if (mark) w = segword::marked(w, code);
}

}  // namespace

int C3DPtB1Process::resolvePlane(int plane) {
  if (plane != -1) return plane;
  const CAtmDta2DRndqv* renderer = getAnaDataRnd(false);
  return renderer != nullptr ? renderer->getCurrentViewPlane() : plane;
}

bool C3DPtB1Process::sliceOf(int plane, int position, Slice& s) const {
  if (m_pAnaData == nullptr) return false;
  const CAnaDataqv& a = *m_pAnaData;
  const INT64 nx = std::max<INT64>(a.dimX, 0), ny = std::max<INT64>(a.dimY, 0), nz = std::max<INT64>(a.dimZ, 0);
  INT64 fixed = 0, current = 0;
  switch (plane) {
    case 10:  // coronal: z fixed, u = x, v = y
      s.nu = nx, s.nv = ny, fixed = nz, current = a.planeZ;
      s.du = ny * nz, s.dv = nz;
      break;
    case 11:  // sagittal: x fixed, u = z, v = y
      s.nu = nz, s.nv = ny, fixed = nx, current = a.planeX;
      s.du = 1, s.dv = nz;
      break;
    case 12:  // axial: y fixed, u = x, v = z
      s.nu = nx, s.nv = nz, fixed = ny, current = a.planeY;
      s.du = ny * nz, s.dv = 1;
      break;
    default:
      return false;
  }
  s.position = clampTo(position == -1 ? current : position, fixed);
  s.base = plane == 10 ? s.position : plane == 11 ? s.position * ny * nz : s.position * nz;
  // Without voxels, or with an empty axis, the slice covers nothing.
  if (a.get3DPtData() == nullptr || fixed == 0) s.nu = s.nv = 0;
  return true;
}

int C3DPtB1Process::getCubeVoxelRange(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int& minGrey,
                                      int& maxGrey, bool mark, unsigned short code) {
  if (m_pAnaData == nullptr || m_pAnaData->get3DPtData() == nullptr || m_pAnaData->dimX < 1 ||
      m_pAnaData->dimY < 1 || m_pAnaData->dimZ < 1) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  CAnaDataqv& a = *m_pAnaData;
  const INT64 x0 = clampTo(xFrom, a.dimX), x1 = clampTo(xTo, a.dimX);
  const INT64 y0 = clampTo(yFrom, a.dimY), y1 = clampTo(yTo, a.dimY);
  const INT64 z0 = clampTo(zFrom, a.dimZ), z1 = clampTo(zTo, a.dimZ);
  WORD* words = a.get3DPtData();
  minGrey = maxGrey = segword::grey(words[(x0 * a.dimY + y0) * a.dimZ + z0]);
  if (x1 < x0) return 0;
  INT64 count = 0;
  for (INT64 x = x0; x <= x1; ++x)
    for (INT64 y = y0; y <= y1; ++y) {
      WORD* row = words + (x * a.dimY + y) * a.dimZ;
      for (INT64 z = z0; z <= z1; ++z) {
        const int g = segword::grey(row[z]);
        minGrey = std::min(minGrey, g);
        maxGrey = std::max(maxGrey, g);
        markWord(row[z], mark, code);
        ++count;
      }
    }
  return static_cast<int>(std::min<INT64>(count, 0x7FFFFFFF));
}

bool C3DPtB1Process::openBox(int uFrom, int vFrom, int uTo, int vTo, int& minGrey, int& maxGrey, int position,
                             int plane, Slice& s) {
  plane = resolvePlane(plane);
  if (!(uFrom < uTo && vFrom < vTo)) return false;
  if (m_pAnaData == nullptr) return false;
  minGrey = maxGrey = 0;
  if (!sliceOf(plane, position, s)) {
    AfxMessageBox("Wrong plan ");
    return false;
  }
  return true;
}

int C3DPtB1Process::getRectVoxelRange(int uFrom, int vFrom, int uTo, int vTo, int& minGrey, int& maxGrey,
                                      int position, int plane, bool mark, unsigned short code) {
  Slice s;
  if (!openBox(uFrom, vFrom, uTo, vTo, minGrey, maxGrey, position, plane, s)) return 0;
  if (s.nu == 0 || s.nv == 0) return 1;
  // The far ends are exclusive and may reach the axis size.
  const INT64 u0 = clampTo(uFrom, s.nu), v0 = clampTo(vFrom, s.nv);
  const INT64 u1 = uTo == -1 ? s.nu : std::clamp<INT64>(uTo, 0, s.nu);
  const INT64 v1 = vTo == -1 ? s.nv : std::clamp<INT64>(vTo, 0, s.nv);
  WORD* words = m_pAnaData->get3DPtData() + s.base;
  bool first = true;
  for (INT64 u = u0; u < u1; ++u)
    for (INT64 v = v0; v < v1; ++v) {
      WORD& w = words[u * s.du + v * s.dv];
      widen(w, first, minGrey, maxGrey);
      markWord(w, mark, code);
    }
  return 1;
}

int C3DPtB1Process::getEllipseVoxelRange(int uFrom, int vFrom, int uTo, int vTo, int& minGrey, int& maxGrey,
                                         int position, int plane, bool mark, unsigned short code) {
  Slice s;
  if (!openBox(uFrom, vFrom, uTo, vTo, minGrey, maxGrey, position, plane, s)) return 0;
  if (s.nu == 0 || s.nv == 0) return 0;
  const INT64 u0 = clampTo(uFrom, s.nu), v0 = clampTo(vFrom, s.nv);
  const INT64 u1 = clampTo(uTo == -1 ? s.nu - 1 : uTo, s.nu), v1 = clampTo(vTo == -1 ? s.nv - 1 : vTo, s.nv);
  WORD* words = m_pAnaData->get3DPtData() + s.base;
  bool first = true;
  return forEllipsePoints(s, u0, v0, u1, v1, [&](INT64 u, INT64 v) {
           WORD& w = words[u * s.du + v * s.dv];
           widen(w, first, minGrey, maxGrey);
           markWord(w, mark, code);
         })
             ? 1
             : 0;
}

int C3DPtB1Process::getPolygonVoxelRange(int& minGrey, int& maxGrey, int position, int plane, bool mark,
                                         unsigned short code) {
  if (m_pAnaData == nullptr || m_pAnaData->get3DPtData() == nullptr) return 0;
  plane = resolvePlane(plane);
  minGrey = maxGrey = 0;
  Slice s;
  if (!sliceOf(plane, position, s)) {
    AfxMessageBox("Wrong plane ");
    return 0;
  }
  const CAtmDta2DRndqv* renderer = getAnaDataRnd(false);
  if (renderer == nullptr) return 0;
  const CPolyGonqv& polygon = renderer->polygon;
  WORD* words = m_pAnaData->get3DPtData() + s.base;
  bool first = true;
  auto visit = [&](INT64 u, INT64 v) {
    if (!polygon.isInPolygon01(static_cast<int>(u), static_cast<int>(v))) return;
    WORD& w = words[u * s.du + v * s.dv];
    widen(w, first, minGrey, maxGrey);
    markWord(w, mark, code);
  };
  forSlicePoints(s, plane, visit);
  return 1;
}
