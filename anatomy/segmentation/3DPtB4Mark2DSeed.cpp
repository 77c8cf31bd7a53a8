// Seeded marking (connected and same-grey), neighbour marking, edge and surface points.
#include "anatomy/segmentation/3DPtB4Mark2D.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/Mark3DSpanFill.h"
#include "anatomy/segmentation/SegmentGrid.h"
#include "ui/Progress.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace segword;

namespace {

INT64 clampTo(INT64 v, INT64 n) { return std::max<INT64>(0, std::min<INT64>(v, n - 1)); }

int clampTolerance(int tolerance) { return std::clamp(tolerance, 0, kWindowTop); }

bool inWindow(WORD w, long long low, long long high) {
  const long long g = grey(w);
  return g >= low && g <= high;
}

// Gives the word the mark when it is unmarked tissue; whether it changed.
bool markTissue(WORD& w, WORD code) {
  if (grey(w) == 0 || !unmarked(w) || (code & kMark) == 0) return false;
  w = marked(w, code);
  return true;
}

struct Step {
  int dx, dy, dz;
};

// The in-plane neighbour steps of a plane, in the order they are visited; 0 for unknown planes.
int planeSteps(int plane, Step (&steps)[4]) {
  switch (plane) {
    case 10:
      steps[0] = {1, 0, 0}, steps[1] = {-1, 0, 0}, steps[2] = {0, 1, 0}, steps[3] = {0, -1, 0};
      return 4;
    case 11:
      steps[0] = {0, 1, 0}, steps[1] = {0, -1, 0}, steps[2] = {0, 0, 1}, steps[3] = {0, 0, -1};
      return 4;
    case 12:
      steps[0] = {1, 0, 0}, steps[1] = {-1, 0, 0}, steps[2] = {0, 0, 1}, steps[3] = {0, 0, -1};
      return 4;
    default:
      return 0;
  }
}

constexpr Step kSteps3D[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}};

// Gives the mark to the seed and spreads it, inside the box, from the seed and from every
// voxel of tissue that already carries it, through 6-connected unmarked tissue in [low, high]:
// the closure of repeated sweeps that let every carrier of the mark pass it on.
void growFrom(const seggrid::Grid& g, const seggrid::Box& box, INT64 seed, long long low, long long high,
              WORD code) {
  const WORD m = code & kMark;
  mark3dfill::spanFill6Classified(
      g, box,
      [&](WORD w, INT64 i) {
        if (i == seed || (m != 0 && grey(w) != 0 && mark(w) == m)) return 2;
        return grey(w) != 0 && unmarked(w) && inWindow(w, low, high) ? 1 : 0;
      },
      [&](INT64 i) { g.words[i] = marked(g.words[i], code); });
}

}  // namespace

INT64 C3DPtB4Mark2D::displaySlice(int plane) const {
  const CAnaDataqv& a = *m_pAnaData;
  switch (plane) {
    case 10:
      return clampTo(a.planeZ, a.dimZ);
    case 11:
      return clampTo(a.planeX, a.dimX);
    case 12:
      return clampTo(a.planeY, a.dimY);
    default:
      return 0;
  }
}

bool C3DPtB4Mark2D::seedVoxel(int plane, int position, int u, int v, INT64& x, INT64& y, INT64& z) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return false;
  const INT64 fixed = plane == 10 ? g.nz : plane == 11 ? g.nx : g.ny;
  const INT64 slice = position == -1 ? displaySlice(plane) : clampTo(position, fixed);
  switch (plane) {
    case 10:
      x = u, y = v, z = slice;
      break;
    case 11:
      x = slice, y = v, z = u;
      break;
    case 12:
      x = u, y = slice, z = v;
      break;
    default:
      return false;
  }
  return g.inside(x, y, z);
}

// ---- Connected marking ----

int C3DPtB4Mark2D::markConnectPt2DMkMk(unsigned short code, int plane, int position, int u, int v, int refGrey,
                                       int tolerance) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  plane = resolvePlane(plane);
  if (plane < 10 || plane > 12) return refGrey;
  const int t = clampTolerance(tolerance);
  INT64 x = 0, y = 0, z = 0;
  if (!seedVoxel(plane, position, u, v, x, y, z)) return 0;
  const INT64 seed = g.index(x, y, z);
  if (!unmarked(g.words[seed])) {
    AfxMessageBox("Tissue has been marked!?");
    return 0;
  }
  const long long seedGrey = grey(g.words[seed]);
  if (seedGrey == 0) return 0;
  long long centre = seedGrey;
  if (refGrey != -1) {
    if (seedGrey < static_cast<long long>(refGrey) - t || seedGrey > static_cast<long long>(refGrey) + t) return 0;
    centre = refGrey;
  }
  centre = std::min<long long>(centre, kWindowTop);
  long long low = centre - t < 0 ? 1 : std::min<long long>(centre - t, kWindowTop);
  const long long high = std::min<long long>(centre + t, kWindowTop);
  if (low > high) low = high - 1;

  // One fill inside the seed's slice: a box one voxel thick along the fixed axis.
  seggrid::Box box = seggrid::Box::all(g);
  if (plane == 10) box.z0 = box.z1 = z;
  if (plane == 11) box.x0 = box.x1 = x;
  if (plane == 12) box.y0 = box.y1 = y;
  growFrom(g, box, seed, low, high, code);
  m_nGreyTolerance = t;
  return static_cast<int>(centre);
}

INT64 C3DPtB4Mark2D::freeSeed(int plane, int u, int v) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  INT64 x = 0, y = 0, z = 0;
  if (!g.valid() || !seedVoxel(plane, -1, u, v, x, y, z)) return -1;
  const INT64 seed = g.index(x, y, z);
  return unmarked(g.words[seed]) && grey(g.words[seed]) != 0 ? seed : -1;
}

int C3DPtB4Mark2D::markConnectPt3DMkMk(unsigned short code, int plane, int u, int v, int tolerance) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  const int t = clampTolerance(tolerance);
  const INT64 seed = freeSeed(resolvePlane(plane), u, v);
  if (seed < 0) return 0;
  int low = 0, high = 0;
  greyWindow(grey(g.words[seed]), t, low, high);

  CProgressqv progress;
  progress.showProgress("Finding connecting 3D points ...");
  progress.setRange(0, 200);
  // One fill over the whole volume, faces included.
  growFrom(g, seggrid::Box::all(g), seed, low, high, code);
  progress.setPosition(200);
  m_nGreyTolerance = t;
  return 0;
}

// ---- Same-grey marking ----

int C3DPtB4Mark2D::markSamePixel2DMkMk(unsigned short code, int plane, int /*unused*/, int u, int v, int tolerance) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  const int t = clampTolerance(tolerance);
  const INT64 seed = freeSeed(resolvePlane(plane), u, v);
  if (seed < 0) return 0;
  WORD& seedWord = g.words[seed];
  seedWord = marked(seedWord, code);
  int low = 0, high = 0;
  greyWindow(grey(seedWord), t, low, high);
  const INT64 n = g.size();
  for (INT64 i = 0; i < n; ++i)
    if (inWindow(g.words[i], low, high)) markTissue(g.words[i], code);
  m_nGreyTolerance = t;
  return 1;
}

int C3DPtB4Mark2D::markSamePixel3D(int plane, int u, int v, int tolerance, WORD code) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid() || plane < 10 || plane > 12) return 0;
  const int t = clampTolerance(tolerance);
  INT64 x = 0, y = 0, z = 0;
  if (!seedVoxel(plane, -1, u, v, x, y, z)) return 0;
  WORD& seedWord = g.at(x, y, z);
  const long long centre = grey(seedWord);
  if (centre == 0) return 0;
  markTissue(seedWord, code);
  const INT64 n = g.size();
  for (INT64 i = 0; i < n; ++i)
    if (inWindow(g.words[i], centre - t, centre + t)) markTissue(g.words[i], code);
  m_nGreyTolerance = t;
  return 1;
}

int C3DPtB4Mark2D::markSamePixel3DMk1(int plane, int u, int v, int tolerance) {
  return markSamePixel3D(plane, u, v, tolerance, kMk1);
}

int C3DPtB4Mark2D::markSamePixel3DMk2(int plane, int u, int v, int tolerance) {
  return markSamePixel3D(plane, u, v, tolerance, kMk2);
}

// ---- Neighbours of one voxel ----

namespace {

// Calls f on the word of every step from (x, y, z) that lands inside the grid; the sum of f.
template <class F>
int forNeighbours(const seggrid::Grid& g, INT64 x, INT64 y, INT64 z, const Step* steps, int count, F f) {
  int n = 0;
  for (int k = 0; k < count; ++k) {
    const INT64 nx = x + steps[k].dx, ny = y + steps[k].dy, nz = z + steps[k].dz;
    if (g.inside(nx, ny, nz) && f(g.at(nx, ny, nz))) ++n;
  }
  return n;
}

// The fixed coordinate of a plane given as -1 becomes the display slice.
void fixedFromDisplay(const CAnaDataqv& a, int plane, int& x, int& y, int& z) {
  auto slice = [](INT64 v, INT64 n) { return static_cast<int>(clampTo(v, n)); };
  if (plane == 10 && z == -1) z = slice(a.planeZ, a.dimZ);
  if (plane == 11 && x == -1) x = slice(a.planeX, a.dimX);
  if (plane == 12 && y == -1) y = slice(a.planeY, a.dimY);
}

// Calls f on every in-plane neighbour of (x, y, z) inside the volume, the fixed coordinate -1
// taken from the display slice; how many times f returned true. 0 without voxels or for an
// unknown plane.
template <class F>
int inPlaneNeighbours(CAnaDataqv* volume, int plane, int x, int y, int z, F f) {
  const seggrid::Grid g = seggrid::gridOf(volume);
  if (!g.valid()) return 0;
  Step steps[4];
  const int count = planeSteps(plane, steps);
  fixedFromDisplay(*volume, plane, x, y, z);
  return forNeighbours(g, x, y, z, steps, count, f);
}

}  // namespace

int C3DPtB4Mark2D::markNeighbor2DMkMk(unsigned short code, int plane, int x, int y, int z, int low, int high) {
  return inPlaneNeighbours(m_pAnaData, resolvePlane(plane), x, y, z,
                           [&](WORD& w) { return inWindow(w, low, high) && markTissue(w, code); });
}

int C3DPtB4Mark2D::markNeighbor2DMk1(int plane, int x, int y, int z, int low, int high) {
  return inPlaneNeighbours(m_pAnaData, plane, x, y, z, [&](WORD& w) {
    if (grey(w) == 0 || !inWindow(w, low, high) || mark(w) == kMk1 || mark(w) == kMk2) return false;
    markTissue(w, kMk1);
    return true;
  });
}

int C3DPtB4Mark2D::markNeighbor2DMk2(int plane, int x, int y, int z, int low, int high) {
  return inPlaneNeighbours(m_pAnaData, plane, x, y, z, [&](WORD& w) {
    if (grey(w) == 0 || !inWindow(w, low, high) || !(unmarked(w) || mark(w) > kMk4)) return false;
    markTissue(w, kMk2);
    return true;
  });
}

int C3DPtB4Mark2D::markNeighbor3DMk1(int x, int y, int z, int low, int high) {
  return markNeighbor3DMkMk(x, y, z, low, high, kMk1);
}

int C3DPtB4Mark2D::markNeighbor3DMkMk(int x, int y, int z, int low, int high, unsigned short code) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  return forNeighbours(g, x, y, z, kSteps3D, 6,
                       [&](WORD& w) { return inWindow(w, low, high) && markTissue(w, code); });
}

// ---- Edge and surface points ----
// Both decide from grey values only, which marking never changes, so every decision sees the
// words as they were before the call and the result does not depend on the scan order.

int C3DPtB4Mark2D::markEdgePt3DMk1(int /*unused*/, int gradient) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  CProgressqv progress;
  progress.showProgress("Finding edge points ...");
  progress.setRange(0, static_cast<int>(std::min<INT64>(g.nx, INT32_MAX)));
  const long long m = m_pAnaData->showMin2D;
  // c is the voxel, e its predecessor on the line.
  auto compare = [&](WORD& c, WORD& e) {
    const long long gc = grey(c), ge = grey(e);
    if (gc < m) {
      if (ge > m) markTissue(e, kMk1);
    } else if (ge < m || std::llabs(gc - ge) >= gradient) {
      markTissue(c, kMk1);
    }
  };
  for (INT64 x = 0; x < g.nx; ++x) {
    progress.setPosition(static_cast<int>(std::min<INT64>(x, INT32_MAX)));
    for (INT64 y = 0; y < g.ny; ++y)
      for (INT64 z = 1; z < g.nz; ++z) compare(g.at(x, y, z), g.at(x, y, z - 1));
  }
  for (INT64 x = 0; x < g.nx; ++x) {
    progress.setPosition(static_cast<int>(std::min<INT64>(x, INT32_MAX)));
    for (INT64 y = 1; y < g.ny; ++y)
      for (INT64 z = 0; z < g.nz; ++z) compare(g.at(x, y, z), g.at(x, y - 1, z));
  }
  for (INT64 y = 0; y < g.ny; ++y) {
    progress.setPosition(static_cast<int>(std::min<INT64>(y, INT32_MAX)));
    for (INT64 x = 1; x < g.nx; ++x)
      for (INT64 z = 0; z < g.nz; ++z) compare(g.at(x, y, z), g.at(x - 1, y, z));
  }
  return 1;
}

int C3DPtB4Mark2D::markSurfacePointsMk1(int /*unused*/) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;
  // Marks the first and the last tissue word of the line of n words from first, step apart.
  auto line = [&](WORD* first, INT64 n, INT64 step) {
    INT64 lo = 0;
    while (lo < n && grey(first[lo * step]) == 0) ++lo;
    if (lo == n) return;
    INT64 hi = n - 1;
    while (grey(first[hi * step]) == 0) --hi;
    markTissue(first[lo * step], kMk1);
    markTissue(first[hi * step], kMk1);
  };
  for (INT64 x = 0; x < g.nx; ++x)
    for (INT64 y = 0; y < g.ny; ++y) line(&g.at(x, y, 0), g.nz, 1);
  for (INT64 z = 0; z < g.nz; ++z)
    for (INT64 x = 0; x < g.nx; ++x) line(&g.at(x, 0, z), g.ny, g.nz);
  for (INT64 z = 0; z < g.nz; ++z)
    for (INT64 y = 0; y < g.ny; ++y) line(&g.at(0, y, z), g.nx, g.ny * g.nz);
  return 1;
}
